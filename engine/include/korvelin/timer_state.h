#pragma once
// The counting state of one instance, in steady-clock seconds. Guarded by the plug-in's project mutex.

namespace korvelin {

struct TimerState {
  bool runningSeen = true;    // "Timer running" as the last full step saw it
  bool counting = false;      // a counting span is open
  double closedSeconds = 0.0;
  double countingSince = 0.0;
  double lastTotal = 0.0;     // the counted total at the last full step

  // closedSeconds, plus the open span up to now. Never decreases as now grows.
  double TotalAt(double now) const {
    double open = counting && now - countingSince > 0.0 ? now - countingSince : 0.0;
    return closedSeconds + open;
  }
  void CloseSpan(double now) {
    closedSeconds = TotalAt(now);
    counting = false;
  }
};

// What the idle step tells the display.
enum StatusCode : int {
  kStatusPaused = 0,         // "Timer running" is off
  kStatusOtherInstance = 1,  // on, but another instance counts
  kStatusCounting = 2,       // a span is open
};

}  // namespace korvelin
