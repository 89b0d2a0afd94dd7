/*
 * Param keeps a parameter's kind, range, step, names and an atomic current value. Every value that
 * comes in passes through Constrain, whether it is a default, a Set call, a normalized host value
 * or typed text. Constrain turns NaN into the default, rounds non-double kinds half away from
 * zero, clamps to [min, max] and turns a negative zero into 0. Normalized values map linearly onto
 * the range. Display text is a value name for bool and enum kinds, else a fixed-point number whose
 * decimals follow the step.
 */
#include "fw/param.h"

#include <algorithm>
#include <cmath>

#include "fw/number_text.h"

namespace fw {

void Param::InitCommon(ParamKind kind, const char* name, double defaultValue, double minValue, double maxValue,
                       double step, const char* label, int flags, const char* group) {
  kind_ = kind;
  name_ = name != nullptr ? name : "";
  label_ = label != nullptr ? label : "";
  group_ = group != nullptr ? group : "";
  flags_ = flags;
  min_ = minValue;
  max_ = maxValue;
  step_ = step;
  valueNames_.clear();
  // Range and kind are assigned first because Constrain reads them; a NaN default keeps the
  // earlier default_.
  default_ = Constrain(defaultValue);
  value_.store(default_, std::memory_order_relaxed);
}

void Param::InitBool(const char* name, bool defaultValue, const char* label, int flags, const char* group,
                     const char* offText, const char* onText) {
  InitCommon(ParamKind::kBool, name, defaultValue ? 1.0 : 0.0, 0.0, 1.0, 1.0, label, flags, group);
  valueNames_ = {offText != nullptr ? offText : "", onText != nullptr ? onText : ""};
}

void Param::InitEnum(const char* name, int defaultValue, std::initializer_list<const char*> valueNames, int flags,
                     const char* group) {
  // An enum spans 0 to n-1; an empty list gives the range 0 to 0.
  double last = valueNames.size() > 0 ? static_cast<double>(valueNames.size() - 1) : 0.0;
  InitCommon(ParamKind::kEnum, name, defaultValue, 0.0, last, 1.0, "", flags, group);
  for (const char* text : valueNames) valueNames_.emplace_back(text != nullptr ? text : "");
}

void Param::InitInt(const char* name, int defaultValue, int minValue, int maxValue, const char* label, int flags,
                    const char* group) {
  InitCommon(ParamKind::kInt, name, defaultValue, minValue, maxValue, 1.0, label, flags, group);
}

void Param::InitDouble(const char* name, double defaultValue, double minValue, double maxValue, double step,
                       const char* label, int flags, const char* group, ParamShape, ParamUnit) {
  InitCommon(ParamKind::kDouble, name, defaultValue, minValue, maxValue, step, label, flags, group);
}

int Param::StepCount() const {
  if (kind_ == ParamKind::kDouble) return 0;
  return static_cast<int>(max_ - min_);
}

double Param::Constrain(double value) const noexcept {
  if (std::isnan(value)) return default_;
  if (kind_ != ParamKind::kDouble) value = RoundHalfAway(value);
  value = std::clamp(value, min_, max_);
  // A zero keeps no sign: a host's -0.0 is stored, saved and shown as the 0 it means, never as "-0".
  return value == 0.0 ? 0.0 : value;
}

void Param::Set(double value) noexcept {
  if (std::isnan(value)) return;
  const double constrained = Constrain(value);
  // The change counter moves only when the stored value differs, so setting the same value twice
  // counts once.
  if (value_.exchange(constrained, std::memory_order_relaxed) != constrained) {
    changes_.fetch_add(1, std::memory_order_relaxed);
  }
}

double Param::ToNormalized(double plain) const noexcept {
  if (max_ <= min_) return 0.0;
  return std::clamp((Constrain(plain) - min_) / (max_ - min_), 0.0, 1.0);
}

double Param::FromNormalized(double normalized) const noexcept {
  if (std::isnan(normalized)) return Value();
  // With a range of -10 to 10, 0.75 maps to -10 + 0.75 * 20 = 5.
  return Constrain(min_ + std::clamp(normalized, 0.0, 1.0) * (max_ - min_));
}

int Param::DisplayDecimals() const {
  if (kind_ != ParamKind::kDouble || step_ <= 0.0 || step_ >= 1.0) return 0;
  // Step 0.01 gives -log10 = 2, so 2 decimals; step 0.25 gives ceil(0.602) = 1. Steps of 1 or
  // more, and non-double kinds, show no decimals.
  return std::min(6, static_cast<int>(std::ceil(-std::log10(step_))));
}

std::string Param::DisplayText(double plain) const {
  double value = Constrain(plain);
  if (kind_ == ParamKind::kBool || kind_ == ParamKind::kEnum) {
    auto index = static_cast<std::size_t>(value - min_);
    if (index < valueNames_.size()) return valueNames_[index];
  }
  return FormatFixed(value, DisplayDecimals());
}

std::optional<double> Param::ValueOfText(std::string_view text) const {
  for (std::size_t i = 0; i < valueNames_.size(); ++i) {
    if (text == valueNames_[i]) return Constrain(min_ + static_cast<double>(i));
  }
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  char c = text[first];
  // Text must start like a number, so "abc", which ParseLeadingDouble would read as 0, is refused;
  // "-inf" passes here and is then refused as not finite.
  bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  if (!numeric) return std::nullopt;
  double value = ParseLeadingDouble(text);
  if (!std::isfinite(value)) return std::nullopt;
  return Constrain(value);
}

}  // namespace fw
