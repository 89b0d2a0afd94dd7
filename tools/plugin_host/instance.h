// One plug-in instance driven the way a DAW drives it, the same calls for a CLAP and a VST3 plug-in.
//
// [main-thread] Every member runs on the thread that created the instance (the host's main thread), except
// Process, which is [audio-thread]: call it from one thread at a time, between Activate and Deactivate, never
// concurrently with another member (the host tool and the tests call it from whichever thread they choose).
// An instance must be destroyed before the Module that created it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "host_platform.h"
#include "host_types.h"

namespace kvhost {

class Instance {
 public:
  virtual ~Instance() = default;

  virtual const ClassInfo& Class() const = 0;
  // Wall time of creation: CLAP createPlugin + init; VST3 CreateInstance + Initialize (+ a separate controller,
  // its connection and the first controller sync).
  virtual double CreateMilliseconds() const = 0;
  // Wall time of the plug-in's own calls in the last Activate: CLAP activate; VST3 setupProcessing, setActive and
  // setProcessing. The host's own preparation (its buffers, the bus queries) is not in it.
  virtual double ActivateMilliseconds() const = 0;
  // True when one object is both component and controller (VST3); always true for CLAP.
  virtual bool IsSingleComponent() const = 0;

  virtual std::vector<BusInfo> Buses() = 0;
  virtual std::vector<ParamInfo> Params() = 0;
  // Finds a parameter by decimal id or by exact name.
  std::optional<ParamInfo> FindParam(std::string_view idOrName);

  // Sets a parameter the way a host's generic editor does: the host-side value now (VST3 controller, CLAP flush
  // while inactive), the processor at the next Process or Flush.
  virtual bool SetParam(std::uint32_t id, double value, ValueKind kind, std::string* error) = 0;
  // Delivers pending parameter changes without audio (CLAP params.flush, VST3 process with 0 samples).
  virtual bool Flush(std::string* error) = 0;

  virtual bool SupportsSampleSize(SampleSize size) = 0;
  // Sets the main buses to `layout`, prepares processing and activates. Fails when the plug-in refuses the layout
  // or the sample size.
  virtual bool Activate(double sampleRate, std::uint32_t maxFrames, Layout layout, SampleSize size,
                        std::string* error) = 0;
  virtual void Deactivate() = 0;
  virtual bool IsActive() const = 0;
  virtual std::uint32_t LatencySamples() = 0;

  // [audio-thread] One block: `inputs` / `outputs` hold the layout's main-bus channels, `frames` <= maxFrames.
  // Other buses get silence. False when the plug-in reports an error or the instance is not active in 32 / 64 bit.
  virtual bool Process(const float* const* inputs, float* const* outputs, std::uint32_t frames) = 0;
  virtual bool Process(const double* const* inputs, double* const* outputs, std::uint32_t frames) = 0;
  // [audio-thread] The main output's silence flags of the last Process, one bit per channel that the plug-in says it
  // left all zero (VST3). Process sets an input channel's flag when the channel is all zero, as DAWs do. CLAP has no
  // silence flags: always 0 there.
  virtual std::uint64_t LastOutputSilenceFlags() const { return 0; }

  // False when the plug-in keeps no state (a CLAP plug-in without "clap.state").
  virtual bool HasState() const = 0;
  virtual bool SaveState(StateBlob* state, std::string* error) = 0;
  // The plug-in's state (VST3: the component's) written into `sink`, where it stays: what a host holds right after a
  // save, before it does anything else with the bytes.
  virtual bool SaveStateInto(MemoryStream& sink, std::string* error) = 0;
  // Returns false, with the plug-in's refusal in `error`, when the plug-in rejects the state.
  virtual bool LoadState(const StateBlob& state, std::string* error) = 0;
  // Stream calls the plug-in made during the last LoadState.
  virtual std::uint64_t LastLoadReadCalls() const = 0;

  // --- editor: embedded in a window of the host (Linux: an X11 window, VST3 "X11EmbedWindowID", CLAP "x11";
  // Windows: an HWND, VST3 "HWND", CLAP "win32")
  // The size in pixels the plug-in asks its window to take; the host resizes the parent to it.
  using EditorResizeFunc = std::function<void(int width, int height)>;
  // Opens the editor as a child of the window `parent`; its pixel size goes to width / height. False, with the
  // reason, when the plug-in has no editor or refuses the window.
  virtual bool OpenEditor(NativeWindow parent, EditorResizeFunc resize, int* width, int* height,
                          std::string* error) = 0;
  // Closes an open editor (nothing happens when none is open).
  virtual void CloseEditor() = 0;
};

}  // namespace kvhost
