/*
 * Looks up the fake environment, hands out scripted random draws, and builds entries for the fake
 * window list.
 */
#include "fake_services.h"

#include <new>

namespace testing_support {

std::optional<std::string> FakeServices::GetEnv(const char* name) {
  auto it = env.find(name);
  if (it == env.end()) return std::nullopt;
  return it->second;
}

std::uint32_t FakeServices::Random32() {
  if (randomThrows) throw std::bad_alloc();
  // Draws come in queue order; once the queue is empty, each draw returns the same fixed value.
  if (randoms.empty()) return 0x12345678u;
  std::uint32_t value = randoms.front();
  randoms.pop_front();
  return value;
}

platform::TopLevelWindow Window(const std::string& title, std::int64_t width, std::int64_t height) {
  platform::TopLevelWindow w;
  w.title = title;
  w.normalRect = {0, 0, width, height};
  w.shownRect = w.normalRect;
  return w;
}

}  // namespace testing_support
