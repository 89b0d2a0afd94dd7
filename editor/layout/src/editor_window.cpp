// The editor window, its layout, and the functions the plug-in hands to the framework at construction.
#include <memory>

#include "editor/controls.h"
#include "editor/display_model.h"
#include "editor/layout.h"
#include "editor/overlay_control.h"
#include "editor/palette.h"
#include "editor/resize_grip_control.h"
#include "fw/graphics.h"
#include "korvelin/instance_registry.h"
#include "korvelin/korvelin.h"
#include "language/language_file.h"
#include "resources/fonts.h"

namespace korvelin {

namespace {

// Parameter changes of the controls go to the plug-in, which sets the value and tells the format wrapper.
class PluginDelegate final : public fw::EditorDelegate {
 public:
  explicit PluginDelegate(fw::Plugin& plugin) : plugin_(plugin) {}

  void SetParameterFromUI(int paramIdx, double normalized) override {
    plugin_.SetParameterFromUI(paramIdx, normalized);
  }
  double DefaultNormalizedValue(int paramIdx) const override {
    const fw::Param* param = plugin_.GetParam(paramIdx);
    return param != nullptr ? param->ToNormalized(param->Default()) : 0.0;
  }

 private:
  fw::Plugin& plugin_;
};

// The window owns the delegate it lends its Graphics, so the loan ends exactly with the window.
class EditorWindow final : public fw::Graphics {
 public:
  explicit EditorWindow(fw::Plugin& plugin) : fw::Graphics(kFullWidth, kFullHeight, 1.0f), delegate_(plugin) {
    SetDelegate(&delegate_);
    SetBackgroundColor(kColorPanelBackground);
  }
  ~EditorWindow() override { SetDelegate(nullptr); }
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

 private:
  PluginDelegate delegate_;
};

}  // namespace

void Korvelin::InstallEditorFunctions() {
  SetEditorFunctions([this] { return CreateEditorWindow(); }, [this](fw::EditorView& editor) { LayoutEditor(editor); });
}

std::unique_ptr<fw::EditorView> Korvelin::CreateEditorWindow() {
  return std::make_unique<EditorWindow>(*this);
}

void Korvelin::LayoutEditor(fw::EditorView& editor) {
  auto* ui = dynamic_cast<fw::Graphics*>(&editor);
  if (ui == nullptr || ui->NControls() > 0) return;  // an editor is laid out once

  // Another instance may have changed the language since this one was made.
  LoadLanguageSetting(LanguageFilePath());
  for (const resources::EmbeddedFont& font : resources::EditorFonts()) ui->LoadFont(font.name, font.bytes);

  const auto w = static_cast<float>(ui->Width());
  const auto h = static_cast<float>(ui->Height());

  // Attached bottom to top: a later control takes a click before the ones under it.
  auto display = std::make_unique<DisplayControl>(fw::Rect{0.0f, 0.0f, w, h});
  display->SetIgnoreMouse(true);
  display->Model().compact = compact;
  ui->AttachControl(std::move(display), kTagDisplay);

  // The draw rects leave room for the start/stop glow and the settings shadow around the faces.
  ui->AttachControl(
      std::make_unique<MainButtonControl>(fw::Rect{16, 255, 603, 413}, Box{48, 287, 523, 94}, kParamTimerRunning),
      kTagMainButton, kGroupMain);
  ui->AttachControl(std::make_unique<SettingsButtonControl>(fw::Rect{581, 274, 810, 397}, Box{595, 288, 201, 95},
                                                            [this] { OpenSettings(); }),
                    kTagSettingsButton, kGroupMain);
  ui->AttachControl(
      std::make_unique<ProjectNameControl>(
          Box{604, 122, 184, 60}, [this] { return GetProjectName(); },
          [this](const std::string& text) { SetCustomProjectName(text); }, [this] { return !nameLocked; }),
      kTagProjectName, kGroupMain);
  ui->AttachControl(std::make_unique<OverlayControl>(this, fw::Rect{44, 78, 798, 383}), kTagOverlay, kGroupOverlay);
  ui->AttachControl(std::make_unique<ToggleControl>(Box{346, 247, 46, 22}, kParamProjectNameFromDaw), fw::kNoTag,
                    kGroupSettings);
  ui->AttachControl(std::make_unique<SegmentedControl>(Box{212, 277, 180, 26}, kParamDateFormat,
                                                       std::vector<std::string>{"D.M.Y", "Y-M-D", "M/D/Y"}),
                    fw::kNoTag, kGroupSettings);
  ui->AttachControl(std::make_unique<ResetControl>(Box{640, 149, 134, 26}, [this] { ResetWorkLog(); }), kTagReset,
                    kGroupSettings);
  // The view switches lie over the icons that the display draws for them.
  ui->AttachControl(std::make_unique<ClickAreaControl>(Box{764, 41, 29, 29}, [this] { ShowCompactView(); }),
                    kTagCompactSwitch);
  ui->AttachControl(std::make_unique<ClickAreaControl>(Box{294, 14, 22, 22}, [this] { ShowFullView(); }),
                    kTagFullSwitch);

  ui->SetScaleConstraints(kMinEditorScale, kMaxEditorScale);
  ui->AttachCornerResizer(std::make_unique<ResizeGripControl>(fw::Rect{0.0f, 0.0f, w, h}, kGripSize),
                          fw::ResizeMode::kScale, false);

  overlayPage = OverlayPage::Settings;
  languageListOpen = false;  // a new overlay control starts with the list closed
  UpdatePageVisibility();
  // The first frame shows the plug-in's figures, not the model's initial values: the idle step's next refresh may be
  // a tenth of a second away.
  const std::uint8_t autoFlags[2] = {0, 0};
  RefreshDisplay(lastStatusCode, InstanceRegistry::Get().IsOldest(this), autoFlags);
}

}  // namespace korvelin
