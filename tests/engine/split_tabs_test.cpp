/*
 * Checks SplitTabsInto against SplitTabs on random lines.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "korvelin/tab_fields.h"

namespace {

TEST(SplitTabsInto, AgreesWithSplitTabsForAnyLineAndAnyNumberOfSlots) {
  // Lines around and across the sixteen-byte blocks the search works in.
  std::mt19937 random(3);
  for (int n = 0; n < 3000; ++n) {
    std::string line(static_cast<std::size_t>(random() % 70), 'x');
    for (char& c : line) c = "ab\t\t\n\\"[random() % 6];
    const std::vector<std::string_view> all = korvelin::SplitTabs(line);
    std::array<std::string_view, 8> slots;
    for (std::size_t size = 0; size <= slots.size(); ++size) {
      slots.fill("unset");
      // SplitTabsInto returns the full field count whatever the number of slots, fills only the
      // slots up to that count and leaves the rest untouched; the fixed seed gives the same lines
      // on each run.
      ASSERT_EQ(korvelin::SplitTabsInto(line, std::span(slots.data(), size)), all.size()) << line;
      for (std::size_t k = 0; k < size; ++k) {
        EXPECT_EQ(slots[k], k < all.size() ? all[k] : std::string_view("unset")) << line << " field " << k;
      }
    }
  }
}

}  // namespace
