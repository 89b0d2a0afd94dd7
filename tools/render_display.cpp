// Renders the main display (full panel and compact strip) in its main states and in every language to PNG at scale
// 1 and 2, through the editor base and its offscreen window, so that a person can check them.
// Usage: render_display OUTPUT-FOLDER   (writes <state>_1x.png and <state>_2x.png for each state)

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/display_model.h"
#include "fw/graphics.h"
#include "fw/offscreen_window.h"
#include "language/language_setting.h"
#include "resources/fonts.h"

namespace {

using korvelin::DisplayModel;
using korvelin::DisplayStatus;

// One rendered case: the file name stem, the language it is drawn in, and the changes it makes to
// the model that Refreshed returns.
struct State {
  std::string name;
  int language;
  std::function<void(DisplayModel&)> set;
};

// What the refresh gives a running, counting instance of this system.
DisplayModel Refreshed() {
  DisplayModel m;
  // 2 h 17 min 42 s, that is 7200 + 1020 + 42 = 8262 seconds, the running total every state keeps
  // unless it sets its own.
  m.totalSeconds = 2.0 * 3600 + 17 * 60 + 42;
  m.hourlyRate = 65.0;
  m.status = static_cast<int>(DisplayStatus::Tracking);
  m.countsContinuously = true;
  m.running = true;
  m.projectName = "Night Drive";
  m.todaySeconds = 5400;
  m.sessionSeconds = 1835;
  m.versionText = "v1.3.0";
  return m;
}

// Each state is a change to Refreshed, applied in main after its language is stored; the vector
// order is the render order, and each name becomes a file name, so a duplicate name would
// overwrite the earlier PNGs.
std::vector<State> States() {
  std::vector<State> s;
  // Replaces the whole refreshed model with a default-constructed one, so this is the only state
  // that does not build on Refreshed.
  s.push_back({"initial", korvelin::kLanguageEnglish, [](DisplayModel& m) { m = DisplayModel{}; }});
  s.push_back({"tracking", korvelin::kLanguageEnglish, [](DisplayModel&) {}});
  s.push_back({"paused", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.running = false;
                 m.status = static_cast<int>(DisplayStatus::Paused);
               }});
  s.push_back({"other_instance", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.status = static_cast<int>(DisplayStatus::OtherInstance);
                 m.teamLinked = true;
               }});
  s.push_back({"countdown", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.countdown = true;
                 m.budgetSeconds = 3600;
                 // 0.8 seconds left of a one-hour budget, just short of the boundary.
                 m.totalSeconds = 3599.2;
               }});
  s.push_back({"over_budget", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.countdown = true;
                 m.budgetSeconds = 3600;
                 // Ten seconds past the one-hour budget.
                 m.totalSeconds = 3610;
               }});
  s.push_back({"budget_left", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.budgetSeconds = 10 * 3600;
                 m.totalSeconds = 3 * 3600;
                 m.viewSwitchHover = true;
               }});
  s.push_back({"money_budget", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.earningsVisible = true;
                 m.moneyBudget = 500;
                 m.hourlyRate = 50;
                 // The time that the money budget buys at the hourly rate: 500 / 50 = 10 hours,
                 // 36000 seconds; the total of 7.6 hours (27360 seconds) leaves 2.4 hours.
                 m.budgetSeconds = 500.0 / 50.0 * 3600.0;
                 m.totalSeconds = 7.6 * 3600;
               }});
  // The same budget as money_budget, but earningsVisible stays as Refreshed leaves it and the
  // total stays 8262 seconds.
  s.push_back({"money_budget_hidden", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.moneyBudget = 500;
                 m.hourlyRate = 50;
                 m.budgetSeconds = 500.0 / 50.0 * 3600.0;
                 m.currency = 1;
               }});
  s.push_back({"earnings_large", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.earningsVisible = true;
                 m.hourlyRate = 950;
                 // 1234 hours at a rate of 950, a large earnings figure.
                 m.totalSeconds = 1234.0 * 3600;
                 m.currency = 3;
                 m.running = false;
                 m.status = static_cast<int>(DisplayStatus::Paused);
               }});
  s.push_back({"long_name_blanks", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.projectName = "The Very Long Album Opener Final Mix With Strings And Extra Brass Version 12";
               }});
  s.push_back({"long_name_two_rows", korvelin::kLanguageEnglish,
               [](DisplayModel& m) { m.projectName = "Summer Anthem Radio Edit"; }});
  s.push_back({"long_name_no_blank", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.projectName = "SuperLongProjectNameWithoutAnyBlanksAtAll_v27_final";
               }});
  s.push_back({"empty_name", korvelin::kLanguageEnglish, [](DisplayModel& m) { m.projectName.clear(); }});
  s.push_back({"custom_name", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.nameFromDaw = false;
                 m.projectName = "Caf\xC3\xA9 Session";
               }});
  s.push_back({"overlay_open", korvelin::kLanguageEnglish, [](DisplayModel& m) { m.overlayOpen = true; }});
  // 360005 seconds, the first total with three hour digits.
  s.push_back({"hundred_hours", korvelin::kLanguageEnglish, [](DisplayModel& m) { m.totalSeconds = 100 * 3600 + 5; }});
  const char* codes[] = {"en", "de", "es", "fr", "it"};
  // Iterates the language values from English to Italian; codes[lang - 1] holds only while English
  // is 1 and the languages are consecutive up to Italian as the fifth, matching the five codes.
  for (int lang = korvelin::kLanguageEnglish; lang <= korvelin::kLanguageItalian; ++lang) {
    const std::string code = codes[lang - 1];
    // The lambdas capture nothing from the loop; the language reaches the drawing only through the
    // State's language field.
    s.push_back({"lang_" + code + "_name", lang, [](DisplayModel& m) {
                   m.projectName.clear();
                   m.nameFromDaw = false;
                   m.teamLinked = true;
                   m.budgetSeconds = 3600;
                   m.totalSeconds = 1200;
                 }});
    s.push_back({"lang_" + code + "_earnings", lang, [](DisplayModel& m) {
                   m.earningsVisible = true;
                   m.moneyBudget = 500;
                   // The time that 500 buys at the refreshed rate of 65: about 7.69 hours, 27692
                   // seconds.
                   m.budgetSeconds = 500.0 / 65.0 * 3600.0;
                   m.countsContinuously = false;
                   m.status = static_cast<int>(DisplayStatus::OtherInstance);
                 }});
    s.push_back({"lang_" + code + "_over", lang, [](DisplayModel& m) {
                   m.countdown = true;
                   // A countdown against 1800 seconds while the refreshed total is 8262, so this
                   // state is past its budget.
                   m.budgetSeconds = 1800;
                   m.status = static_cast<int>(DisplayStatus::Waiting);
                 }});
  }
  // The compact strip.
  s.push_back({"compact_tracking", korvelin::kLanguageEnglish, [](DisplayModel& m) { m.compact = true; }});
  s.push_back({"compact_paused", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.compact = true;
                 m.running = false;
                 m.status = static_cast<int>(DisplayStatus::Paused);
                 m.viewSwitchHover = true;
               }});
  s.push_back({"compact_over", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.compact = true;
                 m.countdown = true;
                 m.budgetSeconds = 1800;
                 m.totalSeconds = 1801;
               }});
  s.push_back({"compact_hundred_hours", korvelin::kLanguageEnglish, [](DisplayModel& m) {
                 m.compact = true;
                 m.status = static_cast<int>(DisplayStatus::Waiting);
                 // 123 * 3600 + 4 * 60 + 5 = 443045 seconds.
                 m.totalSeconds = 123 * 3600 + 4 * 60 + 5;
               }});
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 for wrong usage, 1 when any file could not be written, 0 otherwise.
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_display OUTPUT-FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (const State& state : States()) {
    // The language goes into the shared setting, not the model, and is stored before this state's
    // controls are created, so both scales draw in it.
    korvelin::LanguageSetting().store(state.language);
    DisplayModel model = Refreshed();
    state.set(model);
    // Canvas size in units, 840 x 468 for the full panel and 330 x 96 for the compact strip,
    // chosen from the model after the state's changes.
    const int w = model.compact ? 330 : 840;
    const int h = model.compact ? 96 : 468;
    for (float scale : {1.0f, 2.0f}) {
      // A fresh Graphics for each scale, so the fonts are loaded and the control attached again
      // each time.
      fw::Graphics graphics(w, h, scale);
      for (const auto& font : resources::EditorFonts()) graphics.LoadFont(font.name, font.bytes);
      // The control covers the whole canvas and is then given the prepared model.
      auto display = std::make_unique<korvelin::DisplayControl>(graphics.GetBounds());
      display->Model() = model;
      graphics.AttachControl(std::move(display), 0);
      fw::OffscreenWindow window(graphics);
      const std::string path = folder + "/" + state.name + (scale == 1.0f ? "_1x.png" : "_2x.png");
      // A failed write is reported and remembered, but the remaining files are still written.
      if (!window.WritePng(path, scale)) {
        std::fprintf(stderr, "render_display: cannot write %s\n", path.c_str());
        ok = false;
      }
    }
  }
  return ok ? 0 : 1;
}
