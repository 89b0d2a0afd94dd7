#pragma once
// The tables of C-ABI trampolines the CLAP wrapper hands to hosts: the plug-in record and its extensions. Each is
// defined in the *_abi.cpp file of its interface group; they only cast and forward to ClapWrapper.

#include "clap_abi/ext/audio_ports.h"
#include "clap_abi/ext/audio_ports_config.h"
#include "clap_abi/ext/gui.h"
#include "clap_abi/ext/latency.h"
#include "clap_abi/ext/params.h"
#include "clap_abi/ext/posix_fd_support.h"
#include "clap_abi/ext/state.h"
#include "clap_abi/ext/timer_support.h"
#include "clap_abi/plugin.h"

namespace fw {

// The record of one instance; `pluginData` points at its ClapWrapper.
clap_abi::Plugin MakeClapRecord(const clap_abi::PluginDescriptor* descriptor, void* pluginData);

extern const clap_abi::PluginAudioPorts kClapAudioPorts;
extern const clap_abi::PluginAudioPortsConfig kClapAudioPortsConfig;
extern const clap_abi::PluginParams kClapParams;
extern const clap_abi::PluginState kClapState;
extern const clap_abi::PluginLatency kClapLatency;
extern const clap_abi::PluginTimerSupport kClapTimerSupport;
extern const clap_abi::PluginGui kClapGui;
extern const clap_abi::PluginPosixFdSupport kClapPosixFdSupport;

}  // namespace fw
