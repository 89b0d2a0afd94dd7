// Includes every ABI header so that their layout checks run in every build.
#include <cstdint>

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

// Bytes above 0x7F cannot be narrowed straight into char elements inside braces where char is
// signed, so each value passes through unsigned char and keeps its bit pattern.
constexpr char B(unsigned v) {
  return static_cast<char>(static_cast<unsigned char>(v));
}

// The worked example of both byte orders, IComponent = E831FF31 F2D54301 928EBBEE 25697802: on Linux the words'
// digits in memory, left to right; on Windows the COM GUID image.
constexpr vst3_abi::Uid kComponentIidLinux = {B(0xE8), B(0x31), B(0xFF), B(0x31), B(0xF2), B(0xD5), B(0x43), B(0x01),
                                              B(0x92), B(0x8E), B(0xBB), B(0xEE), B(0x25), B(0x69), B(0x78), B(0x02)};
// The same id in COM order: the first word's four bytes are reversed (E8 31 FF 31 becomes 31 FF 31
// E8), each 16-bit half of the second word is swapped (F2 D5 to D5 F2, 43 01 to 01 43), and the
// last eight bytes stay as written.
constexpr vst3_abi::Uid kComponentIidCom = {B(0x31), B(0xFF), B(0x31), B(0xE8), B(0xD5), B(0xF2), B(0x01), B(0x43),
                                            B(0x92), B(0x8E), B(0xBB), B(0xEE), B(0x25), B(0x69), B(0x78), B(0x02)};
// MakeUid in the Linux order must lay the four words out exactly as their digits read.
static_assert(vst3_abi::MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802, vst3_abi::UidOrder::kLinux) ==
              kComponentIidLinux);
// The same four words in COM order must give the swapped image above, so both byte orders are
// checked in every build.
static_assert(vst3_abi::MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802, vst3_abi::UidOrder::kCom) ==
              kComponentIidCom);
// FUnknown is the COM IUnknown: 00000000-0000-0000-C000-000000000046 in either order.
static_assert(vst3_abi::FUnknown::kIid == vst3_abi::Uid{0, 0, 0, 0, 0, 0, 0, 0, B(0xC0), 0, 0, 0, 0, 0, 0, B(0x46)});

#ifdef _WIN32
// On Windows the interface id has to match the COM image.
static_assert(vst3_abi::IComponent::kIid == kComponentIidCom);
// The COM HRESULTs of the result codes.
static_assert(static_cast<std::uint32_t>(vst3_abi::kNoInterface) == 0x80004002u);
// Success and true share the value 0, so a kResultTrue test cannot tell them apart, and false is 1
// in both branches.
static_assert(vst3_abi::kResultOk == 0 && vst3_abi::kResultTrue == 0 && vst3_abi::kResultFalse == 1);
static_assert(static_cast<std::uint32_t>(vst3_abi::kInvalidArgument) == 0x80070057u);
static_assert(static_cast<std::uint32_t>(vst3_abi::kNotImplemented) == 0x80004001u);
static_assert(static_cast<std::uint32_t>(vst3_abi::kInternalError) == 0x80004005u);
static_assert(static_cast<std::uint32_t>(vst3_abi::kNotInitialized) == 0x8000FFFFu);
static_assert(static_cast<std::uint32_t>(vst3_abi::kOutOfMemory) == 0x8007000Eu);
#else
// Elsewhere the interface id has to match the plain digit order.
static_assert(vst3_abi::IComponent::kIid == kComponentIidLinux);
// Off Windows the result codes are small integers, kNoInterface is -1 and the errors run from 2 to
// 6, so no code may be compared against an HRESULT there.
static_assert(vst3_abi::kNoInterface == -1 && vst3_abi::kResultOk == 0 && vst3_abi::kResultTrue == 0 &&
              vst3_abi::kResultFalse == 1 && vst3_abi::kInvalidArgument == 2 && vst3_abi::kNotImplemented == 3 &&
              vst3_abi::kInternalError == 4 && vst3_abi::kNotInitialized == 5 && vst3_abi::kOutOfMemory == 6);
#endif
// IsCompatible must accept 1.1.1 and refuse 0.9.0, and since this runs at compile time, changing
// that rule breaks the build.
static_assert(clap_abi::IsCompatible(clap_abi::Version{1, 1, 1}) &&
              !clap_abi::IsCompatible(clap_abi::Version{0, 9, 0}));

}  // namespace
