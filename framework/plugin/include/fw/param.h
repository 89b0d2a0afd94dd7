#pragma once
// A host parameter: its definition (kind, name, range, step, texts) and its current plain value.
//
// Threads: the definition is written once, by the plug-in's constructor, and only read afterwards. The value is an
// atomic: [thread-safe] to read and to set from any thread, the audio thread included (no lock, no allocation).

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class ParamKind { kBool, kInt, kEnum, kDouble };
enum class ParamShape { kLinear };
enum class ParamUnit { kCustom };

// Flags, as bits.
constexpr int kParamFlagCannotAutomate = 1;

class Param {
 public:
  Param() = default;
  Param(const Param&) = delete;
  Param& operator=(const Param&) = delete;

  void InitBool(const char* name, bool defaultValue, const char* label, int flags, const char* group,
                const char* offText, const char* onText);
  void InitEnum(const char* name, int defaultValue, std::initializer_list<const char*> valueNames, int flags,
                const char* group);
  void InitInt(const char* name, int defaultValue, int minValue, int maxValue, const char* label, int flags,
               const char* group);
  void InitDouble(const char* name, double defaultValue, double minValue, double maxValue, double step,
                  const char* label, int flags, const char* group, ParamShape shape = ParamShape::kLinear,
                  ParamUnit unit = ParamUnit::kCustom);

  ParamKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  const std::string& Label() const { return label_; }
  const std::string& Group() const { return group_; }
  int Flags() const { return flags_; }
  bool CanAutomate() const { return (flags_ & kParamFlagCannotAutomate) == 0; }
  double Min() const { return min_; }
  double Max() const { return max_; }
  double Step() const { return step_; }
  double Default() const { return default_; }
  // Discrete steps between min and max for hosts (0 = continuous).
  int StepCount() const;
  // The names of an enum's values, or of a bool's off and on.
  const std::vector<std::string>& ValueNames() const { return valueNames_; }

  // Current plain value. [thread-safe]
  double Value() const noexcept { return value_.load(std::memory_order_relaxed); }
  bool Bool() const noexcept { return Value() >= 0.5; }
  int Int() const noexcept { return static_cast<int>(Value()); }
  // Sets the plain value through the parameter's own rounding and range. A NaN changes nothing. [thread-safe]
  void Set(double value) noexcept;
  // How often Set has changed the value (a set to the value it has is no change). [thread-safe]
  std::uint64_t Changes() const noexcept { return changes_.load(std::memory_order_relaxed); }
  void SetToDefault() noexcept { Set(default_); }
  // Rounding and range without storing: whole numbers for bool, int and enum; every kind clamped to its range; a
  // zero without its sign.
  double Constrain(double value) const noexcept;

  double ToNormalized(double plain) const noexcept;
  double FromNormalized(double normalized) const noexcept;
  double GetNormalized() const noexcept { return ToNormalized(Value()); }
  void SetNormalized(double normalized) noexcept { Set(FromNormalized(normalized)); }

  // The text a host's generic view shows for a plain value, without the label.
  std::string DisplayText(double plain) const;
  // The plain value of a typed text: a value name (for bool and enum) or a number with "." as decimal point.
  std::optional<double> ValueOfText(std::string_view text) const;

 private:
  void InitCommon(ParamKind kind, const char* name, double defaultValue, double minValue, double maxValue,
                  double step, const char* label, int flags, const char* group);
  int DisplayDecimals() const;

  ParamKind kind_ = ParamKind::kDouble;
  std::string name_;
  std::string label_;
  std::string group_;
  int flags_ = 0;
  double min_ = 0.0;
  double max_ = 1.0;
  double step_ = 0.0;
  double default_ = 0.0;
  std::vector<std::string> valueNames_;
  std::atomic<double> value_{0.0};
  std::atomic<std::uint64_t> changes_{0};
};

}  // namespace fw
