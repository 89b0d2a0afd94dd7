#pragma once
// The format-independent plug-in base. A product derives from it, defines its parameters in its constructor and
// overrides the hooks; the VST3 and CLAP wrappers own one object each and drive it through the entry points below.
//
// Threads:
//  - [audio-thread]  ProcessAudio / ProcessBlock only. They touch the parameter atomics and nothing else.
//  - [main-thread]   everything else (the "user-interface context"): construction, state, idle ticks, host
//                    identity, editor. The wrappers run these one at a time; the base takes no lock of its own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fw/byte_chunk.h"
#include "fw/config.h"
#include "fw/editor_view.h"
#include "fw/host_identity.h"
#include "fw/param.h"

namespace fw {

// What a wrapper knows of the instance it creates. Opaque to the product.
struct InstanceInfo {
  const void* formatDescriptor = nullptr;
  const void* formatHost = nullptr;
};

// The editor's state item of the chunk: design width and height, and scale.
struct EditorState {
  int width = 0;
  int height = 0;
  float scale = 1.0f;
};

// Hears of parameter changes made in the plug-in's own editor, so that a format wrapper can hand them to the host as
// one gesture: BeginEdit, the new value, EndEdit. The plug-in borrows it; the wrapper keeps it alive while it is set.
// [main-thread]
class ParamEditListener {
 public:
  virtual ~ParamEditListener() = default;
  virtual void BeginEdit(int paramIdx) = 0;
  virtual void SetValue(int paramIdx, double normalized) = 0;
  virtual void EndEdit(int paramIdx) = 0;
};

// Hears that the plug-in's own state changed outside its parameters (what SerializeState writes beyond them), so that
// a format wrapper can tell the host the project should be saved again. The plug-in borrows it; the wrapper keeps it
// alive while it is set. [main-thread]
class StateChangeListener {
 public:
  virtual ~StateChangeListener() = default;
  virtual void StateChanged() = 0;
};

class Plugin {
 public:
  using MakeEditorFunc = std::function<std::unique_ptr<EditorView>()>;
  using LayoutEditorFunc = std::function<void(EditorView&)>;

  Plugin(const InstanceInfo& info, const PluginConfig& config);
  virtual ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  const PluginConfig& Config() const { return config_; }
  const InstanceInfo& Info() const { return info_; }

  // --- parameters [thread-safe values; definitions are fixed after construction]
  int NParams() const { return static_cast<int>(params_.size()); }
  Param* GetParam(int index) { return IsParam(index) ? params_[static_cast<std::size_t>(index)].get() : nullptr; }
  const Param* GetParam(int index) const {
    return IsParam(index) ? params_[static_cast<std::size_t>(index)].get() : nullptr;
  }

  // --- hooks a product overrides
  // Appends the whole state. The default writes the parameter item.
  virtual bool SerializeState(ByteChunk& chunk) const;
  // Reads the state from startPos; the position after it, or -1 when refused. The default reads the parameter item.
  virtual int UnserializeState(const ByteChunk& chunk, int startPos);
  // Whether the editor can take a size the host offers.
  virtual bool OnHostRequestingSupportedViewConfiguration(int width, int height);
  // Every idle tick (20 ms), editor open or not.
  virtual void OnIdle() {}
  // [audio-thread] One block of audio; channel counts come from NInChansConnected / NOutChansConnected.
  virtual void ProcessBlock(const double* const* inputs, double* const* outputs, int nFrames) noexcept;
  // [audio-thread] The same block in 32-bit samples, so that a host's floats need no conversion to doubles and
  // back. Optional: false (the default) means the plug-in processes doubles only and the wrapper converts. Every
  // channel pointer is present; inputs and outputs may share memory.
  virtual bool ProcessBlockFloat(const float* const* inputs, float* const* outputs, int nFrames) noexcept;

  // --- entry points for the format wrappers
  void SetHost(std::string_view name);
  HostId GetHost() const { return hostId_; }
  const std::string& HostName() const { return hostName_; }
  void TickIdle() { OnIdle(); }
  // [audio-thread] Records the connections of this block and runs ProcessBlock.
  void ProcessAudio(const double* const* inputs, int nInputs, double* const* outputs, int nOutputs,
                    int nFrames) noexcept;
  // [audio-thread] Records the connections of this block and offers it to ProcessBlockFloat; false when the plug-in
  // takes no floats (the caller then converts and uses ProcessAudio).
  bool ProcessAudioFloat(const float* const* inputs, int nInputs, float* const* outputs, int nOutputs,
                         int nFrames) noexcept;
  int NInChansConnected() const noexcept { return inputsConnected_; }
  int NOutChansConnected() const noexcept { return outputsConnected_; }

