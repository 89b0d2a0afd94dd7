// The twelve parameters as hosts list them in each format, and the VST3 wrapper's bypass.
#include <gtest/gtest.h>

#include <cmath>

#include "clap_abi/ext/params.h"
#include "deliverables.h"
#include "vst3_abi/edit_controller.h"

namespace integration {
namespace {

class ParamsTest : public DeliverableTest {};

struct Expected {
  const char* name;
  const char* unit;
  double min, max, def;
  int steps;         // VST3 step count; CLAP: stepped when > 0
  bool list;         // bool or enum: VST3 list, CLAP enum
  const char* text;  // the default's display text (CLAP adds the unit)
};

const Expected kParams[12] = {
    {"Timer running", "", 0, 1, 0, 1, true, "Paused"},
    {"Count on transport", "", 0, 1, 0, 1, true, "Off"},
    {"Count on audio", "", 0, 1, 0, 1, true, "Off"},
    {"Hourly rate", "", 0, 1000, 50, 0, false, "50"},
    {"Currency", "", 0, 3, 0, 3, true, "EUR"},
    {"Idle pause", "min", 1, 60, 5, 59, false, "5"},
    {"Project name from DAW", "", 0, 1, 1, 1, true, "On"},
    {"Time budget", "h", 0, 1000, 0, 0, false, "0.00"},
    {"Date format", "", 0, 2, 0, 2, true, "DD.MM.YYYY"},
    {"Countdown mode", "", 0, 1, 0, 1, true, "Off"},
    {"Budget unit", "", 0, 1, 0, 1, true, "Time"},
    {"Money budget", "", 0, 1000000, 0, 0, false, "0"},
};

// Both formats mark all twelve automatable, whatever the parameters' own "cannot be automated" says: VST3 hosts
// (Ardour) and CLAP hosts (qtractor) list only automatable parameters.
TEST_P(ParamsTest, TwelveParametersWithTheirDefinitionsAllAutomatable) {
  Load();
  auto instance = Create();
  const std::vector<kvhost::ParamInfo> params = instance->Params();
  ASSERT_EQ(params.size(), IsVst3() ? 13u : 12u);
  for (std::uint32_t i = 0; i < 12; ++i) {
    const kvhost::ParamInfo& p = params[i];
    const Expected& e = kParams[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(p.id, i);
    EXPECT_EQ(p.name, e.name);
    EXPECT_DOUBLE_EQ(p.minValue, e.min);
    EXPECT_DOUBLE_EQ(p.maxValue, e.max);
    EXPECT_DOUBLE_EQ(p.value, e.def);
    if (IsVst3()) {
      EXPECT_EQ(p.units, e.unit);
      EXPECT_EQ(p.text, e.text);
      EXPECT_EQ(p.stepCount, e.steps);
      EXPECT_EQ((p.flags & vst3_abi::kParamIsList) != 0, e.list);
      EXPECT_EQ(p.flags & ~static_cast<std::uint32_t>(vst3_abi::kParamIsList),
                static_cast<std::uint32_t>(vst3_abi::kParamCanAutomate));
    } else {
      EXPECT_EQ(p.text, *e.unit != 0 ? std::string(e.text) + " " + e.unit : std::string(e.text));
      EXPECT_EQ((p.flags & clap_abi::kParamIsStepped) != 0, e.steps > 0);
      EXPECT_EQ((p.flags & clap_abi::kParamIsEnum) != 0, e.list);
      EXPECT_EQ(p.flags & ~(clap_abi::kParamIsStepped | clap_abi::kParamIsEnum), clap_abi::kParamIsAutomatable);
      EXPECT_DOUBLE_EQ(p.defaultValue, e.def);
    }
  }
  if (IsVst3()) {
    const kvhost::ParamInfo& bypass = params[12];
    EXPECT_EQ(bypass.id, kVst3Bypass);
    EXPECT_EQ(bypass.name, "Bypass");
    EXPECT_EQ(bypass.stepCount, 1);
    EXPECT_EQ(bypass.flags, static_cast<std::uint32_t>(vst3_abi::kParamCanAutomate | vst3_abi::kParamIsBypass |
                                                       vst3_abi::kParamIsList));
  }
}

TEST_P(ParamsTest, ValuesSetByTheHostShowTheirTexts) {
  Load();
  auto instance = Create();
  Activate(*instance);
  SetValue(*instance, kTimerRunning, 1);
  SetValue(*instance, kCurrency, 2);
  SetValue(*instance, kIdlePause, 12.4);   // whole minutes only
  SetValue(*instance, kHourlyRate, 5000);  // clamped to the range
  const auto params = instance->Params();
  EXPECT_EQ(params[kTimerRunning].text, "Running");
  EXPECT_EQ(params[kCurrency].text, "GBP");
  EXPECT_EQ(params[kIdlePause].text, IsVst3() ? "12" : "12 min");
  EXPECT_EQ(params[kHourlyRate].text, "1000");
  const StateView state = SavedState(*instance);
  ASSERT_TRUE(state.ok);
  EXPECT_EQ(state.params[kTimerRunning], 1.0);
  EXPECT_EQ(state.params[kCurrency], 2.0);
  EXPECT_EQ(state.params[kIdlePause], 12.0);
  EXPECT_EQ(state.params[kHourlyRate], 1000.0);
}

// A host may hand a zero with its sign (-0.0): it is the zero it means, shown, read back and saved without a sign.
TEST_P(ParamsTest, ANegativeZeroFromTheHostIsPlainZero) {
  Load();
  auto instance = Create();
  Activate(*instance);
  for (const std::uint32_t id : {kHourlyRate, kTimeBudget, kMoneyBudget}) SetValue(*instance, id, -0.0);
  const auto params = instance->Params();
  const std::string unit = IsVst3() ? "" : " h";
  EXPECT_EQ(params[kHourlyRate].text, "0");
  EXPECT_EQ(params[kTimeBudget].text, "0.00" + unit);
  EXPECT_EQ(params[kMoneyBudget].text, "0");
  const StateView state = SavedState(*instance);
  ASSERT_TRUE(state.ok);
  for (const std::uint32_t id : {kHourlyRate, kTimeBudget, kMoneyBudget}) {
    EXPECT_FALSE(std::signbit(state.params[id])) << "parameter " << id;
    EXPECT_FALSE(std::signbit(params[id].value)) << "parameter " << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ParamsTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()), DeliverableName);

}  // namespace
}  // namespace integration
