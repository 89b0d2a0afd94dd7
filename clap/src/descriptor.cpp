/*
 * Builds the plugin descriptor on the first AcquireDescriptor call, counts each later call, and
 * frees it when ReleaseDescriptor brings the count back to zero. CurrentDescriptor reads the
 * pointer atomically without the mutex, so it returns null before the first acquire and after the
 * last release.
 */
#include "descriptor.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace korvelin {

namespace {

constexpr const char* kPluginId = "com.tarvesk-audio.korvelin-free";
constexpr const char* kWebAddress = "https://www.tarvesk-audio.com";
constexpr const char* kFeatures[] = {clap_abi::kFeatureAudioEffect, clap_abi::kFeatureUtility,
                                     clap_abi::kFeatureAnalyzer, nullptr};

std::mutex& DescriptorMutex() {
  static std::mutex mutex;
  return mutex;
}
int initCount = 0;                                             // under DescriptorMutex()
std::atomic<clap_abi::PluginDescriptor*> descriptor{nullptr};  // owned; made and freed under DescriptorMutex()

}  // namespace

void AcquireDescriptor() {
  std::lock_guard<std::mutex> lock(DescriptorMutex());
  // Only the first acquire builds the descriptor. For example, acquire, acquire, release leaves
  // the count at 1 and the descriptor alive.
  if (initCount++ > 0) return;
  auto made = std::make_unique<clap_abi::PluginDescriptor>();
  made->clapVersion = clap_abi::kVersion;
  made->id = kPluginId;
  made->name = "QV Korvelin Free";
  made->vendor = "Tarvesk Audio";
  made->url = kWebAddress;
  made->manualUrl = kWebAddress;
  made->supportUrl = kWebAddress;
  made->version = "1.3.0";
  made->description = "Tracks your working time in the DAW (start and stop by hand)";
  made->features = kFeatures;
  descriptor.store(made.release());
}

void ReleaseDescriptor() {
  std::lock_guard<std::mutex> lock(DescriptorMutex());
  // A release with no acquire outstanding is ignored, so the count never goes below zero.
  if (initCount == 0) return;
  if (--initCount > 0) return;
  delete descriptor.exchange(nullptr);
}

const clap_abi::PluginDescriptor* CurrentDescriptor() {
  return descriptor.load();
}

}  // namespace korvelin
