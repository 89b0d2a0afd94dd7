// The VST3 wrapper's parameters: the plug-in's own, by index as id, and the wrapper's bypass after them.
#include <cmath>
#include <cstring>

#include "fw/formats/ui_context.h"
#include "fw/formats/utf_text.h"
#include "vst3_plugin.h"

namespace fw {

using namespace vst3_abi;

namespace {
// Used for both the title and the short title of the bypass entry.
constexpr const char* kBypassName = "Bypass";
// Index 0 is shown for a normalized value below 0.5 and index 1 from 0.5 up; GetParamValueByString
// maps a matching text back to its index as the normalized value.
constexpr const char* kBypassTexts[2] = {"Off", "On"};
}  // namespace

// Ids from BypassId() upward give null, so callers test IsBypass on their own to tell the bypass
// from an unknown id.
const Param* Vst3Plugin::FindParam(ParamId id) const noexcept {
  return id < BypassId() ? plugin_->GetParam(static_cast<int>(id)) : nullptr;
}

Param* Vst3Plugin::FindParam(ParamId id) noexcept {
  return id < BypassId() ? plugin_->GetParam(static_cast<int>(id)) : nullptr;
}

// One entry per plug-in parameter plus one for the bypass: 3 parameters report 4.
std::int32_t Vst3Plugin::GetParameterCount() const {
  return plugin_->NParams() + 1;
}

TResult Vst3Plugin::GetParameterInfo(std::int32_t index, ParameterInfo& info) const {
  if (index < 0 || index >= GetParameterCount()) return kInvalidArgument;
  // Zeroing leaves every field that is not set below empty or zero, such as the bypass's units.
  std::memset(&info, 0, sizeof info);
  // The index doubles as the id, which is what FindParam and the edit calls below expect.
  info.id = static_cast<ParamId>(index);
  info.unitId = kRootUnitId;
  if (IsBypass(info.id)) {
    Utf8ToUtf16(kBypassName, info.title, std::size(info.title));
    Utf8ToUtf16(kBypassName, info.shortTitle, std::size(info.shortTitle));
    // One step makes the bypass a two-state switch: normalized 0 is off and 1 is on.
    info.stepCount = 1;
    info.defaultNormalizedValue = 0.0;
    // The format's convention for a bypass: automatable, and a list of its two texts.
    info.flags = kParamCanAutomate | kParamIsBypass | kParamIsList;
    return kResultOk;
  }
  // Only indices that are not the bypass reach this line.
  const Param& param = *plugin_->GetParam(index);
  Utf8ToUtf16(param.Name(), info.title, std::size(info.title));
  Utf8ToUtf16(param.Name(), info.shortTitle, std::size(info.shortTitle));
  Utf8ToUtf16(param.Label(), info.units, std::size(info.units));
  // A step count of 0 tells the host the parameter is continuous.
  info.stepCount = param.StepCount();
  info.defaultNormalizedValue = param.ToNormalized(param.Default());
  // Every parameter is marked automatable, whatever its own flag says: VST3 has no way to say "listed but not
  // automatable", and hosts such as Ardour list only automatable parameters in their generic views.
  std::int32_t flags = kParamCanAutomate;
  // Bool and enum parameters are offered as lists of their value names.
  if (param.Kind() == ParamKind::kBool || param.Kind() == ParamKind::kEnum) flags |= kParamIsList;
  info.flags = flags;
  return kResultOk;
}

TResult Vst3Plugin::GetParamStringByValue(ParamId id, ParamValue normalized, TChar* string128) const {
  // The host's buffer holds 128 TChars, and every conversion below stops at that size.
  if (string128 == nullptr) return kInvalidArgument;
  if (IsBypass(id)) {
    // For example, 0.3 shows "Off" and 0.5 shows "On".
    Utf8ToUtf16(kBypassTexts[normalized >= 0.5 ? 1 : 0], string128, 128);
    return kResultOk;
  }
  const Param* param = FindParam(id);
  if (param == nullptr) return kInvalidArgument;
  Utf8ToUtf16(param->DisplayText(param->FromNormalized(normalized)), string128, 128);
  return kResultOk;
}

TResult Vst3Plugin::GetParamValueByString(ParamId id, const TChar* text, ParamValue& normalized) const {
  if (text == nullptr) return kInvalidArgument;
  // At most 128 UTF-16 units of the host's text are read.
  const std::string utf8 = Utf16ToUtf8(text, 128);
  if (IsBypass(id)) {
    for (int i = 0; i < 2; ++i) {
      if (utf8 == kBypassTexts[i]) {
        // The match is exact, so "on" in lower case is refused with kResultFalse.
        normalized = i;
        return kResultOk;
      }
    }
    return kResultFalse;
  }
  const Param* param = FindParam(id);
  if (param == nullptr) return kInvalidArgument;
  const std::optional<double> plain = param->ValueOfText(utf8);
  // An unreadable text leaves `normalized` unchanged.
  if (!plain) return kResultFalse;
  normalized = param->ToNormalized(*plain);
  return kResultOk;
}

ParamValue Vst3Plugin::NormalizedParamToPlain(ParamId id, ParamValue normalized) const {
  if (const Param* param = FindParam(id)) return param->FromNormalized(normalized);
  // The bypass snaps to 0 or 1, and an unknown id passes through unchanged.
  return IsBypass(id) ? (normalized >= 0.5 ? 1.0 : 0.0) : normalized;
}

ParamValue Vst3Plugin::PlainParamToNormalized(ParamId id, ParamValue plain) const {
  if (const Param* param = FindParam(id)) return param->ToNormalized(plain);
  return IsBypass(id) ? (plain >= 0.5 ? 1.0 : 0.0) : plain;
}

ParamValue Vst3Plugin::GetParamNormalized(ParamId id) const noexcept {
  if (const Param* param = FindParam(id)) return param->GetNormalized();
  // The bypass is stored as 0.0 or 1.0, and an unknown id reads as 0.
  return IsBypass(id) ? bypass_.load(std::memory_order_relaxed) : 0.0;
}

TResult Vst3Plugin::StoreParamNormalized(ParamId id, ParamValue value) noexcept {
  // A NaN is refused before it reaches either store.
  if (std::isnan(value)) return kInvalidArgument;
  if (IsBypass(id)) {
    const double bypass = value >= 0.5 ? 1.0 : 0.0;
    // Only a real flip is counted, which keeps ValueChanges from giving up a kept state when the
    // host resends the same value.
    if (bypass_.exchange(bypass, std::memory_order_relaxed) != bypass) plugin_->NoteWrapperValueChange();
    return kResultOk;
  }
  Param* param = FindParam(id);
  if (param == nullptr) return kInvalidArgument;
  const double before = param->Value();
  // SetNormalized constrains the value, so a value that rounds to the present plain value counts
  // as no change.
  param->SetNormalized(value);
  // Hosts send every automated value in every block: only a real change is worth the editor's time.
  return param->Value() != before ? kResultTrue : kResultOk;
}

TResult Vst3Plugin::SetParamNormalized(ParamId id, ParamValue value) {
  const TResult result = StoreParamNormalized(id, value);
  // kResultTrue marks a changed value; every other result, including an unchanged kResultOk, goes
  // back to the host as it is.
  if (result != kResultTrue) return result;
  UiLock lock(UiMutex());
  // The editor is updated under the UI lock, and the host is then told kResultOk.
  plugin_->SendParamValueToEditor(static_cast<int>(id));
  return kResultOk;
}

TResult Vst3Plugin::SetComponentHandler(IComponentHandler* handler) {
  UiLock lock(UiMutex());
  // AddRef comes before Release, so handing over the handler already held keeps it alive.
  if (handler != nullptr) handler->AddRef();
  if (handler_ != nullptr) handler_->Release();
  handler_ = handler;
  return kResultOk;
}

// The editor's edits, as one gesture each; without a handler (validators) the value is only stored.
void Vst3Plugin::BeginEdit(int paramIdx) {
  if (handler_ != nullptr) handler_->BeginEdit(static_cast<ParamId>(paramIdx));
}

void Vst3Plugin::SetValue(int paramIdx, double normalized) {
  if (handler_ != nullptr) handler_->PerformEdit(static_cast<ParamId>(paramIdx), normalized);
}

void Vst3Plugin::EndEdit(int paramIdx) {
  if (handler_ != nullptr) handler_->EndEdit(static_cast<ParamId>(paramIdx));
}

void Vst3Plugin::StateChanged() {
  // Only a handler that also offers IComponentHandler2 hears that the project is dirty.
  if (IComponentHandler2* handler2 = Query<IComponentHandler2>(handler_)) {
    handler2->SetDirty(1);
    handler2->Release();
  }
}

}  // namespace fw
