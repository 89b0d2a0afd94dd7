// The CLAP wrapper's parameters: the plug-in's own, by index as id, with plain values.
#include <cstring>
#include <string>

#include "clap_wrapper.h"
#include "fw/formats/utf_text.h"

namespace fw {

using namespace clap_abi;

std::uint32_t ClapWrapper::ParamCount() const {
  return static_cast<std::uint32_t>(plugin_->NParams());
}

bool ClapWrapper::ParamInfo(std::uint32_t index, clap_abi::ParamInfo& info) const {
  if (index >= ParamCount()) return false;
  const Param& param = *plugin_->GetParam(static_cast<int>(index));
  std::memset(&info, 0, sizeof info);
  info.id = index;
  std::uint32_t flags = 0;
  if (param.Kind() != ParamKind::kDouble) flags |= kParamIsStepped;
  // Bools and enums are lists of named values; every value has its text.
  if (param.Kind() == ParamKind::kBool || param.Kind() == ParamKind::kEnum) flags |= kParamIsEnum;
  // Every parameter is marked automatable, whatever its own flag says, as in VST3: hosts such as qtractor list only
  // automatable parameters, and a parameter they do not list cannot be set at all.
  flags |= kParamIsAutomatable;
  info.flags = flags;
  info.cookie = nullptr;
  CopyUtf8(param.Name(), info.name, sizeof info.name);
  CopyUtf8(param.Group(), info.module, sizeof info.module);
  info.minValue = param.Min();
  info.maxValue = param.Max();
  info.defaultValue = param.Default();
  return true;
}

bool ClapWrapper::ParamValue(Id id, double& value) const {
  const Param* param = plugin_->GetParam(static_cast<int>(std::min<Id>(id, INT32_MAX)));
  if (param == nullptr) return false;
  value = param->Value();
  return true;
}

bool ClapWrapper::ValueToText(Id id, double value, char* out, std::uint32_t capacity) const {
  const Param* param = plugin_->GetParam(static_cast<int>(std::min<Id>(id, INT32_MAX)));
  if (param == nullptr || out == nullptr || capacity == 0) return false;
  // CLAP has no unit field: the unit follows the value, as hosts show it.
  std::string text = param->DisplayText(value);
  if (!param->Label().empty()) text += " " + param->Label();
  CopyUtf8(text, out, capacity);
  return true;
}

bool ClapWrapper::TextToValue(Id id, const char* text, double& value) const {
  const Param* param = plugin_->GetParam(static_cast<int>(std::min<Id>(id, INT32_MAX)));
  if (param == nullptr || text == nullptr) return false;
  const std::optional<double> plain = param->ValueOfText(text);
  if (!plain) return false;
  value = *plain;
  return true;
}

void ClapWrapper::ApplyEvents(const InputEvents* events) noexcept {
  if (events == nullptr || events->size == nullptr || events->get == nullptr) return;
  const std::uint32_t count = events->size(events);
  for (std::uint32_t i = 0; i < count; ++i) {
    const EventHeader* header = events->get(events, i);
    if (header == nullptr || header->spaceId != kCoreEventSpaceId || header->type != kEventParamValue ||
        header->size < sizeof(EventParamValue)) {
      continue;
    }
    const auto* event = reinterpret_cast<const EventParamValue*>(header);
    if (Param* param = plugin_->GetParam(static_cast<int>(std::min<Id>(event->paramId, INT32_MAX)))) {
      const double before = param->Value();
      param->Set(event->value);
      // Hosts resend automated values every block: only a real change is worth the editor's time.
      if (param->Value() != before) editorBehind_.store(true, std::memory_order_relaxed);
    }
  }
}

void ClapWrapper::Flush(const InputEvents* in, const OutputEvents* out) noexcept {
  ApplyEvents(in);
  SendEdits(out);
}

void ClapWrapper::SendEdits(const OutputEvents* out) noexcept {
  if (out == nullptr || out->tryPush == nullptr) return;
  ParamEdit edit;
  while (edits_.Pop(edit)) {
    const Id id = static_cast<Id>(edit.paramIdx);
    if (edit.kind == ParamEdit::Kind::kValue) {
      EventParamValue event{};
      event.header = {sizeof event, 0, kCoreEventSpaceId, kEventParamValue, 0};
      event.paramId = id;
      event.cookie = nullptr;
      event.noteId = -1;
      event.portIndex = -1;
      event.channel = -1;
      event.key = -1;
      event.value = edit.value;
      out->tryPush(out, &event.header);
    } else {
      EventParamGesture event{};
      const auto type = edit.kind == ParamEdit::Kind::kBegin ? kEventParamGestureBegin : kEventParamGestureEnd;
      event.header = {sizeof event, 0, kCoreEventSpaceId, type, 0};
      event.paramId = id;
      out->tryPush(out, &event.header);
    }
  }
}

void ClapWrapper::BeginEdit(int paramIdx) {
  edits_.BeginEdit(paramIdx);
}

// Values go to the host as plain values.
void ClapWrapper::SetValue(int paramIdx, double normalized) {
  const Param* param = plugin_->GetParam(paramIdx);
  if (param != nullptr) edits_.SetValue(paramIdx, param->FromNormalized(normalized));
}

void ClapWrapper::EndEdit(int paramIdx) {
  edits_.EndEdit(paramIdx);
  // A processing host collects the edit in its next block; any other is asked for a flush.
  if (processing_.load(std::memory_order_relaxed)) return;
  if (const auto* params = HostExtension<HostParams>(kExtParams); params != nullptr && params->requestFlush != nullptr) {
    params->requestFlush(host_);
  }
}

void ClapWrapper::FollowHostValues() {
  if (editorBehind_.exchange(false, std::memory_order_relaxed)) plugin_->SendParamValuesToEditor();
}

}  // namespace fw
