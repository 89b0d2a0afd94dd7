// Includes every ABI header so that their layout checks run in every build.
#include "clap_abi/audio_buffer.h"
#include "clap_abi/entry.h"
#include "clap_abi/events.h"
#include "clap_abi/ext/audio_ports.h"
#include "clap_abi/ext/audio_ports_config.h"
#include "clap_abi/ext/gui.h"
#include "clap_abi/ext/latency.h"
#include "clap_abi/ext/log.h"
#include "clap_abi/ext/params.h"
#include "clap_abi/ext/posix_fd_support.h"
#include "clap_abi/ext/state.h"
#include "clap_abi/ext/thread_check.h"
#include "clap_abi/ext/timer_support.h"
#include "clap_abi/host.h"
#include "clap_abi/id.h"
#include "clap_abi/plugin.h"
#include "clap_abi/plugin_factory.h"
#include "clap_abi/process.h"
#include "clap_abi/stream.h"
#include "clap_abi/string_sizes.h"
#include "clap_abi/version.h"
#include "vst3_abi/audio_processor.h"
#include "vst3_abi/bstream.h"
#include "vst3_abi/component.h"
#include "vst3_abi/component_handler.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_abi/event_list.h"
#include "vst3_abi/funknown.h"
#include "vst3_abi/host_application.h"
#include "vst3_abi/linux_run_loop.h"
#include "vst3_abi/message.h"
#include "vst3_abi/module_entry.h"
#include "vst3_abi/parameter_changes.h"
#include "vst3_abi/plug_view.h"
#include "vst3_abi/plugin_base.h"
#include "vst3_abi/plugin_factory.h"
#include "vst3_abi/process_context.h"
#include "vst3_abi/speaker_arrangement.h"
#include "vst3_abi/types.h"

namespace {

// The worked example of the Linux byte order: the words' digits in memory, left to right.
constexpr vst3_abi::Uid kExpectedComponentIid = {
    static_cast<char>(0xE8), 0x31, static_cast<char>(0xFF), 0x31, static_cast<char>(0xF2), static_cast<char>(0xD5),
    0x43, 0x01, static_cast<char>(0x92), static_cast<char>(0x8E), static_cast<char>(0xBB), static_cast<char>(0xEE),
    0x25, 0x69, 0x78, 0x02};
static_assert(vst3_abi::IComponent::kIid == kExpectedComponentIid);
static_assert(clap_abi::IsCompatible(clap_abi::Version{1, 1, 1}) && !clap_abi::IsCompatible(clap_abi::Version{0, 9, 0}));

}  // namespace
