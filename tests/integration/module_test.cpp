// The module entries of both deliverables: what hosts read while scanning, and the entry points' own rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clap_abi/ext/gui.h"
#include "clap_abi/ext/params.h"
#include "deliverables.h"
#include "raw_module.h"
#include "vst3_abi/audio_processor.h"
#include "vst3_abi/component.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_abi/message.h"
#include "vst3_abi/plug_view.h"
#include "vst3_abi/speaker_arrangement.h"

namespace integration {
namespace {

using namespace vst3_abi;

// Module::Load reads the factory and its class records the way a scanning host would, and every
// field read is checked.
TEST(ModuleInfo, Vst3FactoryAndClassAsScannersReadThem) {
  kvhost::MainLoop loop;
  std::string error;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  // Keeps the plug-in's log out of the test output.
  auto module = kvhost::Module::Load(KV_VST3_PATH, loop, options, &error);
  ASSERT_TRUE(module) << error;
  const kvhost::ModuleInfo& info = module->Info();
  EXPECT_EQ(info.factoryVendor, "Tarvesk Audio");
  EXPECT_EQ(info.factoryFlags, 16);
  EXPECT_FALSE(info.factoryUrl.empty());
  EXPECT_FALSE(info.factoryEmail.empty());
  ASSERT_EQ(info.classes.size(), 1u);
  const kvhost::ClassInfo& c = info.classes[0];
  // Four fixed words in the byte order of COM-compatible platforms, printed byte by byte.
  EXPECT_EQ(c.id, "66726F4B615476728A3C51D26E09F417");
  EXPECT_EQ(c.name, "QV Korvelin Free");
  EXPECT_EQ(c.category, "Audio Module Class");
  EXPECT_EQ(c.subCategories, "Fx|Analyzer");
  EXPECT_EQ(c.version, "1.3.0");
  EXPECT_EQ(c.sdkVersion, "VST 3.8.1");
  EXPECT_EQ(c.classFlags, 2u);
  EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
  EXPECT_EQ(c.vendor, "Tarvesk Audio");  // the class leaves it empty: the factory's applies
}

// The same loader reads the CLAP entry's version and its single descriptor.
TEST(ModuleInfo, ClapDescriptor) {
  kvhost::MainLoop loop;
  std::string error;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  auto module = kvhost::Module::Load(KV_CLAP_PATH, loop, options, &error);
  ASSERT_TRUE(module) << error;
  const kvhost::ModuleInfo& info = module->Info();
  EXPECT_EQ(info.entryVersion, "1.2.10");
  ASSERT_EQ(info.classes.size(), 1u);
  const kvhost::ClassInfo& c = info.classes[0];
  EXPECT_EQ(c.id, "com.tarvesk-audio.korvelin-free");
  EXPECT_EQ(c.name, "QV Korvelin Free");
  EXPECT_EQ(c.vendor, "Tarvesk Audio");
  EXPECT_EQ(c.version, "1.3.0");
  EXPECT_EQ(c.description, "Tracks your working time in the DAW (start and stop by hand)");
  EXPECT_EQ(c.features, (std::vector<std::string>{"audio-effect", "utility", "analyzer"}));
  EXPECT_FALSE(c.url.empty());
}

// The library is opened without the host's loader and the three entry functions are resolved by
// name. The legacy InitDll and ExitDll names must be exported too, and the CLAP entry must not
// appear in this library.
TEST(Vst3Entry, OneFactoryCountedAndEntryPairedWithExit) {
  RawLibrary lib(Vst3SharedObject());
  ASSERT_NE(lib.Handle(), nullptr) << dlerror();
  auto moduleEntry = reinterpret_cast<ModuleEntryFunction>(lib.Symbol("ModuleEntry"));
  auto moduleExit = reinterpret_cast<ModuleExitFunction>(lib.Symbol("ModuleExit"));
  auto getFactory = reinterpret_cast<GetPluginFactoryFunction>(lib.Symbol("GetPluginFactory"));
  ASSERT_TRUE(moduleEntry && moduleExit && getFactory);
  EXPECT_NE(lib.Symbol("InitDll"), nullptr);
  EXPECT_NE(lib.Symbol("ExitDll"), nullptr);
  EXPECT_EQ(lib.Symbol("clap_entry"), nullptr);
  // ModuleEntry must succeed before the factory is asked for; the ModuleExit calls at the end pair
  // with it.
  ASSERT_TRUE(moduleEntry(lib.Handle()));

  IPluginFactory* first = getFactory();
  IPluginFactory* second = getFactory();
  ASSERT_NE(first, nullptr);
  // The second call added a reference, so releasing it at the next step leaves 1, held by first
  // until its own release below.
  EXPECT_EQ(first, second);  // the same factory, one more reference, nothing registered again
  EXPECT_EQ(first->CountClasses(), 1);
  EXPECT_EQ(second->Release(), 1u);

  ClassInfo info{};
  ASSERT_EQ(first->GetClassInfo(0, &info), kResultOk);
  // Index 1 lies past the one class.
  EXPECT_EQ(first->GetClassInfo(1, &info), kInvalidArgument);
  // A class id that is not ours makes nothing.
  char wrong[16];
  std::memcpy(wrong, info.cid, 16);
  // Flipping the lowest bit of the last byte makes an id that differs from ours in one bit only,
  // so the factory's comparison must cover every byte.
  wrong[15] = static_cast<char>(wrong[15] ^ 1);
  // A non-null preset shows that a failed CreateInstance writes null back.
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(first->CreateInstance(wrong, IComponent::kIid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  // Asked directly for the controller, the one object answers; it offers no connection point.
  ASSERT_EQ(first->CreateInstance(info.cid, IEditController::kIid.data(), &obj), kResultOk);
  auto* controller = static_cast<IEditController*>(obj);
  void* other = nullptr;
  EXPECT_EQ(controller->QueryInterface(IConnectionPoint::kIid.data(), &other), kNoInterface);
  // The controller also answers for IComponent, so both are one object. The query adds a reference
  // that the release below takes back to 1.
  ASSERT_EQ(controller->QueryInterface(IComponent::kIid.data(), &other), kResultOk);
  auto* component = static_cast<IComponent*>(other);
  char controllerClass[16];
  // With no separate controller class there is no class id to give.
  EXPECT_NE(component->GetControllerClassId(controllerClass), kResultOk);
  EXPECT_EQ(component->Release(), 1u);
  EXPECT_EQ(controller->CreateView("no such view"), nullptr);
  // An editor view holds the controller until it is released.
  if (auto* view = controller->CreateView("editor")) {
    EXPECT_EQ(view->Release(), 0u);
  }
  EXPECT_EQ(controller->Release(), 0u);

  // The last reference goes, so the next GetPluginFactory must build a fresh factory whose single
  // reference is released to zero.
  EXPECT_EQ(first->Release(), 0u);
  IPluginFactory* again = getFactory();  // released to nothing: a new one is made
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Release(), 0u);
  // One ModuleEntry allows exactly one successful ModuleExit.
  EXPECT_TRUE(moduleExit());
  EXPECT_FALSE(moduleExit());  // one more exit than entries
}

// Walks one component through the calls and buffer shapes that plug-in validators send, from
// repeated initialisation to release.
TEST(Vst3Entry, BusesProcessingShapesAndReinitialisationAsValidatorsCheckThem) {
  RawLibrary lib(Vst3SharedObject());
  auto getFactory = reinterpret_cast<GetPluginFactoryFunction>(lib.Symbol("GetPluginFactory"));
  ASSERT_NE(getFactory, nullptr);
  IPluginFactory* factory = getFactory();
  ClassInfo info{};
  ASSERT_EQ(factory->GetClassInfo(0, &info), kResultOk);
  void* obj = nullptr;
  ASSERT_EQ(factory->CreateInstance(info.cid, IComponent::kIid.data(), &obj), kResultOk);
  auto* component = static_cast<IComponent*>(obj);
  ASSERT_EQ(component->QueryInterface(IAudioProcessor::kIid.data(), &obj), kResultOk);
  auto* processor = static_cast<IAudioProcessor*>(obj);
  // The processor's added reference is returned at once; the component's reference keeps the
  // shared object alive, and the final component release reaching zero confirms there is one
  // count.
  processor->Release();
  // The object can be initialised again after it was terminated.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(component->Initialize(nullptr), kResultOk);
    // A second Initialize without Terminate between them is refused with kResultFalse, in each of
    // the three rounds.
    EXPECT_EQ(component->Initialize(nullptr), kResultFalse);
    ASSERT_EQ(component->Terminate(), kResultOk);
  }
  ASSERT_EQ(component->Initialize(nullptr), kResultOk);

  // One audio input bus and no event input bus.
  EXPECT_EQ(component->GetBusCount(kAudio, kInput), 1);
  EXPECT_EQ(component->GetBusCount(kEvent, kInput), 0);
  BusInfo bus{};
  // The preset 77 shows that asking for output bus 1, when only bus 0 exists, fails without
  // writing the struct.
  bus.channelCount = 77;
  EXPECT_EQ(component->GetBusInfo(kAudio, kOutput, 1, bus), kInvalidArgument);
  EXPECT_EQ(bus.channelCount, 77);  // untouched
  struct Arrangements {
    SpeakerArrangement in, out;
    TResult result;
  };
  // Accepted are mono to mono, mono to stereo and stereo to stereo. Refused are stereo to mono and
  // a lone left speaker as a layout.
  for (const Arrangements& a :
       {Arrangements{kArrMono, kArrMono, kResultTrue}, Arrangements{kArrMono, kArrStereo, kResultTrue},
        Arrangements{kArrStereo, kArrStereo, kResultTrue}, Arrangements{kArrStereo, kArrMono, kResultFalse},
        Arrangements{kSpeakerL, kSpeakerL, kResultFalse}}) {
    SpeakerArrangement in = a.in, out = a.out;
    EXPECT_EQ(processor->SetBusArrangements(&in, 1, &out, 1), a.result) << a.in << " " << a.out;
  }
  // The last accepted layout stays: stereo in and out.
  SpeakerArrangement arrangement = 0;
  // The two refused layouts come after stereo to stereo, so the stored layout is still stereo.
  ASSERT_EQ(processor->GetBusArrangement(kInput, 0, arrangement), kResultTrue);
  EXPECT_EQ(arrangement, kArrStereo);
  ASSERT_EQ(component->GetBusInfo(kAudio, kOutput, 0, bus), kResultTrue);
  EXPECT_EQ(bus.channelCount, 2);

  // Real-time, 32-bit samples, at most 64 frames per block, at 44100 Hz.
  ProcessSetup setup{kRealtime, kSample32, 64, 44100};
  ASSERT_EQ(processor->SetupProcessing(setup), kResultOk);
  ASSERT_EQ(component->SetActive(1), kResultOk);
  // The shapes hosts send: no buffers at all, channel arrays of zero channels, no inputs, and a block longer than the
  // announced maximum.
  ProcessData flush{};
  // An all-zero ProcessData has zero samples, no buses and null pointers.
  EXPECT_EQ(processor->Process(flush), kResultOk);
  // One bus on each side, with zero channels and null channel arrays, over 32 samples.
  AudioBusBuffers none{};
  ProcessData empty{};
  empty.numSamples = 32;
  empty.numInputs = empty.numOutputs = 1;
  empty.inputs = empty.outputs = &none;
  EXPECT_EQ(processor->Process(empty), kResultOk);
  // The outputs start at 9.0 so any write shows, and the input is 0.5. Both input channels point
  // at the one input buffer.
  std::vector<float> in(1000, 0.5f), outL(1000, 9.0f), outR(1000, 9.0f);
  float* inPtrs[2] = {in.data(), in.data()};
  float* outPtrs[2] = {outL.data(), outR.data()};
  AudioBusBuffers inBus{};
  inBus.numChannels = 2;
  inBus.channelBuffers32 = inPtrs;
  AudioBusBuffers outBus{};
  outBus.numChannels = 2;
  outBus.channelBuffers32 = outPtrs;
  ProcessData data{};
  data.symbolicSampleSize = kSample32;
  data.numSamples = 1000;
  data.numInputs = 0;  // no input bus: silence out, and marked so
  data.numOutputs = 1;
  data.outputs = &outBus;
  EXPECT_EQ(processor->Process(data), kResultOk);
  // The last of the 1000 frames is zeroed, and both silence bits are set, one per output channel.
  EXPECT_EQ(outR[999], 0.0f);
  EXPECT_EQ(outBus.silenceFlags, 0b11u);
  data.numInputs = 1;
  data.inputs = &inBus;
  EXPECT_EQ(processor->Process(data), kResultOk);
  EXPECT_EQ(outL[999], 0.5f);  // all 1000 frames, in slices of the announced 64
  // Real input clears both silence bits.
  EXPECT_EQ(outBus.silenceFlags, 0u);
  // Teardown runs in order: deactivate, terminate, the last release to zero, then the factory's
  // reference.
  EXPECT_EQ(component->SetActive(0), kResultOk);
  EXPECT_EQ(component->Terminate(), kResultOk);
  EXPECT_EQ(component->Release(), 0u);
  factory->Release();
}

// Each test opens the CLAP library afresh. SetUp takes the plug-in factory before any init, so the
// tests can also check what it answers outside init and deinit.
class ClapEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(lib_.Handle(), nullptr) << dlerror();
    entry_ = static_cast<const clap_abi::PluginEntry*>(lib_.Symbol("clap_entry"));
    ASSERT_NE(entry_, nullptr);
    factory_ = static_cast<const clap_abi::PluginFactory*>(entry_->getFactory(clap_abi::kPluginFactoryId));
    ASSERT_NE(factory_, nullptr);
  }
  RawLibrary lib_{KV_CLAP_PATH};
  const clap_abi::PluginEntry* entry_ = nullptr;
  const clap_abi::PluginFactory* factory_ = nullptr;
  RawClapHost host_;
};

