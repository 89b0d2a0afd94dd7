// The export chooser over the work-log page: a shadowed panel with four targets, each with a right part that
// stands for the alternative way to export it.
#include <string>

#include "editor/overlay_pages.h"
#include "editor/palette.h"
#include "editor/primitives.h"
#include "language/translate.h"
#include "page_text.h"
#include "vg/context.h"

namespace korvelin {

namespace {

// One chooser entry. Only the title can skip translation; the subtitle is always passed through
// Translate.
struct ExportItemText {
  const char* title;
  bool translateTitle;
  const char* subtitle;
};

// The order here is the item index i the hit test reports as ExportItem or ExportItemAlt.
constexpr ExportItemText kExportItems[kExportItemCount] = {
    {"PDF report", true, "for the client"},
    {"CSV", false, "Excel, Numbers, Sheets"},
    {"Excel (.xlsx)", false, "with formulas"},
    {"Numbers (.xlsx)", false, "opens in Numbers"},
};

// Draws two offset rounded squares with g as the item's top. The front one is filled with the
// popup colour so it hides the back one's lines. Both lie right of kExportAltLeft, inside the
// right-hand target.
void DrawCopyIcon(vg::Context& vg, float g, vg::Color stroke) {
  vg.StrokeColor(stroke);
  vg.StrokeWidth(1.6f);
  vg.BeginPath();
  vg.RoundedRect(746.0f, g + 13.0f, 10.0f, 11.0f, 2.0f);
  vg.Stroke();
  vg.BeginPath();
  vg.RoundedRect(750.0f, g + 17.0f, 10.0f, 11.0f, 2.0f);
  vg.FillColor(kColorPopup);
  vg.Fill();
  vg.Stroke();
}

}  // namespace

// Items are kExportItemHeight (40) apart from kExportItemTop, the same constants the hit test
// divides by. Hovering either part shades the whole row. Hovering the left part colours the title;
// hovering the right part adds an accent box behind the icon.
void DrawExportMenu(vg::Context& vg, const OverlayViewState& vs) {
  const Box& p = kExportPanel;
  DrawPopupPanel(vg, p, 10.0f);

  for (int i = 0; i < kExportItemCount; ++i) {
    const float g = kExportItemTop + kExportItemHeight * static_cast<float>(i);
    const bool leftHovered = vs.hoverIndex == i && vs.hoverCode == OverlayHit::ExportItem;
    const bool rightHovered = vs.hoverIndex == i && vs.hoverCode == OverlayHit::ExportItemAlt;
    if (leftHovered || rightHovered) {
      vg.BeginPath();
      vg.RoundedRect(474.0f, g + 2.0f, 304.0f, 36.0f, 6.0f);
      vg.FillColor(kColorButtonHover);
      vg.Fill();
    }

    const ExportItemText& item = kExportItems[i];
    const std::string title = item.translateTitle ? Translate(item.title) : item.title;
    pages::SairaFill(vg, 17.0f, leftHovered ? kColorAccent : kColorText);
    DrawSpacedText(vg, 488.0f, g + 19.0f, title, 1.0f, 0);
    // The subtitle follows the title's plain advance plus its letter spacing counted once per byte.
    const float subtitleX = 496.0f + vg.TextAdvance(title) + static_cast<float>(title.size());
    pages::SairaFill(vg, 13.5f, kColorTextFaint);
    DrawSpacedText(vg, subtitleX, g + 20.5f, Translate(item.subtitle), 0.4f, 0);

    if (rightHovered) {
      vg.BeginPath();
      vg.RoundedRect(734.0f, g + 6.0f, 38.0f, 28.0f, 5.0f);
      vg.FillColor(kColorAccentDeep);
      vg.Fill();
    }
    DrawCopyIcon(vg, g, rightHovered ? kColorAccent : kColorTextMuted);

    // Separators go between items only, on the 40-unit boundary; none follows the last.
    if (i < kExportItemCount - 1) DrawLine(vg, 482.0f, g + 40.5f, 770.0f, g + 40.5f, vg::Rgb(46, 48, 52), 1.0f);
  }
}

}  // namespace korvelin
