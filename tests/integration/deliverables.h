#pragma once
// The two built deliverables, loaded through kv_host_lib with dlopen exactly as a DAW loads them, and a fixture that
// runs a test once per format.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host_types.h"
#include "instance.h"
#include "main_loop.h"
#include "module.h"
#include "state_view.h"
#include "wait_until.h"

namespace integration {

struct Deliverable {
  kvhost::Format format;
  const char* path;
  const char* label;
};

const Deliverable& ClapDeliverable();
const Deliverable& Vst3Deliverable();
std::string DeliverableName(const ::testing::TestParamInfo<Deliverable>& info);
void PrintTo(const Deliverable& deliverable, std::ostream* os);

// Both formats' tests; every test of a suite derived from this runs for the CLAP file and the VST3 bundle.
class DeliverableTest : public ::testing::TestWithParam<Deliverable> {
 protected:
  bool IsVst3() const { return GetParam().format == kvhost::Format::kVst3; }
  // Host options for the tests: a recognisable host name, the plug-in's log counted instead of printed.
  static kvhost::HostOptions Options(bool offerRunLoop = true, bool oneByteStreams = false);

  // Loads the deliverable (the module stays loaded for the test). Fails the test when it cannot.
  kvhost::Module& Load(const kvhost::HostOptions& options = Options());
  std::unique_ptr<kvhost::Instance> Create();
  // Activates 2-2 at 48 kHz, 512 frames, 32-bit.
  static void Activate(kvhost::Instance& instance, kvhost::Layout layout = {2, 2},
                       kvhost::SampleSize size = kvhost::SampleSize::k32, std::uint32_t maxFrames = 512);
  static void SetValue(kvhost::Instance& instance, std::uint32_t id, double plain);
  static kvhost::StateBlob Save(kvhost::Instance& instance);
  static StateView SavedState(kvhost::Instance& instance) { return ReadState(Save(instance).component); }
  // Runs the host's main loop (timers) for the given time.
  void RunLoop(int milliseconds) { loop_.RunFor(std::chrono::milliseconds(milliseconds)); }
  // Runs the host's main loop until `done` holds (checked every few milliseconds) or the deadline passes; whether it
  // holds.
  bool RunLoopUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds deadline = testing_support::kWaitDeadline);

  kvhost::MainLoop loop_;
  std::unique_ptr<kvhost::Module> module_;
};

// Parameter ids of the plug-in (the VST3 bypass comes after them).
enum KorvelinParam : std::uint32_t {
  kTimerRunning = 0,
  kHourlyRate = 3,
  kCurrency = 4,
  kIdlePause = 5,
  kProjectNameFromDaw = 6,
  kTimeBudget = 7,
  kMoneyBudget = 11,
  kVst3Bypass = 12,
};

}  // namespace integration