TEST_F(ClapEntryTest, FactoryAnswersOnlyItsOwnIdAndDescriptor) {
  EXPECT_EQ(entry_->clapVersion.major, 1u);
  EXPECT_EQ(entry_->clapVersion.minor, 2u);
  EXPECT_EQ(entry_->clapVersion.revision, 10u);
  // The library exports only the CLAP entry, with no other format's entry point.
  EXPECT_EQ(lib_.Symbol("clap_factory"), nullptr);
  EXPECT_EQ(lib_.Symbol("GetPluginFactory"), nullptr);
  // Other factory ids, the empty string and a different case all yield null: the id must match
  // exactly.
  for (const char* id : {"clap.preset-discovery-factory/2", "clap.plugin-factory/2", "", "CLAP.PLUGIN-FACTORY"}) {
    EXPECT_EQ(entry_->getFactory(id), nullptr) << id;
  }
  // Descriptors and instances are given only after init.
  ASSERT_TRUE(entry_->init(KV_CLAP_PATH));
  EXPECT_EQ(factory_->getPluginCount(factory_), 1u);
  const clap_abi::PluginDescriptor* descriptor = factory_->getPluginDescriptor(factory_, 0);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(factory_->getPluginDescriptor(factory_, 1), nullptr);
  std::vector<std::string> features;
  // The features list ends at the first null pointer.
  for (const char* const* f = descriptor->features; *f != nullptr; ++f) features.emplace_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "utility", "analyzer"}));
  // The id is matched exactly: a change of case, an extra suffix or null makes no instance.
  EXPECT_EQ(factory_->createPlugin(factory_, host_.Get(), "com.tarvesk-audio.Korvelin-free"), nullptr);
  EXPECT_EQ(factory_->createPlugin(factory_, host_.Get(), "com.tarvesk-audio.korvelin-free.x"), nullptr);
  EXPECT_EQ(factory_->createPlugin(factory_, host_.Get(), nullptr), nullptr);
  entry_->deinit();
}

