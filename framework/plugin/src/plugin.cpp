/*
 * Base plug-in behaviour: it owns the parameter list, saves and restores it as consecutive 64-bit
 * floats through a ByteChunk, and keeps a refused state's bytes until any parameter or wrapper
 * value changes. The audio entry points record the connected channel counts, then call the
 * overridable block methods, whose defaults write silence (double) or report the block as not
 * handled (float). The editor comes from a stored factory; its size and scale are remembered
 * across close and reopen. An edit from the user interface goes to the edit listener as a begin,
 * set, end triple, then back to the editor.
 */
#include "fw/plugin.h"

#include <algorithm>
#include <cstring>

namespace fw {

Plugin::Plugin(const InstanceInfo& info, const PluginConfig& config) : config_(config), info_(info) {
  // A negative count reserves nothing rather than turning into a huge size_t.
  params_.reserve(static_cast<std::size_t>(config.nParams > 0 ? config.nParams : 0));
  rememberedEditor_ = {config.editorWidth, config.editorHeight, 1.0f};
}

Plugin::~Plugin() = default;

// Each Param is on the heap, so the returned reference stays valid when later calls grow the
// vector.
Param& Plugin::AddParam() {
  params_.push_back(std::make_unique<Param>());
  return *params_.back();
}

bool Plugin::SerializeState(ByteChunk& chunk) const { return SerializeParams(chunk); }

const std::vector<std::uint8_t>* Plugin::KeptStateToSave() {
  // The kept bytes are offered only while the change total equals the one recorded in
  // KeepRefusedState; any movement drops them for good.
  if (keptState_ && ValueChanges() != valueChangesWhenKept_) DropKeptState();
  return keptState_ ? &*keptState_ : nullptr;
}

// A sum of counters, so it is only ever compared for equality with an earlier sum.
std::uint64_t Plugin::ValueChanges() const noexcept {
  std::uint64_t changes = wrapperValueChanges_.load(std::memory_order_relaxed);
  for (const auto& param : params_) changes += param->Changes();
  return changes;
}

// startPos is clamped to [0, Size]: with Size 10, a startPos of 12 keeps an empty vector, which
// still counts as kept.
void Plugin::KeepRefusedState(const ByteChunk& chunk, int startPos) {
  // Copied whole before anything kept is replaced, so that running out of memory keeps what was kept.
  std::vector<std::uint8_t> bytes(chunk.Bytes().begin() + std::clamp(startPos, 0, chunk.Size()), chunk.Bytes().end());
  keptState_ = std::move(bytes);
  valueChangesWhenKept_ = ValueChanges();
}

void Plugin::DropKeptState() noexcept {
  keptState_.reset();
}

int Plugin::UnserializeState(const ByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }

// Only the 0 x 0 query is accepted.
bool Plugin::OnHostRequestingSupportedViewConfiguration(int width, int height) { return width == 0 && height == 0; }

void Plugin::ProcessBlock(const double* const*, double* const* outputs, int nFrames) noexcept {
  // Silence on every output channel that ProcessAudio just recorded as connected.
  for (int c = 0; c < outputsConnected_; ++c) std::memset(outputs[c], 0, sizeof(double) * static_cast<std::size_t>(nFrames));
}

bool Plugin::ProcessBlockFloat(const float* const*, float* const*, int) noexcept { return false; }

void Plugin::SetHost(std::string_view name) {
  hostName_.assign(name);
  hostId_ = LookUpHostId(name);
}

void Plugin::ProcessAudio(const double* const* inputs, int nInputs, double* const* outputs, int nOutputs,
                          int nFrames) noexcept {
  inputsConnected_ = nInputs;
  outputsConnected_ = nOutputs;
  // The counts are recorded even for an empty block; nFrames <= 0 never reaches memset as a size.
  if (nFrames <= 0) return;
  ProcessBlock(inputs, outputs, nFrames);
}

bool Plugin::ProcessAudioFloat(const float* const* inputs, int nInputs, float* const* outputs, int nOutputs,
                               int nFrames) noexcept {
  inputsConnected_ = nInputs;
  outputsConnected_ = nOutputs;
  // An empty block counts as handled.
  if (nFrames <= 0) return true;
  return ProcessBlockFloat(inputs, outputs, nFrames);
}

bool Plugin::SerializeParams(ByteChunk& chunk) const {
  // No count or header: the reader must expect exactly one value for each parameter, in order.
  for (const auto& param : params_) chunk.PutFloat64(param->Value());
  return true;
}

// Returns the position after the last value, or -1 when the chunk ends early; the values read
// before that point are applied either way.
int Plugin::UnserializeParams(const ByteChunk& chunk, int startPos) {
  std::vector<double> values;
  const int pos = ReadParams(chunk, startPos, values);
  ApplyParams(values);
  return pos;
}

int Plugin::ReadParams(const ByteChunk& chunk, int startPos, std::vector<double>& values) const {
  values.clear();
  int pos = startPos;
  for (std::size_t i = 0; i < params_.size(); ++i) {
    double value = 0.0;
    pos = chunk.GetFloat64(value, pos);
    if (pos < 0) return -1;
    values.push_back(value);
  }
  return pos;
}

void Plugin::ApplyParams(std::span<const double> values) noexcept {
  // Bounded by both sizes: parameters beyond the supplied values keep theirs, and extra values are
  // ignored.
  for (std::size_t i = 0; i < values.size() && i < params_.size(); ++i) params_[i]->Set(values[i]);
}

bool Plugin::SerializeEditorState(ByteChunk& chunk) const {
  EditorState state = rememberedEditor_;
  // A live editor's own size and scale win; the remembered ones are used while it is closed.
  if (editor_) state = {editor_->Width(), editor_->Height(), editor_->DrawScale()};
  chunk.PutInt32(state.width);
  chunk.PutInt32(state.height);
  chunk.PutFloat32(state.scale);
  return true;
}

// The state is assigned only when all three reads succeed, so on -1 it is untouched.
int Plugin::ReadEditorState(const ByteChunk& chunk, int startPos, EditorState& state) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  float scale = 0.0f;
  int pos = chunk.GetInt32(width, startPos);
  if (pos >= 0) pos = chunk.GetInt32(height, pos);
  if (pos >= 0) pos = chunk.GetFloat32(scale, pos);
  if (pos < 0) return -1;
  state = {width, height, scale};
  return pos;
}

