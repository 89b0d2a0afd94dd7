/*
 * Tests that MainLoop's timers and descriptor watches fire only inside RunFor, and that a callback
 * can remove watches. Callbacks may remove their own timer and other timers while the loop is
 * running.
 */
#include "main_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

namespace kvhost {
namespace {

using std::chrono::milliseconds;

TEST(MainLoop, TimersFireOnlyWhileTheLoopRunsAndStopWhenRemoved) {
  MainLoop loop;
  int calls = 0;
  // The callback captures id by reference. The assignment finishes before any RunFor, so id
  // already holds the value when the timer fires.
  const std::uint32_t id = loop.AddTimer(10, [&](std::uint32_t firedId) {
    EXPECT_EQ(firedId, id);
    ++calls;
  });
  EXPECT_EQ(calls, 0);
  // Generous deadline: a loaded machine (parallel sanitizer runs) may delay the loop.
  for (int i = 0; i < 500 && calls < 5; ++i) loop.RunFor(milliseconds(10));
  EXPECT_GE(calls, 5);
  EXPECT_TRUE(loop.RemoveTimer(id));
  // Removing an id a second time reports that nothing was removed.
  EXPECT_FALSE(loop.RemoveTimer(id));
  const int before = calls;
  loop.RunFor(milliseconds(30));
  EXPECT_EQ(calls, before);
}

TEST(MainLoop, CallbacksMayRemoveThemselvesAndOthers) {
  MainLoop loop;
  int a = 0;
  int b = 0;
  std::uint32_t idB = 0;
  std::uint32_t idA = loop.AddTimer(1, [&](std::uint32_t) {
    ++a;
    // idB is assigned before RunFor, so A's first call removes both timers. The test expects B not
    // to fire, even though it has the same 1 ms period.
    loop.RemoveTimer(idA);
    loop.RemoveTimer(idB);
  });
  idB = loop.AddTimer(1, [&](std::uint32_t) { ++b; });
  loop.RunFor(milliseconds(20));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST(MainLoop, ReadableDescriptorIsReportedUntilDrained) {
  MainLoop loop;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int reads = 0;
  ASSERT_TRUE(loop.AddFd(fds[0], MainLoop::kRead, [&](int fd, std::uint32_t ready) {
    EXPECT_TRUE(ready & MainLoop::kRead);
    char c;
    EXPECT_EQ(read(fd, &c, 1), 1);
    ++reads;
  }));
  // The second watch on a descriptor is refused, so the null callback is never stored.
  EXPECT_FALSE(loop.AddFd(fds[0], MainLoop::kRead, nullptr)) << "one watch per descriptor";
  loop.RunFor(milliseconds(10));
  EXPECT_EQ(reads, 0);
  ASSERT_EQ(write(fds[1], "xy", 2), 2);
  // Each callback reads one of the two bytes, so the pipe stays readable after the first call and
  // the callback must run twice.
  for (int i = 0; i < 500 && reads < 2; ++i) loop.RunFor(milliseconds(10));
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(loop.RemoveFd(fds[0]));
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace kvhost
