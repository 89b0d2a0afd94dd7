// Hosts call from several threads: instances created at the same time from many threads, and audio processed
// beside state saves, restores and parameter edits. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstring>
#include <thread>
#include <vector>

#include "byte_stream.h"
#include "callback_counters.h"
#include "clap_abi/events.h"
#include "clap_abi/ext/params.h"
#include "clap_abi/ext/state.h"
#include "clap_abi/process.h"
#include "main_loop.h"
#include "raw_module.h"
#include "state_view.h"
#include "vst3_abi/audio_processor.h"
#include "vst3_abi/component.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_host_objects.h"
#include "wait_until.h"

namespace integration {
namespace {

// kThreads * kPerThread gives 18 instances created at once in the registry tests.
constexpr int kThreads = 6;
constexpr int kPerThread = 3;
constexpr const char* kClapId = "com.tarvesk-audio.korvelin-free";

// Starts `threads` threads that wait for each other and then run `work(thread index)` at the same moment.
template <typename Work>
void RunTogether(int threads, Work work) {
  // A start barrier: each thread counts itself in and yields until all have arrived, so the work
  // of every thread begins as nearly together as possible. The threads capture ready and work by
  // reference, which holds because all are joined before RunTogether returns.
  std::atomic<int> ready{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < threads) std::this_thread::yield();
      work(t);
    });
  }
  for (auto& thread : pool) thread.join();
}

// With the timer running in all `count` instances, waits until one of them has logged more than a second while no
// other has logged anything: only the oldest counts. `save(i)` saves instance i's state.
bool WaitUntilOneLogged(std::size_t count, const std::function<std::vector<std::uint8_t>(std::size_t)>& save) {
  // counting and most are reset at each poll, and the values of the last poll are the ones checked
  // after the wait ends.
  int counting = 0;
  double most = 0.0;
  // Polls every 50 ms until the predicate holds or kWaitDeadline passes; it holds early when a
  // second instance has entries, which is already a failure, or when the single one passes one
  // second. Example: one instance at 1.2 s and seventeen with no entries gives counting 1 and a
  // pass; two with entries ends the wait with counting 2 and a failure.
  const bool done = testing_support::WaitUntil(
      [&] {
        counting = 0;
        most = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
          const StateView view = ReadState(save(i));
          if (view.ok && view.WorkLogEntries() > 0) {
            ++counting;
            most = std::max(most, view.WorkLogSeconds());
          }
        }
        return counting > 1 || most > 1.0;
      },
      testing_support::kWaitDeadline, std::chrono::milliseconds(50));
  EXPECT_EQ(counting, 1) << "instances that counted";
  return done && counting == 1;
}

// ---- CLAP helpers -------------------------------------------------------------------------------------------------

struct EventList {
  // Adapts a vector of parameter-value events to the CLAP input event list: ctx points back to the
  // EventList, and Size and Get cast it to read the vector. Get hands out addresses inside the
  // vector, so no event may be added while the plugin reads the list.
  std::vector<clap_abi::EventParamValue> events;
  static std::uint32_t Size(const clap_abi::InputEvents* list) {
    return static_cast<std::uint32_t>(static_cast<const EventList*>(list->ctx)->events.size());
  }
  static const clap_abi::EventHeader* Get(const clap_abi::InputEvents* list, std::uint32_t i) {
    return &static_cast<const EventList*>(list->ctx)->events[i].header;
  }
  clap_abi::InputEvents Input() const { return {const_cast<EventList*>(this), Size, Get}; }
  void Add(clap_abi::Id id, double value) {
    clap_abi::EventParamValue e{};
    // The header carries the event's own size, the core event space and the param-value type; -1
    // in noteId, port, channel and key is CLAP's wildcard, so the value applies to the parameter
    // as a whole.
    e.header = {sizeof e, 0, clap_abi::kCoreEventSpaceId, clap_abi::kEventParamValue, 0};
    e.paramId = id;
    e.noteId = -1;
    e.portIndex = e.channel = e.key = -1;
    e.value = value;
    events.push_back(e);
  }
};

// Sends one value change through the params extension's flush, with no audio block and no output
// event list.
void ClapFlush(const RawClapInstance& instance, clap_abi::Id id, double value) {
  EventList list;
  list.Add(id, value);
  const clap_abi::InputEvents in = list.Input();
  instance.Ext<clap_abi::PluginParams>(clap_abi::kExtParams)->flush(instance.Get(), &in, nullptr);
}

