// The team page: the person's name and the team-file link on the left, the time per person on the right.
#include <algorithm>
#include <string>

#include "editor/overlay_pages.h"
#include "editor/palette.h"
#include "editor/primitives.h"
#include "korvelin/formatting.h"
#include "language/translate.h"
#include "page_text.h"
#include "vg/context.h"

namespace korvelin {

namespace {

// Shows a faint "click to enter" while the name is empty. Otherwise the name is cut to 180, which
// fits inside the 200-wide field started 10 in.
void DrawNameField(vg::Context& vg, const OverlayViewState& vs) {
  const Box& f = kTeamNameField;
  pages::DrawTextField(vg, f, vs.hoverCode == OverlayHit::TeamName);

  vg.FontFace("Saira");
  vg.FontSize(16.0f);
  if (vs.personName.empty()) {
    vg.FillColor(kColorTextFaint);
    pages::TextLeft(vg, 210.0f, 165.5f, Translate("click to enter"));
  } else {
    vg.FillColor(kColorText);
    pages::TextLeft(vg, 210.0f, 165.5f, EllipsizeToWidth(vg, vs.personName, 180.0f));
  }
}

// Treats the page as linked when teamFileText is non-empty, the same test the hit test uses before
// it accepts UNLINK. The file line, the glow dot and the two help lines all switch on it.
void DrawLeftHalf(vg::Context& vg, const OverlayViewState& vs) {
  const bool linked = !vs.teamFileText.empty();
  pages::SairaFill(vg, 15.0f, kColorAccent);
  DrawSpacedText(vg, 71.0f, 136.0f, Translate("YOU"), 4.0f, 0);
  pages::SairaFill(vg, 18.0f, kColorText);
  DrawSpacedText(vg, 71.0f, 165.0f, Translate("Your name"), 0.5f, 0);
  DrawNameField(vg, vs);

  pages::SairaFill(vg, 15.0f, kColorAccent);
  DrawSpacedText(vg, 71.0f, 210.0f, Translate("TEAM FILE"), 4.0f, 0);
  vg.FontSize(16.0f);
  if (linked) {
    vg.FillColor(kColorText);
    pages::TextLeft(vg, 71.0f, 238.0f, EllipsizeToWidth(vg, vs.teamFileText, 330.0f));
    DrawGlowDot(vg, 392.0f, 238.0f, 4.5f, kColorAccent, true);
  } else {
    vg.FillColor(kColorTextFaint);
    pages::TextLeft(vg, 71.0f, 238.0f, Translate("Not linked - working alone"));
  }

  DrawButton(vg, kTeamCreateButton, Translate("CREATE ..."), vs.hoverCode == OverlayHit::TeamCreate, false, true);
  DrawButton(vg, kTeamJoinButton, Translate("JOIN ..."), vs.hoverCode == OverlayHit::TeamJoin, false, true);
  // UNLINK is the only button here whose last flag varies; it gets linked, while CREATE and JOIN
  // always get true.
  DrawButton(vg, kTeamUnlinkButton, Translate("UNLINK"), vs.hoverCode == OverlayHit::TeamUnlink, false, linked);

  if (linked) {
    DrawLabelFit(vg, 71.0f, 318.0f, vs.teamLabel, 13.0f, kColorTextDim, 0.4f, 355.0f, 0, "Saira");
    DrawLabelFit(vg, 71.0f, 336.0f, Translate("Times are merged automatically every few seconds."), 13.0f,
                 kColorTextFaint, 0.4f, 355.0f, 0, "Saira");
  } else {
    DrawLabelFit(vg, 71.0f, 318.0f, Translate("Save the team file in a shared folder (Dropbox, iCloud Drive,"), 13.0f,
                 kColorTextFaint, 0.4f, 355.0f, 0, "Saira");
    DrawLabelFit(vg, 71.0f, 336.0f, Translate("network drive). Everybody links the same file with JOIN."), 13.0f,
                 kColorTextFaint, 0.4f, 355.0f, 0, "Saira");
  }
}

// Lists at most kTeamMaxPersons (7) entries, 28 apart from y 168; further entries are not drawn. A
// name equal to vs.personName is drawn in the accent colour; an empty name is shown as "(no
// name)". So while personName is empty, unnamed entries are also accented.
void DrawRightHalf(vg::Context& vg, const OverlayViewState& vs) {
  DrawLine(vg, 434.5f, 128.0f, 434.5f, 360.0f, kColorDivider, 1.0f);
  DrawLabelFit(vg, 458.0f, 136.0f, Translate("TIME PER PERSON"), 15.0f, kColorAccent, 4.0f, 320.0f, 0, "Saira");
  if (vs.timePerPerson.empty()) {
    pages::SairaFill(vg, 15.0f, kColorTextFaint);
    DrawSpacedText(vg, 458.0f, 168.0f, Translate("No work logged yet."), 0.5f, 0);
    return;
  }
  const int shown = std::min(static_cast<int>(vs.timePerPerson.size()), kTeamMaxPersons);
  for (int k = 0; k < shown; ++k) {
    const PersonSeconds& p = vs.timePerPerson[static_cast<std::size_t>(k)];
    const float y = 168.0f + 28.0f * static_cast<float>(k);
    pages::SairaFill(vg, 16.0f, p.name == vs.personName ? kColorAccent : kColorText);
    pages::TextLeft(vg, 458.0f, y, EllipsizeToWidth(vg, p.name.empty() ? Translate("(no name)") : p.name, 190.0f));
    vg.FillColor(kColorAmber);
    DrawSpacedText(vg, 770.0f, y, FormatDuration(p.seconds), 1.0f, 2);
  }
}

}  // namespace

// Draws the left half first and then the right half.
void DrawTeamPage(vg::Context& vg, const OverlayViewState& vs) {
  DrawLeftHalf(vg, vs);
  DrawRightHalf(vg, vs);
}

}  // namespace korvelin
