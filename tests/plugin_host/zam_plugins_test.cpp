// The host library against the known-good ZaM plug-ins (Debian zam-plugins), skipped when they are not installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_run.h"
#include "module.h"

namespace kvhost {
namespace {

// Fixed install paths: each test skips when its file is missing.
constexpr const char* kZamClap = "/usr/lib/clap/ZamCompX2.clap";
constexpr const char* kZamVst3 = "/usr/lib/vst3/ZamCompX2.vst3";

TEST(ZamPlugins, ClapLoadsListsParametersAndPassesQuietAudioThrough) {
  if (!std::filesystem::exists(kZamClap)) GTEST_SKIP() << "zam-plugins is not installed";
  MainLoop loop;
  std::string error;
  auto module = Module::Load(kZamClap, loop, HostOptions{}, &error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_EQ(module->Info().classes.at(0).id, "com.zamaudio.ZamCompX2");
  auto instance = module->CreateInstance(0, &error);
  ASSERT_NE(instance, nullptr) << error;
  const auto threshold = instance->FindParam("Threshold");
  ASSERT_TRUE(threshold);
  EXPECT_EQ(threshold->minValue, -80);
  ASSERT_TRUE(instance->Activate(48000, 512, Layout{2, 2}, SampleSize::k32, &error)) << error;
  // Runs 20 blocks of 512 frames at 48 kHz through the 2-in, 2-out instance activated above.
  const auto run = RunBlocks(*instance, Layout{2, 2}, SampleSize::k32, 48000, 512, 20);
  ASSERT_TRUE(run);
  // A maxDifference of exactly 0 means output and input match bit for bit, with no tolerance.
  EXPECT_EQ(run->maxDifference, 0) << "below the default threshold the compressor leaves the signal alone";
}

TEST(ZamPlugins, Vst3SeparateControllerStateRoundTripsIntoAFreshInstance) {
  if (!std::filesystem::exists(kZamVst3)) GTEST_SKIP() << "zam-plugins is not installed";
  MainLoop loop;
  std::string error;
  auto module = Module::Load(kZamVst3, loop, HostOptions{}, &error);
  ASSERT_NE(module, nullptr) << error;
  // Class 0 is the first plug-in class, and it also carries the subcategories checked below.
  ASSERT_EQ(module->FirstPluginClass(), 0);
  EXPECT_EQ(module->Info().classes[0].subCategories, "Fx|Dynamics|Stereo");
  auto a = module->CreateInstance(0, &error);
  ASSERT_NE(a, nullptr) << error;
  // A separate controller means parameters and state pass between component and controller through
  // the host.
  EXPECT_FALSE(a->IsSingleComponent());
  ASSERT_TRUE(a->Activate(48000, 512, Layout{2, 2}, SampleSize::k32, &error)) << error;
  // The parameter id is chosen by the plug-in, so it is looked up by name.
  const auto id = a->FindParam("Threshold")->id;
  ASSERT_TRUE(a->SetParam(id, -30, ValueKind::kPlain, &error));
  // Two blocks are processed before saving, so the change has gone through processing.
  ASSERT_TRUE(RunBlocks(*a, Layout{2, 2}, SampleSize::k32, 48000, 512, 2));
  StateBlob state;
  ASSERT_TRUE(a->SaveState(&state, &error)) << error;
  // b is never activated: loading state alone must bring Threshold to -30, with a tolerance of
  // 1e-4 for rounding in the round trip.
  auto b = module->CreateInstance(0, &error);
  ASSERT_NE(b, nullptr) << error;
  ASSERT_TRUE(b->LoadState(state, &error)) << error;
  EXPECT_NEAR(b->FindParam("Threshold")->value, -30, 1e-4);
}

TEST(ZamPlugins, OneByteStreamsReallyLimitEveryCall) {
  if (!std::filesystem::exists(kZamVst3)) GTEST_SKIP() << "zam-plugins is not installed";
  MainLoop loop;
  HostOptions options;
  options.oneBytePerStreamCall = true;
  // Keeps the plug-in's log out of the test output.
  options.printPluginLog = false;
  std::string error;
  auto module = Module::Load(kZamVst3, loop, options, &error);
  ASSERT_NE(module, nullptr) << error;
  auto instance = module->CreateInstance(0, &error);
  ASSERT_NE(instance, nullptr) << error;
  StateBlob state;
  ASSERT_TRUE(instance->SaveState(&state, &error)) << error;
  // Equal counts mean each write call moved exactly one byte.
  EXPECT_EQ(state.writeCalls, state.component.size());
}

}  // namespace
}  // namespace kvhost
