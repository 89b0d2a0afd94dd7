// A plug-in for the tests only: its audio block commits one of the faults that a real-time thread must not, chosen by
// its one parameter, so that a test proves the audio-thread guard catches each of them through the same host, format
// wrapper and dlopen as the product's.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <thread>
#include <utility>
#include <vector>

#include "clap_abi/entry.h"
#include "clap_abi/plugin_factory.h"
#include "fault_list.h"
#include "fw/clap/clap_plugin.h"
#include "fw/plugin.h"

namespace fault_plugin {
namespace {

// Room reserved in each of the three pointer lists and the number of blocks set aside for the free
// fault. Kept records a pointer only while reserved room is left, so push_back never grows a
// vector inside the audio block. After 256 free faults, the free fault does nothing.
constexpr std::size_t kRoom = 256;  // faults per instance that allocate or free

// Keeps the compiler from proving an allocation unused and dropping it.
void Keep(void* p) { asm volatile("" : : "r"(p) : "memory"); }

// One parameter and a two-in, two-out layout, handed to the base class by the constructor.
fw::PluginConfig FaultConfig() {
  fw::PluginConfig c;
  c.nParams = 1;
  c.channelIO = "2-2";
  c.pluginName = "Real-time faults";
  c.productName = "Real-time faults";
  c.mfrName = "Tests";
  c.vendorVersion = 0x00010000;
  c.uniqueId = fw::FourCharCode("Flt!");
  c.mfrId = fw::FourCharCode("Test");
  return c;
}

// Everything the audio block needs is allocated in the constructor and released in the destructor,
// so a block does nothing forbidden beyond the one fault its parameter selects.
class FaultPlugin final : public fw::Plugin {
 public:
  explicit FaultPlugin(const fw::InstanceInfo& info) : fw::Plugin(info, FaultConfig()) {
    // The integer range 0 to kFaultCount - 1 maps each parameter value straight to a Fault
    // enumerator. kFaultCount itself can't be chosen.
    AddParam().InitInt("Fault", kNoFault, 0, kFaultCount - 1, "", 0, "");
    // Reserving here keeps the push_back in Kept from allocating later. toFree_ is filled with 256
    // blocks of 16 bytes for the free fault to release one by one.
    toFree_.reserve(kRoom);
    mallocked_.reserve(kRoom);
    newed_.reserve(kRoom);
    for (std::size_t i = 0; i < kRoom; ++i) toFree_.push_back(std::malloc(16));
  }
  // Each list is released with its matching call: malloc, calloc, realloc, aligned_alloc and
  // posix_memalign blocks with free, and nothrow new with operator delete. toFree_ holds only the
  // blocks the free fault has not yet popped.
  ~FaultPlugin() override {
    for (void* p : toFree_) std::free(p);
    for (void* p : mallocked_) std::free(p);
    for (void* p : newed_) ::operator delete(p);
  }

  // The fault comes first, then a pass-through of the channels that both sides have connected.
  void ProcessBlock(const double* const* inputs, double* const* outputs, int nFrames) noexcept override {
    Commit(static_cast<Fault>(GetParam(0)->Int()));
    for (int c = 0; c < NOutChansConnected() && c < NInChansConnected(); ++c) {
      // memcpy is skipped when a channel is processed in place, because copying a buffer onto
      // itself overlaps. Example: with 64 frames, 512 bytes are copied per channel.
      if (outputs[c] != inputs[c]) std::memcpy(outputs[c], inputs[c], sizeof(double) * static_cast<std::size_t>(nFrames));
    }
  }

 private:
  // What a fault allocates is freed with the plug-in, outside the audio block, so that each fault is only itself.
  void Kept(std::vector<void*>& list, void* p) noexcept {
    Keep(p);
    // A null result from a failed allocation is not recorded, and once size equals capacity
    // nothing more is recorded.
    if (p != nullptr && list.size() < list.capacity()) list.push_back(p);
  }