// Checks that init calls nest: an extra init and deinit pair inside a live instance's lifetime
// leaves the descriptor in place.
TEST_F(ClapEntryTest, RepeatedInitKeepsTheDescriptorInstancesPointAt) {
  ASSERT_TRUE(entry_->init(KV_CLAP_PATH));
  const clap_abi::PluginDescriptor* descriptor = factory_->getPluginDescriptor(factory_, 0);
  {
    RawClapInstance instance(factory_, host_.Get(), descriptor->id);
    ASSERT_NE(instance.Get(), nullptr);
    // The instance's desc is the factory's own descriptor, not a copy.
    EXPECT_EQ(instance.Get()->desc, descriptor);
    ASSERT_TRUE(entry_->init(KV_CLAP_PATH));
    entry_->deinit();
    // The instance's descriptor is still the module's one, and still readable.
    EXPECT_EQ(factory_->getPluginDescriptor(factory_, 0), descriptor);
    EXPECT_STREQ(instance.Get()->desc->name, "QV Korvelin Free");
  }
  // This deinit balances the first init, after which nothing is offered.
  entry_->deinit();
  // Outside init ... deinit there is no descriptor and nothing is made.
  EXPECT_EQ(factory_->getPluginDescriptor(factory_, 0), nullptr);
  EXPECT_EQ(factory_->createPlugin(factory_, host_.Get(), "com.tarvesk-audio.korvelin-free"), nullptr);
}

