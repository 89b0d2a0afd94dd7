/*
 * Runs the plug-in's idle tick. Every call applies a pending editor scale and keeps the editor at
 * its compact or full size. At most every tenth of a second it advances the timer, extends the
 * work log, and then tells the host and the display. Only the instance the registry reports as
 * oldest counts time; any other instance closes its open span and shows the other-instance status.
 * The timer and project are read under projectMutex, and the host and display are told only after
 * that lock is released.
 */
#include <algorithm>

#include "korvelin/instance_registry.h"
#include "korvelin/korvelin.h"
#include "platform/services.h"

namespace korvelin {

namespace {
constexpr double kFullStepPeriod = 0.1;  // seconds between full steps; the cheap part runs every tick
constexpr int kCompactWidth = 330, kCompactHeight = 96;
constexpr int kFullWidth = 840, kFullHeight = 468;
}  // namespace

void Korvelin::OnIdle() {
  if (fw::EditorView* editor = GetEditor()) {
    int width = compact ? kCompactWidth : kFullWidth;
    int height = compact ? kCompactHeight : kFullHeight;
    if (pendingScale > 0.0f) {
      editor->Resize(width, height, pendingScale, true);
      pendingScale = 0.0f;
    }
    if (editor->Width() != width || editor->Height() != height) UpdatePageVisibility();
  }

  platform::Services& services = platform::Services::Current();
  double now = services.SteadySeconds();
  // lastTick moves only when a full step runs, so ticks 0.03 s and 0.07 s after one return here,
  // and the tick at 0.1 s goes on.
  if (now - lastTick < kFullStepPeriod) return;
  lastTick = now;

  bool counts = InstanceRegistry::Get().IsOldest(this);
  int statusCode = kStatusPaused;
  bool counting = false;
  bool spanClosed = false;
  {
    std::lock_guard<std::mutex> lock(projectMutex);
    TimerState& timer = project.timerState;
    const bool wasCounting = timer.counting;
    bool running = ParamValue(kParamTimerRunning) >= 0.5;
    // This acts only when the running parameter changes, so a pause closes the open span once;
    // runningSeen keeps the last value for the status below.
    if (running != timer.runningSeen) {
      if (!running && timer.counting) timer.CloseSpan(now);
      timer.runningSeen = running;
    }
    if (counts) {
      if (running && !timer.counting) {
        timer.counting = true;
        timer.countingSince = now;
      }
    } else if (timer.counting) {
      timer.CloseSpan(now);
    }
    double total = timer.TotalAt(now);
    double delta = total - timer.lastTotal;
    timer.lastTotal = total;
    // delta is the change in the timer's total since the last full step. Only the counting
    // instance adds it to the log and session, and sessionSeconds is held at zero or above even
    // when delta is negative.
    if (counts && delta != 0.0) {
      project.workLog.Extend(delta, services.WallSeconds(), project.personName);
      project.sessionSeconds = std::max(0.0, project.sessionSeconds + delta);
      NoteStateChange();
    }
    counting = timer.counting;
    spanClosed = wasCounting && !timer.counting;
    // The status is paused while the parameter is off, counting while this instance counts, and
    // the other-instance status otherwise.
    statusCode = !timer.runningSeen ? kStatusPaused : timer.counting ? kStatusCounting : kStatusOtherInstance;
  }

  PollProjectName(now);
  if (statusText != nullptr && now > statusExpiry) statusText = nullptr;
  InformHostOfChanges(now, counting, spanClosed);

  lastStatusCode = statusCode;
  lastCounts = counts;
  const std::uint8_t autoFlags[2] = {0, 0};
  RefreshDisplay(statusCode, counts, autoFlags);
}

void Korvelin::InformHostOfChanges(double now, bool counting, bool spanClosed) {
  // The host is told at once when a span has just closed. Otherwise it is told only when a change
  // is pending, and while counting no more often than every kStateMarkPeriod seconds.
  if (!spanClosed && (!stateChangePending || (counting && now - lastStateMark < kStateMarkPeriod))) return;
  stateChangePending = false;
  lastStateMark = now;
  InformHostOfStateChange();
}

}  // namespace korvelin
