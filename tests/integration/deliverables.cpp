/*
 * Defines the two deliverables the integration suites run over, and the fixture helpers that load,
 * instantiate, activate, drive and save them. Load, Create and Activate report a failure and then
 * throw, so the test body stops there; SetValue and Save only report and carry on. Create reads
 * module_, so Load must run first, and every helper shares the fixture's single loop_.
 */
#include "deliverables.h"

namespace integration {

const Deliverable& ClapDeliverable() {
  // A function-local static built once on first call; the path comes from a build-time macro.
  static const Deliverable d{kvhost::Format::kClap, KV_CLAP_PATH, "Clap"};
  return d;
}

const Deliverable& Vst3Deliverable() {
  static const Deliverable d{kvhost::Format::kVst3, KV_VST3_PATH, "Vst3"};
  return d;
}

std::string DeliverableName(const ::testing::TestParamInfo<Deliverable>& info) {
  // Becomes the suffix of each instantiated test's name.
  return info.param.label;
}

// Lets gtest show the file's path for the parameter in its messages.
void PrintTo(const Deliverable& deliverable, std::ostream* os) {
  *os << deliverable.path;
}

kvhost::HostOptions DeliverableTest::Options(bool offerRunLoop, bool oneByteStreams) {
  kvhost::HostOptions options;
  options.hostName = "KV Integration Host";
  options.offerRunLoop = offerRunLoop;
  options.oneBytePerStreamCall = oneByteStreams;
  options.printPluginLog = false;
  return options;
}

kvhost::Module& DeliverableTest::Load(const kvhost::HostOptions& options) {
  std::string error;
  // Passing loop_ puts the module's host callbacks on the loop that RunLoop and RunLoopUntil turn.
  module_ = kvhost::Module::Load(GetParam().path, loop_, options, &error);
  if (!module_) {
    ADD_FAILURE() << "loading " << GetParam().path << " failed: " << error;
    throw std::runtime_error("no module");
  }
  return *module_;
}

std::unique_ptr<kvhost::Instance> DeliverableTest::Create() {
  std::string error;
  // A negative class means none is offered; the instance then stays null and the test fails.
  const int cls = module_->FirstPluginClass();
  auto instance = cls >= 0 ? module_->CreateInstance(static_cast<std::size_t>(cls), &error) : nullptr;
  if (!instance) {
    ADD_FAILURE() << "creating an instance failed: " << error;
    throw std::runtime_error("no instance");
  }
  return instance;
}

void DeliverableTest::Activate(kvhost::Instance& instance, kvhost::Layout layout, kvhost::SampleSize size,
                               std::uint32_t maxFrames) {
  std::string error;
  if (!instance.Activate(48000, maxFrames, layout, size, &error)) {
    ADD_FAILURE() << "activating failed: " << error;
    throw std::runtime_error("not active");
  }
}

void DeliverableTest::SetValue(kvhost::Instance& instance, std::uint32_t id, double plain) {
  std::string error;
  // The || skips Flush when SetParam fails, so error then holds SetParam's message.
  if (!instance.SetParam(id, plain, kvhost::ValueKind::kPlain, &error) || !instance.Flush(&error)) {
    ADD_FAILURE() << "setting parameter " << id << " failed: " << error;
  }
}

bool DeliverableTest::RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    // done() is checked first, so a condition already true returns at once; each pass runs the
    // loop for 10 ms, so the wait can end up to about that much past the deadline.
    if (std::chrono::steady_clock::now() >= end) return false;
    loop_.RunFor(std::chrono::milliseconds(10));
  }
  return true;
}

kvhost::StateBlob DeliverableTest::Save(kvhost::Instance& instance) {
  kvhost::StateBlob state;
  std::string error;
  // On failure the blob returned is whatever SaveState left in it.
  if (!instance.SaveState(&state, &error)) ADD_FAILURE() << "saving the state failed: " << error;
  return state;
}

}  // namespace integration