// Each write the plugin makes is appended to bytes and reported as fully written, so the result
// holds everything save wrote, in order.
std::vector<std::uint8_t> ClapSave(const RawClapInstance& instance) {
  std::vector<std::uint8_t> bytes;
  clap_abi::OStream out{&bytes, [](const clap_abi::OStream* s, const void* data, std::uint64_t size) -> std::int64_t {
                          auto* v = static_cast<std::vector<std::uint8_t>*>(s->ctx);
                          v->insert(v->end(), static_cast<const std::uint8_t*>(data),
                                    static_cast<const std::uint8_t*>(data) + size);
                          return static_cast<std::int64_t>(size);
                        }};
  EXPECT_TRUE(instance.Ext<clap_abi::PluginState>(clap_abi::kExtState)->save(instance.Get(), &out));
  return bytes;
}

bool ClapLoad(const RawClapInstance& instance, const std::vector<std::uint8_t>& bytes) {
  // The load reads from a memory stream over the given bytes, and its result is the plugin's own
  // load result.
  kvhost::MemoryStream source(bytes, kvhost::MemoryStream::kUnlimited);
  clap_abi::IStream in{&source, [](const clap_abi::IStream* s, void* data, std::uint64_t size) -> std::int64_t {
                         return static_cast<std::int64_t>(static_cast<kvhost::MemoryStream*>(s->ctx)->Read(data, size));
                       }};
  return instance.Ext<clap_abi::PluginState>(clap_abi::kExtState)->load(instance.Get(), &in);
}

class ClapConcurrency : public ::testing::Test {
 protected:
  void SetUp() override {
    // entry_ is found before init is called, and TearDown calls deinit only when it was found.
    entry_ = static_cast<const clap_abi::PluginEntry*>(lib_.Symbol("clap_entry"));
    ASSERT_NE(entry_, nullptr);
    ASSERT_TRUE(entry_->init(KV_CLAP_PATH));
    factory_ = static_cast<const clap_abi::PluginFactory*>(entry_->getFactory(clap_abi::kPluginFactoryId));
  }
  void TearDown() override {
    if (entry_ != nullptr) entry_->deinit();
  }
  // lib_ is declared first, so the library is loaded before the other members are set and unloaded
  // after all of them are destroyed.
  RawLibrary lib_{KV_CLAP_PATH};
  const clap_abi::PluginEntry* entry_ = nullptr;
  const clap_abi::PluginFactory* factory_ = nullptr;
  RawClapHost host_;
};

TEST_F(ClapConcurrency, InstancesCreatedFromManyThreadsAtOnceFormOneRegistry) {
  // The vector is sized before the threads start and each thread writes only its own slots, t *
  // kPerThread + i (thread 2 fills 6 to 8), so no slot is written twice and the vector never
  // reallocates.
  std::vector<std::unique_ptr<RawClapInstance>> instances(kThreads * kPerThread);
  RunTogether(kThreads, [&](int t) {
    for (int i = 0; i < kPerThread; ++i) {
      instances[static_cast<std::size_t>(t * kPerThread + i)] =
          std::make_unique<RawClapInstance>(factory_, host_.Get(), kClapId);
    }
  });
  for (const auto& instance : instances) ASSERT_NE(instance->Get(), nullptr);
  // Without host timers every instance ticks on the wrapper's own thread; only the oldest of them counts.
  for (const auto& instance : instances) ClapFlush(*instance, 0, 1.0);
  EXPECT_TRUE(WaitUntilOneLogged(instances.size(), [&](std::size_t i) { return ClapSave(*instances[i]); }));
  // Parameter 0 goes back to 0.0 in every instance before they are destroyed, undoing the flush of
  // 1.0 made before the wait.
  for (const auto& instance : instances) ClapFlush(*instance, 0, 0.0);
}

TEST_F(ClapConcurrency, AudioRunsBesideStateSavesAndRestores) {
  RawClapInstance instance(factory_, host_.Get(), kClapId);
  ASSERT_NE(instance.Get(), nullptr);
  const clap_abi::Plugin* plugin = instance.Get();
  // Activated at 48000 Hz for blocks of 1 to 256 frames; the audio thread always processes 256.
  ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 256));
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    ASSERT_TRUE(plugin->startProcessing(plugin));
    std::vector<float> in(256, 0.25f), outL(256), outR(256);
    // Both input channels point at the same 0.25 buffer, so each output channel should read 0.25.
    float* inPtrs[2] = {in.data(), in.data()};
    float* outPtrs[2] = {outL.data(), outR.data()};
    clap_abi::AudioBuffer inBuffer{inPtrs, nullptr, 2, 0, 0};
    clap_abi::AudioBuffer outBuffer{outPtrs, nullptr, 2, 0, 0};
    EventList list;
    // The event for parameter 3 is added once and only its value changes inside the loop, so the
    // address Get returns stays valid; the value counts 0, 1, up to 999 and then back to 0.
    list.Add(3, 0);
    const clap_abi::InputEvents events = list.Input();
    double rate = 0;
    while (!stop.load()) {
      list.events[0].value = rate;
      rate = rate >= 999 ? 0 : rate + 1;
      clap_abi::Process process{};
      process.framesCount = 256;
      process.audioInputs = &inBuffer;
      process.audioOutputs = &outBuffer;
      process.audioInputsCount = process.audioOutputsCount = 1;
      process.inEvents = &events;
      ASSERT_EQ(plugin->process(plugin, &process), clap_abi::kProcessContinue);
      // The last frame of the right channel still equals the input while parameter 3 changes and
      // the main thread saves and loads beside it.
      ASSERT_EQ(outR[255], 0.25f);
    }
    plugin->stopProcessing(plugin);
  });
  // For 400 ms the main thread saves the state, loads that same state back, and reads and formats
  // parameter 3, all while the audio thread processes.
  const auto* params = instance.Ext<clap_abi::PluginParams>(clap_abi::kExtParams);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  while (std::chrono::steady_clock::now() < until) {
    const std::vector<std::uint8_t> state = ClapSave(instance);
    EXPECT_TRUE(ClapLoad(instance, state));
    double value = 0;
    EXPECT_TRUE(params->getValue(plugin, 3, &value));
    char text[32];
    EXPECT_TRUE(params->valueToText(plugin, 3, value, text, sizeof text));
  }
  // The audio thread stops and is joined before deactivate, so deactivate never runs beside
  // process.
  stop.store(true);
  audio.join();
  plugin->deactivate(plugin);
}

