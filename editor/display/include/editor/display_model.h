#pragma once
// The main display's record and the control that draws it. The plug-in's refresh fills the record about ten times a
// second; the drawing reads nothing else, so it takes no lock and never touches the plug-in object.
//
// [main-thread]: the model is written by the refresh and read by the drawing, both on the user-interface thread.

#include <string>

#include "fw/control.h"

namespace korvelin {

// The values of DisplayModel::status.
enum class DisplayStatus : int {
  Tracking = 0,       // this instance counts
  Waiting = 1,        // running, not counting
  Paused = 2,         // the timer is not running
  OtherInstance = 3,  // another instance of the process counts
};

// The product's version as the display shows it.
inline constexpr const char* kDisplayVersionText = "v1.3.0";

// What a display drawn before the first refresh shows is given by these initial values; the editor's layout refreshes
// the model before the first frame, so they are seen only without a plug-in.
struct DisplayModel {
  double totalSeconds = 0.0;        // project time
  double hourlyRate = 50.0;         // money per hour
  int currency = 0;                 // CurrencyKind 0..3
  int status = 1;                   // a DisplayStatus value (Waiting)
  bool countsContinuously = false;  // counting is by hand only, not automatic
  bool running = true;              // "Timer running" is on
  bool overlayOpen = false;         // the overlay pages are open
  int idleMinutes = 5;              // the idle pause in minutes
  bool earningsVisible = false;     // the money figures are shown
  std::string projectName;          // UTF-8; empty when the project has none
  bool nameFromDaw = true;          // the name follows the DAW's window title
  double todaySeconds = 0.0;        // seconds the person worked on today's local date
  double sessionSeconds = 0.0;      // seconds counted by this instance since creation, restore or reset
  double budgetSeconds = 0.0;       // the project total at which the budget is used up; <= 0: no budget
  double moneyBudget = 0.0;         // the money budget; 0 = none
  bool countdown = false;           // "Countdown mode" is on
  bool teamLinked = false;          // a team file is linked
  std::string versionText = kDisplayVersionText;  // shown at the bottom right, not translated
  bool compact = false;             // the editor shows the compact strip
  bool viewSwitchHover = false;     // the mouse is over the full / compact switch area
  bool nameEntryOpen = false;       // a text entry is open over the project name, which gives way to it (the
                                    // display sets it when it draws, from its editor)
};

// The main display (full panel or compact strip, by the model's compact flag). Tag 0, no group, covers the whole
// editor, ignores the mouse, no parameter.
class DisplayControl : public fw::Control {
 public:
  explicit DisplayControl(const fw::Rect& bounds);

  // The model drawn. A change made here directly is drawn when the control is next marked dirty as a whole.
  DisplayModel& Model() { return model_; }
  const DisplayModel& Model() const { return model_; }
  // Takes the refresh's model and asks for a redraw of the parts whose drawing changes with it; nothing when the
  // display looks the same.
  void SetModel(const DisplayModel& next);

  void Draw(vg::Context& vg) override;

 private:
  DisplayModel model_;
  int language_;  // the language setting the editor's texts were last drawn in
};

}  // namespace korvelin
