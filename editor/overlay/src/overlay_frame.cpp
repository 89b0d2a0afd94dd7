/*
 * Draws the overlay's frame (card, tabs, separator, CLOSE), then the current page and any open
 * export menu or language list over it. The tab labels are measured in Saira with letter spacing,
 * shrunk by FitTabs to fit between x 66 and 666, and turned by MakeTabTable into positions and hit
 * widths. DrawTabs writes that table into the process-wide TabTable on each draw, so the hit test
 * uses the positions of the last draw.
 */
#include "editor/overlay_frame.h"

#include <cstddef>

#include "editor/overlay_hit_test.h"
#include "editor/overlay_pages.h"
#include "editor/palette.h"
#include "language/translate.h"
#include "vg/context.h"

namespace korvelin {
namespace {

constexpr float kTabRoom = 600.0f;  // from x 66 to 666, left of CLOSE
constexpr float kTabGap = 28.0f;
constexpr float kTabLeft = 66.0f;
constexpr float kTabTextY = 99.0f;

// Sets the font first so the measurement matches the drawing, fills layout.widths and returns
// their sum.
float MeasureTabs(vg::Context& vg, const char* const labels[4], TabLayout& layout) {
  vg.FontFace("Saira");
  vg.FontSize(layout.size);
  float sum = 0.0f;
  for (std::size_t i = 0; i < 4; ++i) {
    layout.widths[i] = SpacedTextWidth(vg, labels[i], layout.spacing);
    sum += layout.widths[i];
  }
  return sum;
}

void DrawTabs(vg::Context& vg, const OverlayViewState& vs) {
  const char* labels[4] = {Translate("SETTINGS"), Translate("WORK LOG"), Translate("TEAM"), Translate("ALBUM")};
  // Fitted on every draw, so translated labels of another length are fitted at the next draw.
  const TabLayout layout = FitTabs(vg, labels);

  const OverlayTabTable& table = TabTable() = MakeTabTable(layout);

  vg.FontFace("Saira");
  vg.FontSize(layout.size);
  vg.FontBlur(0.0f);
  for (std::size_t i = 0; i < 4; ++i) {
    const int page = static_cast<int>(i);
    const bool current = page == static_cast<int>(vs.page);
    const bool hovered = vs.hoverCode == OverlayHit::Tab && vs.hoverIndex == page;
    // The current tab takes the accent, a hovered one the text colour, the rest the dim colour.
    vg.FillColor(current ? kColorAccent : hovered ? kColorText : kColorTextDim);
    DrawSpacedText(vg, table.x[i], kTabTextY, labels[i], layout.spacing, 0);
    if (current) {
      vg.BeginPath();
      vg.Rect(table.x[i], 111.0f, layout.widths[i], 2.0f);
      vg.FillColor(kColorAccent);
      vg.Fill();
    }
  }
}

}  // namespace

OverlayTabTable MakeTabTable(const TabLayout& layout) {
  OverlayTabTable table;
  float x = kTabLeft;
  for (std::size_t i = 0; i < 4; ++i) {
    table.x[i] = x;
    // Widths 86 and 90 give tabs at x 66 and 180 (66 + 86 + 28) with hit widths 100 and 104, the
    // defaults of OverlayTabTable.
    table.w[i] = layout.widths[i] + 14.0f;
    x += layout.widths[i] + kTabGap;
  }
  table.fontSize = layout.size;
  table.spacing = layout.spacing;
  return table;
}

TabLayout FitTabs(vg::Context& vg, const char* const labels[4]) {
  TabLayout layout;
  // The second pass measures again after a shrink, since text width need not scale exactly with
  // size; after two passes the layout is returned even if it is still too wide.
  for (int pass = 0; pass < 2; ++pass) {
    const float sum = MeasureTabs(vg, labels, layout);
    if (sum + 3.0f * kTabGap <= kTabRoom) break;
    // Shrink the size and the spacing together so the labels alone fill the room left by the gaps.
    const float factor = (kTabRoom - 3.0f * kTabGap) / sum;
    layout.size *= factor;
    layout.spacing *= factor;
  }
  return layout;
}

void DrawOverlayFrame(vg::Context& vg, const OverlayViewState& vs) {
  DrawCard(vg, kOverlayCard);
  DrawTabs(vg, vs);

  DrawLine(vg, 56.0f, 113.5f, 786.0f, 113.5f, vg::Rgb(40, 42, 46), 1.0f);

  DrawButton(vg, kCloseButton, Translate("CLOSE"), vs.hoverCode == OverlayHit::Close, true, true);

  switch (vs.page) {
    case OverlayPage::Settings:
      DrawSettingsPage(vg, vs);
      break;
    case OverlayPage::WorkLog:
      DrawWorkLogPage(vg, vs);
      break;
    case OverlayPage::Team:
      DrawTeamPage(vg, vs);
      break;
    // The album page, and any other page value as well.
    default:
      DrawAlbumPage(vg, vs);
      break;
  }
  if (vs.exportMenuOpen) DrawExportMenu(vg, vs);
  // The list is drawn only on the settings page, last, so it lies over everything else.
  if (vs.languageListOpen && vs.page == OverlayPage::Settings) DrawLanguageList(vg, vs);
}

}  // namespace korvelin
