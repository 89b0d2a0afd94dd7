// The editor's edits on their way to the host: order kept, and gestures kept whole when the queue is full.
#include <gtest/gtest.h>

#include <vector>

#include "fw/formats/param_edit_queue.h"

namespace {

using Kind = fw::ParamEdit::Kind;

std::vector<fw::ParamEdit> Drain(fw::ParamEditQueue& queue) {
  std::vector<fw::ParamEdit> edits;
  fw::ParamEdit edit;
  while (queue.Pop(edit)) edits.push_back(edit);
  return edits;
}

TEST(ParamEditQueue, GesturesLeaveInOrder) {
  fw::ParamEditQueue queue;
  queue.BeginEdit(3);
  queue.SetValue(3, 0.25);
  queue.SetValue(3, 0.5);
  queue.EndEdit(3);
  const auto edits = Drain(queue);
  ASSERT_EQ(edits.size(), 4u);
  EXPECT_EQ(edits[0].kind, Kind::kBegin);
  EXPECT_EQ(edits[2].value, 0.5);
  EXPECT_EQ(edits[3].kind, Kind::kEnd);
  EXPECT_EQ(edits[3].paramIdx, 3);
  EXPECT_TRUE(Drain(queue).empty());
}

TEST(ParamEditQueue, AFullQueueNeverSplitsAGesture) {
  fw::ParamEditQueue queue;
  // One long drag fills the queue: its values stop short of the room its end needs.
  queue.BeginEdit(1);
  for (int i = 0; i < 1000; ++i) queue.SetValue(1, i);
  queue.EndEdit(1);
  // No room for a whole gesture: this one is left out entirely.
  queue.BeginEdit(2);
  queue.SetValue(2, 1.0);
  queue.EndEdit(2);
  auto edits = Drain(queue);
  ASSERT_EQ(edits.size(), fw::ParamEditQueue::kCapacity);
  EXPECT_EQ(edits.front().kind, Kind::kBegin);
  EXPECT_EQ(edits.back().kind, Kind::kEnd);
  EXPECT_EQ(edits.back().paramIdx, 1);
  // Once drained, gestures go in again.
  queue.BeginEdit(2);
  queue.SetValue(2, 1.0);
  queue.EndEdit(2);
  edits = Drain(queue);
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[1].paramIdx, 2);
}

}  // namespace
