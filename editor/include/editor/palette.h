#pragma once
// The editor's named colours. A drawing that needs another colour gives its channels directly.
// [thread-safe]: constants.

#include "vg/color.h"

namespace korvelin {

inline constexpr vg::Color kColorAccent = vg::Rgb(62, 232, 242);
inline constexpr vg::Color kColorAccentDeep = vg::Rgb(14, 60, 66);
inline constexpr vg::Color kColorAmber = vg::Rgb(255, 183, 74);
inline constexpr vg::Color kColorRed = vg::Rgb(255, 90, 80);
inline constexpr vg::Color kColorTextBright = vg::Rgb(240, 241, 243);
inline constexpr vg::Color kColorText = vg::Rgb(214, 216, 220);
inline constexpr vg::Color kColorTextMuted = vg::Rgb(176, 179, 185);
inline constexpr vg::Color kColorTextDim = vg::Rgb(140, 143, 149);
inline constexpr vg::Color kColorTextFaint = vg::Rgb(88, 91, 97);
inline constexpr vg::Color kColorBorder = vg::Rgb(70, 73, 78);
inline constexpr vg::Color kColorBorderDim = vg::Rgb(50, 52, 56);
inline constexpr vg::Color kColorDivider = vg::Rgb(42, 44, 48);
inline constexpr vg::Color kColorButton = vg::Rgb(32, 34, 38);
inline constexpr vg::Color kColorButtonHover = vg::Rgb(44, 46, 50);
inline constexpr vg::Color kColorPopup = vg::Rgb(30, 32, 36);
inline constexpr vg::Color kColorField = vg::Rgb(26, 28, 31);
inline constexpr vg::Color kColorFieldBorder = vg::Rgb(64, 67, 72);
// Under the panel's cards, and wherever a host's window reaches beyond the panel.
inline constexpr vg::Color kColorPanelBackground = vg::Rgb(17, 19, 23);

}  // namespace korvelin