  void Commit(Fault fault) noexcept {
    switch (fault) {
      case kMalloc:
        Kept(mallocked_, std::malloc(64));
        break;
      case kCalloc:
        Kept(mallocked_, std::calloc(8, 8));
        break;
      case kRealloc:
        // A realloc of a null pointer acts as malloc(64).
        Kept(mallocked_, std::realloc(nullptr, 64));
        break;
      case kAlignedAlloc:
        Kept(mallocked_, std::aligned_alloc(64, 128));
        break;
      case kPosixMemalign: {
        void* p = nullptr;
        // Only on a zero result has posix_memalign set p, so only then is it recorded.
        if (posix_memalign(&p, 64, 128) == 0) Kept(mallocked_, p);
        break;
      }
      case kOperatorNew:
        // The nothrow form returns null instead of throwing, which this noexcept function needs.
        Kept(newed_, ::operator new(64, std::nothrow));
        break;
      case kFree:
        // Once all 256 set-aside blocks are freed, further free faults do nothing.
        if (!toFree_.empty()) {
          std::free(toFree_.back());
          toFree_.pop_back();
        }
        break;
      case kMutex: {
        // Locked and released at once as the guard leaves scope at the break. mutex_ is used
        // nowhere else.
        std::lock_guard<std::mutex> lock(mutex_);
        break;
      }
      case kMutexTryLock:
        if (mutex_.try_lock()) mutex_.unlock();
        break;
      case kSharedMutexShared: {
        std::shared_lock<std::shared_mutex> lock(sharedMutex_);
        break;
      }
      case kSharedMutexExclusive: {
        // A lock_guard on a shared_mutex takes the exclusive lock.
        std::lock_guard<std::shared_mutex> lock(sharedMutex_);
        break;
      }
      case kYield:
        std::this_thread::yield();
        break;
      case kSleep:
        std::this_thread::sleep_for(std::chrono::microseconds(1));
        break;
      // These two values are listed so the switch names every enumerator, and they commit nothing.
      case kNoFault:
      case kFaultCount:
        break;
    }
  }

  std::mutex mutex_;
  std::shared_mutex sharedMutex_;
  std::vector<void*> toFree_;
  std::vector<void*> mallocked_;
  std::vector<void*> newed_;
};

// ---- the module entry: one plug-in, one factory ---------------------------------------------------------------------

constexpr const char* kFeatures[] = {clap_abi::kFeatureAudioEffect, nullptr};

// A function-local static is built once by the lambda, so every call returns the same address.
// CreatePlugin compares against its id, and each instance points at it.
const clap_abi::PluginDescriptor& Descriptor() {
  static const clap_abi::PluginDescriptor descriptor = [] {
    clap_abi::PluginDescriptor d{};
    d.clapVersion = clap_abi::kVersion;
    d.id = "test.real-time-faults";
    d.name = "Real-time faults";
    d.vendor = "Tests";
    d.url = "";
    d.manualUrl = "";
    d.supportUrl = "";
    d.version = "1.0.0";
    d.description = "Commits the fault its parameter names in every audio block";
    // A null-terminated array, as the descriptor's features list requires.
    d.features = kFeatures;
    return d;
  }();
  return descriptor;
}

std::unique_ptr<fw::Plugin> Create(const fw::InstanceInfo& info) { return std::make_unique<FaultPlugin>(info); }

// The factory offers exactly one plug-in, and any index but 0 yields null.
std::uint32_t Count(const clap_abi::PluginFactory*) { return 1; }
const clap_abi::PluginDescriptor* DescriptorAt(const clap_abi::PluginFactory*, std::uint32_t index) {
  return index == 0 ? &Descriptor() : nullptr;
}
const clap_abi::Plugin* CreatePlugin(const clap_abi::PluginFactory*, const clap_abi::Host* host, const char* id) {
  // Only an exact, case-sensitive match of the descriptor's id makes an instance. A null id makes
  // none.
  if (id == nullptr || std::strcmp(id, Descriptor().id) != 0) return nullptr;
  return fw::CreateClapPlugin(&Descriptor(), host, Create);
}
// Function pointers in the table's order: count, descriptor, create.
const clap_abi::PluginFactory kFactory{Count, DescriptorAt, CreatePlugin};

// Init accepts any path and sets nothing up, so Deinit has nothing to undo.
bool Init(const char*) { return true; }
void Deinit() {}
// Only the plug-in factory id is answered. Every other id, and null, yields null.
const void* Factory(const char* id) {
  return id != nullptr && std::strcmp(id, clap_abi::kPluginFactoryId) == 0 ? &kFactory : nullptr;
}

}  // namespace
}  // namespace fault_plugin

// extern "C" keeps the symbol unmangled and the export macro makes it visible, so a host's dlsym
// finds "clap_entry". The definition follows.
extern "C" CLAP_ABI_EXPORT const clap_abi::PluginEntry clap_entry;
const clap_abi::PluginEntry clap_entry{clap_abi::kVersion, fault_plugin::Init, fault_plugin::Deinit,
                                       fault_plugin::Factory};