TEST_F(ClapEntryTest, ParameterTextsBothWays) {
  ASSERT_TRUE(entry_->init(KV_CLAP_PATH));
  {
    RawClapInstance instance(factory_, host_.Get(), "com.tarvesk-audio.korvelin-free");
    ASSERT_NE(instance.Get(), nullptr);
    const auto* params = instance.Ext<clap_abi::PluginParams>(clap_abi::kExtParams);
    ASSERT_NE(params, nullptr);
    const clap_abi::Plugin* p = instance.Get();
    struct Case {
      clap_abi::Id id;
      double value;
      const char* text;
    };
    // Each value is turned to text, and that text must parse back to the same value, across
    // several parameters and kinds of display.
    for (const Case& c : {Case{0, 1, "Running"}, Case{0, 0, "Paused"}, Case{4, 2, "GBP"}, Case{5, 7, "7 min"},
                          Case{7, 1.5, "1.50 h"}, Case{3, 75, "75"}, Case{8, 1, "YYYY-MM-DD"}}) {
      char text[64];
      ASSERT_TRUE(params->valueToText(p, c.id, c.value, text, sizeof text)) << c.id;
      EXPECT_STREQ(text, c.text);
      double value = -1;
      ASSERT_TRUE(params->textToValue(p, c.id, c.text, &value)) << c.text;
      EXPECT_EQ(value, c.value) << c.text;
    }
    double value = 0;
    // "Yen" is none of parameter 4's texts, and id 99 is no parameter.
    EXPECT_FALSE(params->textToValue(p, 4, "Yen", &value));
    EXPECT_FALSE(params->textToValue(p, 99, "1", &value));
    char small[4];
    // A 4-byte buffer holds three characters and the terminator.
    ASSERT_TRUE(params->valueToText(p, 8, 0, small, sizeof small));
    EXPECT_STREQ(small, "DD.");  // cut to the host's buffer
    EXPECT_FALSE(params->getValue(p, 12, &value));
  }
  entry_->deinit();
}

