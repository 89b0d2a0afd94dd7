#pragma once
// The twelve host parameters by index. The editor binds controls and the state stores values by these indices.

namespace korvelin {

enum ParamIndex : int {
  kParamTimerRunning = 0,
  kParamCountOnTransport,
  kParamCountOnAudio,
  kParamHourlyRate,
  kParamCurrency,
  kParamIdlePause,
  kParamProjectNameFromDaw,
  kParamTimeBudget,
  kParamDateFormat,
  kParamCountdownMode,
  kParamBudgetUnit,
  kParamMoneyBudget,
  kNumParams
};

enum DateFormatKind : int { kDateDmy = 0, kDateYmd = 1, kDateMdy = 2 };
enum BudgetUnitKind : int { kBudgetTime = 0, kBudgetMoney = 1 };

}  // namespace korvelin
