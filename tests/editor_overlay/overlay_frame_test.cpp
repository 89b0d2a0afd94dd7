/*
 * Tests the overlay's drawing through the fixture's offscreen editor: how tab labels are measured
 * and shrunk, that a draw writes the shared tab table that hit testing reads, which tab gets the
 * accent underline, and that the language list panel is painted only on the settings page. Near
 * compares one rendered pixel with a palette colour within a tolerance. The Render fixture fills
 * the fake host with a rich model and saves PNGs of each page and menu state at scale 1 and 2; it
 * checks only that each file was written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/overlay_frame.h"
#include "editor/palette.h"
#include "editor/primitives.h"
#include "language/translate.h"
#include "overlay_fixture.h"
#include "vg/context.h"

namespace {

using korvelin::OverlayPage;
using overlay_test::OverlayFixture;

::testing::AssertionResult Near(vg::Pixel p, vg::Color c, int tol = 3) {
  // Float channels in 0..1 are scaled to 0..255 and rounded half up, e.g. 0.5 gives 127.5 + 0.5 =
  // 128.
  const int r = static_cast<int>(c.r * 255.0f + 0.5f), g = static_cast<int>(c.g * 255.0f + 0.5f),
            b = static_cast<int>(c.b * 255.0f + 0.5f);
  // The pixel fails if any channel lies more than tol away.
  if (std::abs(p.r - r) > tol || std::abs(p.g - g) > tol || std::abs(p.b - b) > tol) {
    return ::testing::AssertionFailure() << "pixel " << int{p.r} << "," << int{p.g} << "," << int{p.b} << " expected "
                                         << r << "," << g << "," << b;
  }
  return ::testing::AssertionSuccess();
}

TEST(TabTable, DefaultsAreTheLayoutOfLabelsOfWidths86_90_50_60) {
  korvelin::TabLayout layout;
  layout.widths[0] = 86;
  layout.widths[1] = 90;
  layout.widths[2] = 50;
  layout.widths[3] = 60;
  const korvelin::OverlayTabTable made = korvelin::MakeTabTable(layout);
  const korvelin::OverlayTabTable defaults;
  EXPECT_EQ(made.x, defaults.x);
  EXPECT_EQ(made.w, defaults.w);
  EXPECT_EQ(made.fontSize, defaults.fontSize);
  EXPECT_EQ(made.spacing, defaults.spacing);
  // The default table holds x[i+1] = x[i] + w[i] + 14 and w = label width + 14, e.g. 66 + 100 + 14
  // = 180 and 86 + 14 = 100.
  EXPECT_EQ(defaults.x, (std::array<float, 4>{66, 180, 298, 376}));
  EXPECT_EQ(defaults.w, (std::array<float, 4>{100, 104, 64, 74}));
}

class Frame : public OverlayFixture {};

TEST_F(Frame, TabsShrinkToFitAndTheDrawWritesTheirTable) {
  vg::Context& vg = ui.GetDrawContext();
  const char* fitting[4] = {"SETTINGS", "WORK LOG", "TEAM", "ALBUM"};
  const korvelin::TabLayout plain = korvelin::FitTabs(vg, fitting);
  // English labels fit, so size and spacing keep their defaults.
  EXPECT_EQ(plain.size, 15.5f);
  EXPECT_EQ(plain.spacing, 3.0f);

  const char* wide[4] = {"EINSTELLUNGEN UND MEHR", "PROTOKOLL DER ARBEITSZEIT", "TEAM UND MITGLIEDER", "ALBUM"};
  const korvelin::TabLayout fitted = korvelin::FitTabs(vg, wide);
  EXPECT_LT(fitted.size, 15.5f);
  EXPECT_FLOAT_EQ(fitted.spacing / fitted.size, 3.0f / 15.5f);  // shrunk together
  const float sum = fitted.widths[0] + fitted.widths[1] + fitted.widths[2] + fitted.widths[3];
  // The four widths plus 84 must stay within 600; only this bound is checked, not how close the
  // fit is.
  EXPECT_LE(sum + 84.0f, 600.0f);
  vg.FontFace("Saira");
  vg.FontSize(fitted.size);
  // Each width is the spaced text width at the fitted size in the Saira face, so measuring again
  // gives the same value.
  EXPECT_FLOAT_EQ(fitted.widths[1], korvelin::SpacedTextWidth(vg, wide[1], fitted.spacing));

  // The fixture's English setting makes the draw write the table built from the fitted English
  // labels.
  Draw();
  const char* english[4] = {"SETTINGS", "WORK LOG", "TEAM", "ALBUM"};
  const korvelin::OverlayTabTable expected = korvelin::MakeTabTable(korvelin::FitTabs(vg, english));
  EXPECT_EQ(korvelin::TabTable().x, expected.x);
  EXPECT_EQ(korvelin::TabTable().w, expected.w);
}

TEST_F(Frame, CurrentTabIsUnderlinedInTheAccent) {
  Draw();
  const korvelin::OverlayTabTable tabs = korvelin::TabTable();
  const auto underline = [&](std::size_t i) {
    // Samples x+10 at y 111 on each tab; only the current tab's sample must be the accent.
    return window.LastImage()->PixelAt(static_cast<int>(tabs.x[i] + 10), 111);
  };
  EXPECT_TRUE(Near(underline(0), korvelin::kColorAccent));
  EXPECT_FALSE(Near(underline(1), korvelin::kColorAccent));
  // The accent moves only after the next draw.
  Click(tabs.x[1] + 5, 99);
  Draw();
  EXPECT_FALSE(Near(underline(0), korvelin::kColorAccent));
  EXPECT_TRUE(Near(underline(1), korvelin::kColorAccent));
}

TEST_F(Frame, LanguageListIsDrawnOnTheSettingsPageOnly) {
  vg::Context& vg = ui.GetDrawContext();
  vg::Image image(840, 468);
  const auto panelPixel = [&](OverlayPage page) {
    korvelin::OverlayViewState vs;
    vs.page = page;
    vs.languageListOpen = true;
    image.Clear();
    // Drawing straight into a fresh image bypasses the window, so only DrawOverlayFrame's output
    // is sampled; tolerance 1 demands the popup colour almost exactly.
    vg.BeginFrame(image, 840, 468, 1.0f);
    korvelin::DrawOverlayFrame(vg, vs);
    vg.EndFrame();
    return image.PixelAt(380, 296);  // inside the list's panel, right of the last name
  };
  EXPECT_TRUE(Near(panelPixel(OverlayPage::Settings), korvelin::kColorPopup, 1));
  EXPECT_FALSE(Near(panelPixel(OverlayPage::WorkLog), korvelin::kColorPopup, 1));
}

// Renders every page in its telling states at scale 1 and 2 for a person to look at. Files go to
// $KV_OVERLAY_RENDER_DIR when it is set, else into the test's temporary folder.
class Render : public OverlayFixture {
 protected:
  Render() {
    const char* env = std::getenv("KV_OVERLAY_RENDER_DIR");
    dir = env != nullptr ? std::filesystem::path(env) : std::filesystem::path(::testing::TempDir()) / "overlay_render";
    std::filesystem::create_directories(dir);
    auto& m = host.model;
    // Eleven rows exceed the seven lines the list shows, and row 1's long comment shows how a cell
    // is cut short.
    m.logRows = overlay_test::Rows(11);
    m.logRows[1].comment = "A comment far too long to fit into its cell, cut short with three dots at the end";
    m.totalSeconds = 45296;
    m.personName = "Mara";
    m.teamFileText = "team-log.txt  (Shared)";
    m.teamLabel = "Night Owls";
    m.timePerPerson = {{"", 600}, {"Jo", 3725}, {"Mara", 9000}};
    m.albumName = "Artist - Album";
    m.albumLocation = "Dropbox/Albums";
    m.albumNote = "3 songs linked";
    m.songTitle = "Intro";
    m.albumRows = {{"Intro", 5470, true}, {"Second Song", 3600, false}, {"Outro", 120, false}};
    m.albumTotalSeconds = 9190;
    m.dateFormat = 0;
  }
  void Save(const std::string& name) {
    for (float ratio : {1.0f, 2.0f}) {
      const std::string path = (dir / (name + (ratio == 1.0f ? "_1x.png" : "_2x.png"))).string();
      ASSERT_TRUE(window.WritePng(path, ratio)) << path;
    }
  }
  void GoTo(OverlayPage page) {
    Draw();
    Click(korvelin::TabTable().x[static_cast<std::size_t>(page)] + 5, 99);
  }
  std::filesystem::path dir;
};

TEST_F(Render, EveryPage) {
  Save("settings");
  ui.OnMouseMove(300, 320);
  Click(300, 320);  // the language list
  ui.OnMouseMove(300, 143 + 26 * 3 + 10);
  Save("settings_language_list");
  Click(300, 143 + 26 * 3 + 10);
  // Resets English after the list click, so the later renders do not depend on what that click
  // chose.
  korvelin::LanguageSetting().store(korvelin::kLanguageEnglish);

  host.model.statusText = "UNLINKED - THE SONG STAYS IN THE TABLE";
  host.model.pdfLogoName = "a-very-long-studio-logo-file-name.png";
  host.model.countdown = false;
  Draw();
  ui.OnMouseMove(760, 226);
  Save("settings_status_logo");
  // Clearing the status text keeps it off the later pages' renders.
  host.model.statusText = nullptr;

  GoTo(OverlayPage::WorkLog);
  ui.OnMouseMove(300, 146 + 26 + 10);
  Save("worklog");
  Click(700, 350);
  ui.OnMouseMove(740, 215);
  Save("worklog_export_menu");
  Click(100, 375);  // closes the menu

  GoTo(OverlayPage::Team);
  ui.OnMouseMove(300, 165);
  Save("team");
  GoTo(OverlayPage::Album);
  Save("album");

  // German is stored before the next draw, so the tabs are fitted to German labels; the fixture's
  // destructor restores the system language.
  korvelin::LanguageSetting().store(korvelin::kLanguageGerman);
  GoTo(OverlayPage::Settings);
  Save("settings_german");
}

}  // namespace