// ---- VST3 helpers -------------------------------------------------------------------------------------------------

class Vst3Concurrency : public ::testing::Test {
 protected:
  void SetUp() override {
    auto getFactory = reinterpret_cast<vst3_abi::GetPluginFactoryFunction>(lib_.Symbol("GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    factory_ = getFactory();
    // Class 0 of the factory is the one every component in these tests is created from.
    ASSERT_EQ(factory_->GetClassInfo(0, &class_), vst3_abi::kResultOk);
  }
  void TearDown() override {
    if (factory_ != nullptr) factory_->Release();
  }

  // Creates the component and initializes it with the host context; on either failure the object
  // is released and nullptr returned, which the callers assert against.
  vst3_abi::IComponent* CreateComponent() {
    void* obj = nullptr;
    if (factory_->CreateInstance(class_.cid, vst3_abi::IComponent::kIid.data(), &obj) != vst3_abi::kResultOk) {
      return nullptr;
    }
    auto* component = static_cast<vst3_abi::IComponent*>(obj);
    if (component->Initialize(context_.AsUnknown()) != vst3_abi::kResultOk) {
      component->Release();
      return nullptr;
    }
    return component;
  }
  template <typename Interface>
  static Interface* As(vst3_abi::IComponent* component) {
    void* obj = nullptr;
    component->QueryInterface(Interface::kIid.data(), &obj);
    // The component keeps the object alive; the tests hold its interfaces no longer than it.
    static_cast<Interface*>(obj)->Release();
    return static_cast<Interface*>(obj);
  }
  // Terminate comes before the last Release, mirroring the Initialize in CreateComponent.
  static void Destroy(vst3_abi::IComponent* component) {
    component->Terminate();
    component->Release();
  }
  // GetState writes through the HostStream adapter into the memory stream, whose bytes are then
  // taken out as the saved state.
  static std::vector<std::uint8_t> Save(vst3_abi::IComponent* component) {
    kvhost::MemoryStream bytes;
    kvhost::HostStream stream(bytes);
    EXPECT_EQ(component->GetState(&stream), vst3_abi::kResultOk);
    return bytes.TakeBytes();
  }
  static vst3_abi::TResult Load(vst3_abi::IComponent* component, const std::vector<std::uint8_t>& state) {
    kvhost::MemoryStream bytes(state, kvhost::MemoryStream::kUnlimited);
    kvhost::HostStream stream(bytes);
    return component->SetState(&stream);
  }

  // loop_ and counters_ are declared before context_, which is built from them, so both exist when
  // it is constructed.
  RawLibrary lib_{Vst3SharedObject()};
  vst3_abi::IPluginFactory* factory_ = nullptr;
  vst3_abi::ClassInfo class_{};
  kvhost::MainLoop loop_;
  kvhost::CallbackCounters counters_;
  // No run loop offered: each instance ticks on the wrapper's own thread.
  kvhost::HostContext context_{loop_, "Raw Test Host", false, false, counters_};
};

TEST_F(Vst3Concurrency, InstancesCreatedFromManyThreadsAtOnceFormOneRegistry) {
  std::vector<vst3_abi::IComponent*> components(kThreads * kPerThread, nullptr);
  RunTogether(kThreads, [&](int t) {
    for (int i = 0; i < kPerThread; ++i) components[static_cast<std::size_t>(t * kPerThread + i)] = CreateComponent();
  });
  for (auto* component : components) ASSERT_NE(component, nullptr);
  // The edit controller is queried from the component object itself, and parameter 0 is set to 1.0
  // in each before the wait.
  for (auto* component : components) As<vst3_abi::IEditController>(component)->SetParamNormalized(0, 1.0);
  EXPECT_TRUE(WaitUntilOneLogged(components.size(), [&](std::size_t i) { return Save(components[i]); }));
  for (auto* component : components) As<vst3_abi::IEditController>(component)->SetParamNormalized(0, 0.0);
  // Hosts release from whichever thread they like.
  RunTogether(kThreads, [&](int t) {
    // Each thread destroys the slots it created, so all 18 components are released at once from
    // six threads.
    for (int i = 0; i < kPerThread; ++i) Destroy(components[static_cast<std::size_t>(t * kPerThread + i)]);
  });
}

TEST_F(Vst3Concurrency, AudioRunsBesideStateAndParameterEdits) {
  vst3_abi::IComponent* component = CreateComponent();
  ASSERT_NE(component, nullptr);
  auto* processor = As<vst3_abi::IAudioProcessor>(component);
  auto* controller = As<vst3_abi::IEditController>(component);
  // A realtime setup with 32-bit samples, at most 256 samples per block, at 48000 Hz; processing
  // setup is done before the component is activated.
  vst3_abi::ProcessSetup setup{vst3_abi::kRealtime, vst3_abi::kSample32, 256, 48000};
  ASSERT_EQ(processor->SetupProcessing(setup), vst3_abi::kResultOk);
  ASSERT_EQ(component->SetActive(1), vst3_abi::kResultOk);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    processor->SetProcessing(1);
    std::vector<float> in(256, 0.5f), outL(256), outR(256);
    float* inPtrs[2] = {in.data(), in.data()};
    float* outPtrs[2] = {outL.data(), outR.data()};
    vst3_abi::AudioBusBuffers inBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = inPtrs;
    vst3_abi::AudioBusBuffers outBus{};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outPtrs;
    kvhost::HostParameterChanges changes;
    // Room for the changes is reserved once; each block clears the list and adds one change of
    // parameter 7 at sample offset 0.
    changes.Reserve(4);
    double budget = 0;
    while (!stop.load()) {
      changes.Clear();
      changes.Add(7, 0, budget);
      // The value climbs in steps of 0.001 and restarts at 0.0 once it reaches 1.0.
      budget = budget >= 1.0 ? 0.0 : budget + 0.001;
      vst3_abi::ProcessData data{};
      data.symbolicSampleSize = vst3_abi::kSample32;
      data.numSamples = 256;
      data.numInputs = data.numOutputs = 1;
      data.inputs = &inBus;
      data.outputs = &outBus;
      data.inputParameterChanges = &changes;
      ASSERT_EQ(processor->Process(data), vst3_abi::kResultOk);
      // Frame 100 of the left output equals the 0.5 input while parameter 7 changes every block
      // and the main thread edits and saves beside it.
      ASSERT_EQ(outL[100], 0.5f);
    }
    processor->SetProcessing(0);
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  double rate = 0;
  // For 400 ms the main thread sets parameter 3 in steps of 0.01, saves and loads the state and
  // formats parameter 7, which the audio thread is changing at the same time.
  while (std::chrono::steady_clock::now() < until) {
    controller->SetParamNormalized(3, rate);
    rate = rate >= 1.0 ? 0.0 : rate + 0.01;
    const std::vector<std::uint8_t> state = Save(component);
    EXPECT_EQ(Load(component, state), vst3_abi::kResultOk);
    vst3_abi::TChar text[128];
    EXPECT_EQ(controller->GetParamStringByValue(7, controller->GetParamNormalized(7), text), vst3_abi::kResultOk);
  }
  stop.store(true);
  // Processing has stopped and the audio thread is joined before the flush below, so that Process
  // call is the only one running.
  audio.join();

  // A change that arrives only through process (a flush without audio) reaches the controller's view.
  kvhost::HostParameterChanges changes;
  changes.Reserve(2);
  changes.Add(4, 0, 1.0);
  changes.Add(12, 0, 1.0);
  vst3_abi::ProcessData flush{};
  flush.inputParameterChanges = &changes;
  // The ProcessData is zeroed: no samples and no buses, only the two parameter changes.
  ASSERT_EQ(processor->Process(flush), vst3_abi::kResultOk);
  // The controller's view is read right after Process returns, with no wait in between, so the
  // changes must already be there.
  EXPECT_EQ(controller->GetParamNormalized(4), 1.0);
  EXPECT_EQ(controller->GetParamNormalized(12), 1.0);
  // Deactivated before Destroy terminates and releases the component.
  EXPECT_EQ(component->SetActive(0), vst3_abi::kResultOk);
  Destroy(component);
}

}  // namespace
}  // namespace integration