TEST_F(ClapEntryTest, TheGuiSaysTheHostMayNotResizeIt) {
  ASSERT_TRUE(entry_->init(KV_CLAP_PATH));
  {
    RawClapInstance instance(factory_, host_.Get(), "com.tarvesk-audio.korvelin-free");
    ASSERT_NE(instance.Get(), nullptr);
    const auto* gui = instance.Ext<clap_abi::PluginGui>(clap_abi::kExtGui);
    ASSERT_NE(gui, nullptr);
    EXPECT_FALSE(gui->canResize(instance.Get()));
    // The hints are preset to true and arbitrary numbers so the test can see getResizeHints
    // overwrite the three flags.
    clap_abi::GuiResizeHints hints{true, true, true, 7, 9};
    ASSERT_TRUE(gui->getResizeHints(instance.Get(), &hints)) << "an answer, as hosts (qtractor) ask for one";
    EXPECT_FALSE(hints.canResizeHorizontally);
    EXPECT_FALSE(hints.canResizeVertically);
    EXPECT_FALSE(hints.preserveAspectRatio);
    // A null hints pointer gets false.
    EXPECT_FALSE(gui->getResizeHints(instance.Get(), nullptr));
  }
  entry_->deinit();
}

// Each plain value goes to normalized and then to a string, and that string goes back to
// normalized and then to plain. EXPECT_DOUBLE_EQ allows for rounding in the normalized steps.
TEST(Vst3Entry, ParameterTextsBothWays) {
  RawLibrary lib(Vst3SharedObject());
  auto getFactory = reinterpret_cast<GetPluginFactoryFunction>(lib.Symbol("GetPluginFactory"));
  ASSERT_NE(getFactory, nullptr);
  IPluginFactory* factory = getFactory();
  ClassInfo info{};
  ASSERT_EQ(factory->GetClassInfo(0, &info), kResultOk);
  void* obj = nullptr;
  ASSERT_EQ(factory->CreateInstance(info.cid, IEditController::kIid.data(), &obj), kResultOk);
  auto* controller = static_cast<IEditController*>(obj);
  struct Case {
    ParamId id;
    double plain;
    const char16_t* text;
  };
  for (const Case& c : {Case{0, 1, u"Running"}, Case{4, 3, u"CHF"}, Case{5, 60, u"60"}, Case{10, 1, u"Money"},
                        Case{11, 2500, u"2500"}, Case{12, 1, u"On"}}) {
    const ParamValue normalized = controller->PlainParamToNormalized(c.id, c.plain);
    // A zeroed 128-unit buffer, large enough for each expected text and its terminator.
    TChar text[128] = {};
    ASSERT_EQ(controller->GetParamStringByValue(c.id, normalized, text), kResultOk);
    EXPECT_EQ(std::u16string(text), std::u16string(c.text)) << c.id;
    ParamValue back = -1;
    // GetParamValueByString takes a non-const pointer, so the text is copied into a writable
    // string.
    std::u16string typed(c.text);
    ASSERT_EQ(controller->GetParamValueByString(c.id, typed.data(), back), kResultOk);
    EXPECT_DOUBLE_EQ(controller->NormalizedParamToPlain(c.id, back), c.plain);
  }
  ParamValue back = 0;
  std::u16string nonsense(u"lots");
  // "lots" is not a value parameter 3 accepts.
  EXPECT_NE(controller->GetParamValueByString(3, nonsense.data(), back), kResultOk);
  // The controller's only reference goes, then the factory's.
  EXPECT_EQ(controller->Release(), 0u);
  factory->Release();
}

}  // namespace
}  // namespace integration