  // --- the framework's own chunk items
  // Every parameter's plain value as float64, in index order.
  bool SerializeParams(ByteChunk& chunk) const;
  // Applies values in index order while 8 bytes remain; the position after the last parameter, or -1 when the
  // chunk ended before all of them (the values that were there are applied).
  int UnserializeParams(const ByteChunk& chunk, int startPos);
  // The same in two steps, so that a reader can prepare everything before it changes anything: the values the item
  // holds (at most NParams()) and the position UnserializeParams returns; then their application in index order.
  int ReadParams(const ByteChunk& chunk, int startPos, std::vector<double>& values) const;
  void ApplyParams(std::span<const double> values) noexcept;
  // int32 width, int32 height, float32 scale: of the open editor, else the remembered ones.
  bool SerializeEditorState(ByteChunk& chunk) const;
  // Reads the item without keeping it; -1 when it is cut short.
  static int ReadEditorState(const ByteChunk& chunk, int startPos, EditorState& state);
  // Keeps a size and scale for the editor's next opening.
  void RememberEditorState(const EditorState& state) noexcept { rememberedEditor_ = state; }
  const EditorState& RememberedEditorState() const { return rememberedEditor_; }

  // --- editor [main-thread]
  void SetEditorFunctions(MakeEditorFunc make, LayoutEditorFunc layout);
  // Creates the editor with the installed function, at the remembered scale, and lays it out.
  EditorView* OpenEditor();
  // Remembers its size and scale, then destroys it.
  void CloseEditor();
  EditorView* GetEditor() const { return editor_.get(); }

  // --- parameter changes made by the editor [main-thread]
  // Null (the default) when no wrapper listens.
  void SetParamEditListener(ParamEditListener* listener) { editListener_ = listener; }
  ParamEditListener* GetParamEditListener() const { return editListener_; }
  // A control of the editor changed a parameter: the value is set, the listener hears of it as one edit, and every
  // control bound to the parameter follows. An index that is no parameter changes nothing.
  void SetParameterFromUI(int paramIdx, double normalized);
  // The open editor's controls follow the parameter's current value (one, or all of them).
  void SendParamValueToEditor(int paramIdx);
  void SendParamValuesToEditor();

  // --- a refused state kept for saving [main-thread, unless marked]
  // A state the plug-in refuses but must not lose (one saved by a newer version of it) can be kept: the wrappers then
  // save its bytes exactly as they came, with nothing of their own added, in place of the plug-in's state. The bytes
  // are given up when the plug-in drops them (DropKeptState), and before a save once a value has changed since they
  // were kept: a parameter's, or one of the wrapper's own, whether the host, its automation or the editor set it.
  // The bytes to save in place of the plug-in's state; null while none are kept.
  const std::vector<std::uint8_t>* KeptStateToSave();
  // [thread-safe] Counts the changes of every parameter's value and of the wrapper's own values.
  std::uint64_t ValueChanges() const noexcept;
  // [thread-safe, the audio thread included] A value of the wrapper's own (the VST3 bypass) has changed.
  void NoteWrapperValueChange() noexcept { wrapperValueChanges_.fetch_add(1, std::memory_order_relaxed); }

  // --- state changes outside the parameters [main-thread]
  // Null (the default) when no wrapper listens.
  void SetStateChangeListener(StateChangeListener* listener) { stateListener_ = listener; }
  // The host hears that the state changed and the project should be saved again (the plug-in decides how often).
  void InformHostOfStateChange() {
    if (stateListener_ != nullptr) stateListener_->StateChanged();
  }

 protected:
  // Adds the next parameter; a product calls it once per index in its constructor.
  Param& AddParam();
  // Keeps the chunk's bytes from startPos to its end for the wrappers to save (see KeptStateToSave); they replace
  // any kept before. A refusing UnserializeState calls it, and the wrappers hand it the whole state they were given.
  void KeepRefusedState(const ByteChunk& chunk, int startPos);
  void DropKeptState() noexcept;

 private:
  bool IsParam(int index) const { return index >= 0 && static_cast<std::size_t>(index) < params_.size(); }

  PluginConfig config_;
  InstanceInfo info_;
  std::vector<std::unique_ptr<Param>> params_;
  std::string hostName_;
  HostId hostId_ = kHostUnknown;
  int inputsConnected_ = 0;
  int outputsConnected_ = 0;
  EditorState rememberedEditor_;
  MakeEditorFunc makeEditor_;
  LayoutEditorFunc layoutEditor_;
  std::unique_ptr<EditorView> editor_;
  ParamEditListener* editListener_ = nullptr;
  StateChangeListener* stateListener_ = nullptr;
  std::atomic<std::uint64_t> wrapperValueChanges_{0};
  std::optional<std::vector<std::uint8_t>> keptState_;
  std::uint64_t valueChangesWhenKept_ = 0;
};

}  // namespace fw
