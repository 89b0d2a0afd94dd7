/*
 * Draws the overlay's Settings page and its language drop-down from OverlayViewState and the
 * stored language setting, keeping no state of its own. DrawSettingsPage lays out two headed
 * columns, draws the fixed row labels from a table, then the language field, a boxed countdown
 * area, the PDF logo field and a status or help line. Hover looks are chosen by comparing
 * vs.hoverCode and vs.hoverIndex with the OverlayHit values the hit test returns for
 * kLanguageField, kLogoField and kLanguageListPanel. So these boxes, and the row constants used
 * for list items, must stay the same in both places. DrawLanguageField and DrawLanguageList are
 * visible outside this file; the page calls only the field itself.
 */
#include <string>

#include "editor/overlay_frame.h"
#include "editor/palette.h"
#include "language/language_setting.h"
#include "language/translate.h"
#include "vg/context.h"

namespace korvelin {
namespace {

// One label: where it starts, the width passed on as its limit, and the untranslated text that
// goes through Translate.
struct SettingsLabel {
  float x;
  float y;
  float maxWidth;
  const char* key;
};

// The rows' labels; their switches, selectors and values are the framework controls of the group "settings".
constexpr SettingsLabel kLabels[] = {
    {71, 162, 263, "Count while transport runs"},
    {71, 194, 263, "Count while audio is present"},
    {71, 226, 205, "Auto-pause after (min)"},
    {71, 258, 263, "Project name from DAW"},
    {71, 290, 129, "Date format"},
    {438, 162, 190, "Hourly rate"},
    {438, 194, 156, "Currency"},
    {438, 226, 190, "Logo for PDF"},
    {438, 258, 190, "Project time"},
    {71, 322, 129, "Language"},
};

// Every settings label uses size 18, letter spacing 0.5 and the face "Saira"; only the position,
// the width limit and the colour change.
void Label(vg::Context& vg, float x, float y, float maxWidth, const char* key, vg::Color color) {
  DrawLabelFit(vg, x, y, Translate(key), 18.0f, color, 0.5f, maxWidth, 0, "Saira");
}

// Has two looks. With no logo name there is a plain CHOOSE button. With a name, the field shows
// the name and a small "x". The hit test splits the field at kLogoClearLeft only while a name is
// set, so the "x" becomes a separate target only in this second look.
void DrawLogoField(vg::Context& vg, const OverlayViewState& vs) {
  const Box& b = kLogoField;
  if (vs.pdfLogoName.empty()) {
    DrawButton(vg, b, Translate("CHOOSE ..."), vs.hoverCode == OverlayHit::LogoChoose, false, true);
    return;
  }
  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 6.0f);
  vg.FillColor(kColorButton);
  vg.Fill();
  vg.StrokeColor(vs.hoverCode == OverlayHit::LogoChoose ? vg::WithAlpha(kColorAccent, 230) : kColorBorder);
  vg.StrokeWidth(1.4f);
  vg.Stroke();

  vg.FontFace("Saira");
  vg.FontSize(14.0f);
  vg.FillColor(kColorText);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  // The name starts at x 650 and is cut to 94 wide, so it ends before the "x" at 761.
  vg.Text(650.0f, 226.5f, EllipsizeToWidth(vg, vs.pdfLogoName, 94.0f));

  vg.FontSize(16.0f);
  vg.FontBlur(0.0f);
  vg.FillColor(vs.hoverCode == OverlayHit::LogoClear ? vg::Rgb(255, 120, 100) : kColorTextDim);
  DrawSpacedText(vg, 761.0f, 226.0f, "x", 0.0f, 1);
}

// A status text, when present, takes the line in place of the fixed hint. It is translated and
// drawn larger and more widely spaced, within the same 712-wide limit.
void DrawHelpLine(vg::Context& vg, const OverlayViewState& vs) {
  if (vs.statusText != nullptr) {
    DrawLabelFit(vg, 71.0f, 368.0f, Translate(vs.statusText), 14.0f, kColorAmber, 1.5f, 712.0f, 0, "Saira");
  } else {
    // This system counts whenever the timer runs, so the line names that rule.
    DrawLabelFit(vg, 71.0f, 368.0f,
                 Translate("Transport and audio both off: the timer counts continuously while running."), 13.5f,
                 kColorAmber, 0.4f, 712.0f, 0, "Saira");
  }
}

}  // namespace

