// The display refresh: the last step of every full idle step while the editor is open. It fills the display's model
// and does the editor's per-refresh housekeeping (RESET's time-out, the overlay's repaint). Only what looks
// different is drawn again.
#include "editor/controls.h"
#include "editor/display_model.h"
#include "editor/layout.h"
#include "editor/overlay_control.h"
#include "fw/graphics.h"
#include "korvelin/formatting.h"
#include "korvelin/korvelin.h"
#include "platform/services.h"

namespace korvelin {

namespace {

bool MouseIsOver(const fw::Graphics& ui, int tag) {
  const fw::Control* c = ui.GetControlWithTag(tag);
  return c != nullptr && c->GetMouseIsOver();
}

DisplayStatus StatusOf(int statusCode, bool counts) {
  if (!counts) return DisplayStatus::OtherInstance;
  switch (statusCode) {
    case kStatusCounting:
      return DisplayStatus::Tracking;
    case kStatusOtherInstance:
      return DisplayStatus::Waiting;
    default:
      return DisplayStatus::Paused;
  }
}

}  // namespace

bool Korvelin::EarningsShown() const {
  return static_cast<int>(ParamValue(kParamBudgetUnit)) == kBudgetMoney && ParamValue(kParamHourlyRate) > 0.0;
}

void Korvelin::RefreshDisplay(int statusCode, bool counts, const std::uint8_t autoFlags[2]) {
  auto* ui = dynamic_cast<fw::Graphics*>(GetEditor());
  if (ui == nullptr) return;

  if (auto* reset = dynamic_cast<ResetControl*>(ui->GetControlWithTag(kTagReset))) reset->CountRefresh();
  // The pages follow the plug-in's state at the refresh's pace, redrawing only what changed.
  if (overlayOpen) {
    if (auto* overlay = dynamic_cast<OverlayControl*>(ui->GetControlWithTag(kTagOverlay))) overlay->Refresh();
  }
  auto* display = dynamic_cast<DisplayControl*>(ui->GetControlWithTag(kTagDisplay));
  if (display == nullptr) return;

  DisplayModel m = display->Model();
  m.hourlyRate = ParamValue(kParamHourlyRate);
  m.currency = static_cast<int>(ParamValue(kParamCurrency));
  m.running = ParamValue(kParamTimerRunning) >= 0.5;
  m.countsContinuously = autoFlags == nullptr || (autoFlags[0] == 0 && autoFlags[1] == 0);
  m.idleMinutes = static_cast<int>(ParamValue(kParamIdlePause));
  m.overlayOpen = overlayOpen;
  m.versionText = kDisplayVersionText;
  m.compact = compact;
  m.viewSwitchHover = MouseIsOver(*ui, compact ? kTagFullSwitch : kTagCompactSwitch);
  m.nameFromDaw = ParamValue(kParamProjectNameFromDaw) >= 0.5 && !customName;
  m.countdown = ParamValue(kParamCountdownMode) >= 0.5;
  const bool moneyUnit = static_cast<int>(ParamValue(kParamBudgetUnit)) == kBudgetMoney;
  m.moneyBudget = moneyUnit ? ParamValue(kParamMoneyBudget) : 0.0;
  const bool earnings = EarningsShown();
  if (earnings != m.earningsVisible) {
    m.earningsVisible = earnings;
    UpdatePageVisibility();  // the project-name field lies over the panel that gives way
  }
  // The budget as the project total at which it is used up, so that "money left" turns negative exactly there.
  if (moneyUnit) {
    m.budgetSeconds = m.moneyBudget > 0.0 && m.hourlyRate > 0.0 ? m.moneyBudget / m.hourlyRate * 3600.0 : 0.0;
  } else {
    const double hours = ParamValue(kParamTimeBudget);
    m.budgetSeconds = hours > 0.0 ? hours * 3600.0 : 0.0;
  }

  const double wallNow = platform::Services::Current().WallSeconds();
  {
    std::lock_guard<std::mutex> lock(projectMutex);
    // The log keeps its sums: a refresh costs the same on a log of a million entries as on an empty one.
    m.totalSeconds = project.carriedSeconds + project.workLog.LiveSeconds();
    m.projectName = project.projectName;
    m.todaySeconds = SecondsForPersonOnDate(project.workLog, FormatLocalDate(wallNow), project.personName);
    m.sessionSeconds = project.sessionSeconds;
    m.teamLinked = !project.teamFilePath.empty();
  }

  m.status = static_cast<int>(StatusOf(statusCode, counts));
  display->SetModel(m);  // redraws the parts that look different now, and nothing when none does
}

}  // namespace korvelin
