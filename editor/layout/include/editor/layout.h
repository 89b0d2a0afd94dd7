#pragma once
// The editor's layout: the tags and groups by which the plug-in finds, shows and hides its controls, and the two
// sizes of the design canvas. Korvelin's editor members (CreateEditorWindow, LayoutEditor, UpdatePageVisibility,
// ApplyEditorSize, OpenSettings, ShowCompactView, ShowFullView, RefreshDisplay) are defined with this folder.
// [main-thread]

namespace korvelin {

// Control tags.
inline constexpr int kTagDisplay = 0;
inline constexpr int kTagMainButton = 1;
inline constexpr int kTagSettingsButton = 2;
inline constexpr int kTagReset = 3;
inline constexpr int kTagProjectName = 4;
inline constexpr int kTagOverlay = 5;
inline constexpr int kTagCompactSwitch = 11;  // on the full view: switches to the compact one
inline constexpr int kTagFullSwitch = 12;     // on the compact view: switches to the full one

// Control groups (the display and the view switches have none).
inline constexpr const char* kGroupMain = "main";
inline constexpr const char* kGroupOverlay = "overlay";
inline constexpr const char* kGroupSettings = "settings";

// Design sizes of the two views.
inline constexpr int kFullWidth = 840;
inline constexpr int kFullHeight = 468;
inline constexpr int kCompactWidth = 330;
inline constexpr int kCompactHeight = 96;

// The range of the editor's draw scale; the corner grip keeps within it.
inline constexpr float kMinEditorScale = 0.75f;
inline constexpr float kMaxEditorScale = 2.0f;
inline constexpr float kGripSize = 22.0f;

}  // namespace korvelin
