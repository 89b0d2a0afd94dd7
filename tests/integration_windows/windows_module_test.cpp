// The Windows DLLs' module entries as a Windows host meets them: the VST3 DLL exports GetPluginFactory, InitDll and
// ExitDll (nothing of Linux's entry), answers interface ids in COM byte order only and reports refusals as HRESULTs;
// the CLAP DLL exports clap_entry. Scanners read the same identity as on Linux.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "deliverables.h"
#include "host_platform.h"
#include "vst3_abi/audio_processor.h"
#include "vst3_abi/component.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_abi/module_entry.h"

namespace integration {
namespace {

using namespace vst3_abi;

std::unique_ptr<kvhost::PluginLibrary> Open(const std::string& path) {
  std::string error;
  auto library = kvhost::PluginLibrary::Open(path, &error);
  EXPECT_NE(library, nullptr) << error;
  return library;
}

// The same interface id with its first eight bytes in the other platform's order.
std::array<char, 16> OtherOrder(const Uid& uid) {
  std::array<char, 16> other{};
  std::memcpy(other.data(), uid.data(), 16);
  std::swap(other[0], other[3]);
  std::swap(other[1], other[2]);
  std::swap(other[4], other[5]);
  std::swap(other[6], other[7]);
  return other;
}

TEST(WindowsModule, TheVst3DllExportsTheWindowsEntryPointsOnly) {
  const auto library = Open(kvhost::Vst3BinaryPath(KV_VST3_PATH));
  ASSERT_NE(library, nullptr);
  EXPECT_NE(library->Symbol(kGetPluginFactorySymbol), nullptr);
  EXPECT_NE(library->Symbol(kInitDllSymbol), nullptr);
  EXPECT_NE(library->Symbol(kExitDllSymbol), nullptr);
  EXPECT_EQ(library->Symbol(kModuleEntrySymbol), nullptr);
  EXPECT_EQ(library->Symbol(kModuleExitSymbol), nullptr);
  EXPECT_EQ(library->Symbol("clap_entry"), nullptr);

  const auto clap = Open(KV_CLAP_PATH);
  ASSERT_NE(clap, nullptr);
  EXPECT_NE(clap->Symbol("clap_entry"), nullptr);
  EXPECT_EQ(clap->Symbol(kGetPluginFactorySymbol), nullptr);
}

TEST(WindowsModule, InterfaceIdsInComOrderAndRefusalsAsHresults) {
  const auto library = Open(kvhost::Vst3BinaryPath(KV_VST3_PATH));
  ASSERT_NE(library, nullptr);
  auto initDll = reinterpret_cast<InitDllFunction>(library->Symbol(kInitDllSymbol));
  auto exitDll = reinterpret_cast<ExitDllFunction>(library->Symbol(kExitDllSymbol));
  auto getFactory = reinterpret_cast<GetPluginFactoryFunction>(library->Symbol(kGetPluginFactorySymbol));
  ASSERT_TRUE(initDll && exitDll && getFactory);
  ASSERT_TRUE(initDll());
  IPluginFactory* factory = getFactory();
  ASSERT_NE(factory, nullptr);
  ClassInfo info{};
  ASSERT_EQ(factory->GetClassInfo(0, &info), kResultOk);

  // The component in COM order, as Windows hosts ask for it.
  void* obj = nullptr;
  ASSERT_EQ(factory->CreateInstance(info.cid, IComponent::kIid.data(), &obj), kResultOk);
  auto* component = static_cast<IComponent*>(obj);
  void* processor = nullptr;
  EXPECT_EQ(component->QueryInterface(IAudioProcessor::kIid.data(), &processor), kResultOk);
  ASSERT_NE(processor, nullptr);
  static_cast<IAudioProcessor*>(processor)->Release();

  // The same ids in Linux's order are other interfaces here: refused with E_NOINTERFACE and a null pointer.
  const auto linuxProcessor = OtherOrder(IAudioProcessor::kIid);
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(static_cast<std::uint32_t>(component->QueryInterface(linuxProcessor.data(), &none)), 0x80004002u);
  EXPECT_EQ(none, nullptr);
  const auto linuxComponent = OtherOrder(IComponent::kIid);
  none = reinterpret_cast<void*>(1);
  EXPECT_NE(factory->CreateInstance(info.cid, linuxComponent.data(), &none), kResultOk);
  EXPECT_EQ(none, nullptr);
  // A bad argument is E_INVALIDARG, not Linux's 2.
  EXPECT_EQ(static_cast<std::uint32_t>(factory->GetClassInfo(1, &info)), 0x80070057u);

  EXPECT_EQ(component->Release(), 0u);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_TRUE(exitDll());
}

TEST(WindowsModule, ScannersReadTheSameIdentityAsOnLinux) {
  kvhost::MainLoop loop;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  std::string error;
  auto vst3 = kvhost::Module::Load(KV_VST3_PATH, loop, options, &error);
  ASSERT_TRUE(vst3) << error;
  EXPECT_EQ(vst3->Info().factoryVendor, "Tarvesk Audio");
  ASSERT_EQ(vst3->Info().classes.size(), 1u);
  // The class id's 16 bytes are the same in every build.
  EXPECT_EQ(vst3->Info().classes[0].id, "66726F4B615476728A3C51D26E09F417");
  EXPECT_EQ(vst3->Info().classes[0].name, "QV Korvelin Free");
  EXPECT_EQ(vst3->Info().classes[0].subCategories, "Fx|Analyzer");
  auto clap = kvhost::Module::Load(KV_CLAP_PATH, loop, options, &error);
  ASSERT_TRUE(clap) << error;
  ASSERT_EQ(clap->Info().classes.size(), 1u);
  EXPECT_EQ(clap->Info().classes[0].id, "com.tarvesk-audio.korvelin-free");
  EXPECT_EQ(clap->Info().classes[0].version, "1.3.0");
}

}  // namespace
}  // namespace integration
