#pragma once
// An editor with the overlay control attached as the layout attaches it, over a fake host, drawn offscreen.

#include <gtest/gtest.h>

#include <memory>

#include "editor/overlay_control.h"
#include "editor/overlay_hit_test.h"
#include "fake_overlay_host.h"
#include "fw/graphics.h"
#include "fw/offscreen_window.h"
#include "language/language_setting.h"
#include "resources/fonts.h"

namespace overlay_test {

class OverlayFixture : public ::testing::Test {
 protected:
  OverlayFixture() : ui(840, 468), window(ui) {
    korvelin::TabTable() = korvelin::OverlayTabTable{};
    korvelin::LanguageSetting().store(korvelin::kLanguageEnglish);
    for (const auto& font : resources::EditorFonts()) ui.LoadFont(font.name, font.bytes);
    overlay = static_cast<korvelin::OverlayControl*>(
        ui.AttachControl(std::make_unique<korvelin::OverlayControl>(&host, fw::Rect{44, 78, 798, 383}), 5, "overlay"));
  }
  ~OverlayFixture() override { korvelin::LanguageSetting().store(korvelin::kLanguageSystem); }

  // The plug-in's refresh (which fills the page model again), then a whole frame.
  void Draw(float ratio = 1.0f) {
    overlay->Refresh();
    window.Render(ratio);
  }
  void Click(float x, float y) {
    ui.OnMouseDown(x, y);
    ui.OnMouseUp(x, y);
  }
  // A click on a drawn overlay, and the host calls it made.
  std::vector<std::string> ClickCalls(float x, float y) {
    Draw();
    host.Take();
    Click(x, y);
    return host.Take();
  }
  const korvelin::OverlayViewState& Ui() const { return overlay->UiState(); }

  FakeHost host;
  fw::Graphics ui;
  fw::OffscreenWindow window;
  korvelin::OverlayControl* overlay = nullptr;
};

using Calls = std::vector<std::string>;

}  // namespace overlay_test
