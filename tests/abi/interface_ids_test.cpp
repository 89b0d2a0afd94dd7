// Interface ids in memory: on Linux each 32-bit word big-endian; on Windows the COM GUID order (the first word and the
// two halves of the second little-endian). Each build answers in its own platform's order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vst3_abi/audio_processor.h"
#include "vst3_abi/component.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_abi/funknown.h"
#include "vst3_abi/linux_run_loop.h"
#include "vst3_abi/plugin_factory.h"

namespace {

using namespace vst3_abi;

std::string Hex(const Uid& uid) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : uid) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

TEST(Vst3InterfaceIds, BytesFollowThePlatformsOrder) {
  const struct {
    const Uid& uid;
    const char* linuxBytes;
    const char* comBytes;
  } kCases[] = {
      {FUnknown::kIid, "0000000000000000C000000000000046", "0000000000000000C000000000000046"},
      {IPluginBase::kIid, "22888DDB156E45AE8358B34808190625", "DB8D88226E15AE458358B34808190625"},
      {IPluginFactory3::kIid, "4555A2ABC1234E579B12291036878931", "ABA2554523C1574E9B12291036878931"},
      {IComponent::kIid, "E831FF31F2D54301928EBBEE25697802", "31FF31E8D5F20143928EBBEE25697802"},
      {IAudioProcessor::kIid, "42043F99B7DA453CA569E79D9AAEC33D", "993F0442DAB73C45A569E79D9AAEC33D"},
      {IEditController::kIid, "DCD7BBE37742448DA874AACC979C759E", "E3BBD7DC42778D44A874AACC979C759E"},
      {IRunLoop::kIid, "18C3536697764F1A9C5B83857A871389", "6653C31876971A4F9C5B83857A871389"},
  };
  for (const auto& c : kCases) {
    const std::string linuxBytes = c.linuxBytes;
    // The words, read back from the Linux image, laid out again in both orders.
    auto word = [&linuxBytes](std::size_t i) {
      return static_cast<std::uint32_t>(std::stoul(linuxBytes.substr(8 * i, 8), nullptr, 16));
    };
    EXPECT_EQ(Hex(MakeUid(word(0), word(1), word(2), word(3), UidOrder::kLinux)), c.linuxBytes);
    EXPECT_EQ(Hex(MakeUid(word(0), word(1), word(2), word(3), UidOrder::kCom)), c.comBytes);
#ifdef _WIN32
    EXPECT_EQ(Hex(c.uid), c.comBytes);
#else
    EXPECT_EQ(Hex(c.uid), c.linuxBytes);
#endif
  }
}

TEST(Vst3InterfaceIds, ComparisonUsesAllSixteenBytes) {
  Uid other = IComponent::kIid;
  EXPECT_TRUE(UidEquals(other.data(), IComponent::kIid));
  other[15] = static_cast<char>(other[15] ^ 1);
  EXPECT_FALSE(UidEquals(other.data(), IComponent::kIid));
  EXPECT_FALSE(UidEquals(nullptr, IComponent::kIid));
}

}  // namespace