void Plugin::SetEditorFunctions(MakeEditorFunc make, LayoutEditorFunc layout) {
  makeEditor_ = std::move(make);
  layoutEditor_ = std::move(layout);
}

EditorView* Plugin::OpenEditor() {
  // A second open returns the same editor without calling the factory.
  if (editor_) return editor_.get();
  if (!makeEditor_) return nullptr;
  editor_ = makeEditor_();
  if (!editor_) return nullptr;
  // Applies the remembered scale to the editor's own size.
  editor_->Resize(editor_->Width(), editor_->Height(), rememberedEditor_.scale, false);
  if (layoutEditor_) layoutEditor_(*editor_);
  SendParamValuesToEditor();
  return editor_.get();
}

void Plugin::CloseEditor() {
  if (!editor_) return;
  // Remembered before destruction, so the next OpenEditor and SerializeEditorState while closed
  // reuse it.
  rememberedEditor_ = {editor_->Width(), editor_->Height(), editor_->DrawScale()};
  editor_.reset();
}

void Plugin::SetParameterFromUI(int paramIdx, double normalized) {
  Param* param = GetParam(paramIdx);
  // An index for which GetParam finds nothing is ignored.
  if (param == nullptr) return;
  param->SetNormalized(normalized);
  if (editListener_ != nullptr) {
    editListener_->BeginEdit(paramIdx);
    // The listener receives the normalized value as the parameter now holds it, not the raw
    // argument.
    editListener_->SetValue(paramIdx, param->GetNormalized());
    editListener_->EndEdit(paramIdx);
  }
  SendParamValueToEditor(paramIdx);
}

void Plugin::SendParamValueToEditor(int paramIdx) {
  const Param* param = GetParam(paramIdx);
  if (editor_ != nullptr && param != nullptr) editor_->SetControlValueFromParameter(paramIdx, param->GetNormalized());
}

void Plugin::SendParamValuesToEditor() {
  for (int i = 0; i < NParams(); ++i) SendParamValueToEditor(i);
}

}  // namespace fw