// Draws in this order: headings, the divider at x 414.5 between the two columns, the table labels,
// the language field, the countdown box, the logo field and the help line.
void DrawSettingsPage(vg::Context& vg, const OverlayViewState& vs) {
  DrawLabel(vg, 71.0f, 136.0f, Translate("TRACKING"), 15.0f, kColorAccent, 4.0f, 0, "Saira");
  DrawLabel(vg, 438.0f, 136.0f, Translate("BILLING"), 15.0f, kColorAccent, 4.0f, 0, "Saira");
  DrawLine(vg, 414.5f, 128.0f, 414.5f, 350.0f, kColorDivider, 1.0f);

  for (const SettingsLabel& l : kLabels) Label(vg, l.x, l.y, l.maxWidth, l.key, kColorText);
  DrawLanguageField(vg, vs);

  // A faint box from x 426 to 786 and y 278 to 354 that groups the countdown rows below.
  vg.BeginPath();
  vg.RoundedRect(426.0f, 278.0f, 360.0f, 76.0f, 8.0f);
  vg.FillColor(vg::Rgba(255, 255, 255, 9));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(92, 96, 102));
  vg.StrokeWidth(1.0f);
  vg.Stroke();
  Label(vg, 438.0f, 300.0f, 278.0f, "Countdown mode", kColorText);
  // "Budget" is dimmed while countdown mode is off.
  Label(vg, 438.0f, 334.0f, 66.0f, "Budget", vs.countdown ? kColorText : kColorTextFaint);

  DrawLogoField(vg, vs);
  DrawHelpLine(vg, vs);
}

// The field counts as active while hovered or while its list is open. The border has three
// strengths: alpha 200 when the list is open, 150 when only hovered, and the plain field border
// otherwise. The shown name is read from LanguageSetting on every draw.
void DrawLanguageField(vg::Context& vg, const OverlayViewState& vs) {
  const Box& b = kLanguageField;
  const bool active = vs.hoverCode == OverlayHit::LanguageField || vs.languageListOpen;
  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 6.0f);
  vg.FillColor(active ? vg::Rgb(40, 42, 46) : kColorField);
  vg.Fill();
  vg.StrokeColor(vs.languageListOpen ? vg::WithAlpha(kColorAccent, 200)
                 : active            ? vg::WithAlpha(kColorAccent, 150)
                                     : kColorFieldBorder);
  vg.StrokeWidth(1.0f);
  vg.Stroke();

  vg.FontFace("Saira");
  vg.FontSize(16.0f);
  vg.FillColor(kColorAccent);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  vg.Text(224.0f, 322.5f, EllipsizeToWidth(vg, LanguageDisplayName(LanguageSetting().load()), 140.0f));

  // The chevron points down while the list is closed and up while it is open.
  const float d = vs.languageListOpen ? -1.0f : 1.0f;
  vg.BeginPath();
  // With d = 1 (closed), the ends sit at y 320 and the tip at 324.5, so the chevron points down.
  // With d = -1, the ends sit at 324 and the tip at 319.5, so it points up.
  vg.MoveTo(371.5f, 322.0f - 2.0f * d);
  vg.LineTo(376.0f, 322.0f + 2.5f * d);
  vg.LineTo(380.5f, 322.0f - 2.0f * d);
  vg.StrokeColor(active ? kColorAccent : kColorTextMuted);
  vg.StrokeWidth(1.6f);
  vg.LineCap(vg::Cap::kRound);
  vg.LineJoin(vg::Join::kRound);
  vg.Stroke();
  // Resets the round caps and joins to butt and miter, so later paths on the shared context are
  // not drawn with round ends.
  vg.LineCap(vg::Cap::kButt);
  vg.LineJoin(vg::Join::kMiter);
}

// Row i starts at kLanguageRowTop + i * kLanguageRowHeight. These are the same constants the hit
// test divides by, so hover index i matches list item i. The row whose index equals the stored
// setting gets a check mark and the accent colour, which wins over the hover colour. Each row
// index is also passed straight to LanguageDisplayName.
void DrawLanguageList(vg::Context& vg, const OverlayViewState& vs) {
  const Box& p = kLanguageListPanel;
  DrawPopupPanel(vg, p, 8.0f);

  const int current = LanguageSetting().load();
  vg.FontFace("Saira");
  vg.FontSize(16.0f);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  for (int i = 0; i < kLanguageRows; ++i) {
    const float top = kLanguageRowTop + kLanguageRowHeight * static_cast<float>(i);
    const bool hovered = vs.hoverCode == OverlayHit::LanguageItem && vs.hoverIndex == i;
    if (hovered) {
      vg.BeginPath();
      vg.RoundedRect(216.0f, top + 1.0f, 172.0f, 24.0f, 5.0f);
      vg.FillColor(kColorButtonHover);
      vg.Fill();
    }
    vg::Color nameColor = hovered ? kColorTextBright : kColorText;
    if (i == current) {
      vg.BeginPath();
      vg.MoveTo(224.0f, top + 13.0f);
      vg.LineTo(228.0f, top + 17.0f);
      vg.LineTo(235.0f, top + 8.5f);
      vg.StrokeColor(kColorAccent);
      vg.StrokeWidth(1.8f);
      vg.Stroke();
      nameColor = kColorAccent;
    }
    vg.FillColor(nameColor);
    vg.Text(244.0f, top + 13.5f, EllipsizeToWidth(vg, LanguageDisplayName(i), 136.0f));
    if (i == 0) {
      // The system language stands apart from the fixed choices.
      DrawLine(vg, 222.0f, top + 26.5f, 382.0f, top + 26.5f, vg::Rgb(46, 48, 52), 1.0f);
    }
  }
}

}  // namespace korvelin
