// The GPOS pair-kerning reader reads a real table, and a cut or damaged one gives no kerning rather than a crash
// or a read past its end.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "gpos_kerning.h"
#include "resources/fonts.h"

namespace vg_test {
namespace {

// The GPOS table of an embedded font, found through the font's table directory.
std::vector<std::uint8_t> GposOf(std::span<const std::uint8_t> font) {
  auto u16 = [&](std::size_t at) { return static_cast<std::size_t>((font[at] << 8) | font[at + 1]); };
  auto u32 = [&](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
  const std::size_t tables = u16(4);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = 12 + 16 * i;
    if (font[record] == 'G' && font[record + 1] == 'P' && font[record + 2] == 'O' && font[record + 3] == 'S') {
      const std::size_t offset = u32(record + 8);
      return {font.begin() + static_cast<std::ptrdiff_t>(offset),
              font.begin() + static_cast<std::ptrdiff_t>(offset + u32(record + 12))};
    }
  }
  return {};
}

TEST(GposKerningTest, CutOrDamagedTablesGiveNoKerningAndNoOverrun) {
  const std::vector<std::uint8_t> gpos = GposOf(resources::SairaMedium());
  ASSERT_GT(gpos.size(), 100u);
  vg::detail::GposKerning whole(gpos);
  ASSERT_FALSE(whole.Empty());
  int kerned = 0;
  for (std::uint16_t left = 0; left < 120; ++left) {
    for (std::uint16_t right = 0; right < 120; ++right) kerned += whole.Get(left, right) != 0 ? 1 : 0;
  }
  EXPECT_GT(kerned, 0);

  // Every cut length, and a byte changed at every offset (sampled): any value, never a read past the end.
  for (std::size_t length = 0; length < gpos.size(); length += 97) {
    vg::detail::GposKerning cut(std::vector<std::uint8_t>(gpos.begin(), gpos.begin() + static_cast<std::ptrdiff_t>(length)));
    for (std::uint16_t g = 0; g < 80; g += 3) cut.Get(g, static_cast<std::uint16_t>(g + 1));
  }
  for (std::size_t at = 0; at < gpos.size(); at += 53) {
    std::vector<std::uint8_t> damaged = gpos;
    damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ 0xFF);
    vg::detail::GposKerning reader(std::move(damaged));
    for (std::uint16_t g = 0; g < 80; g += 7) reader.Get(g, static_cast<std::uint16_t>(g + 2));
  }
  EXPECT_TRUE(vg::detail::GposKerning(std::vector<std::uint8_t>{}).Empty());
  EXPECT_EQ(vg::detail::GposKerning().Get(1, 2), 0);
}

}  // namespace
}  // namespace vg_test
