// The album page: this song's link to an album table on the left, the album's songs and total on the right.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "editor/overlay_pages.h"
#include "editor/palette.h"
#include "editor/primitives.h"
#include "korvelin/formatting.h"
#include "language/translate.h"
#include "page_text.h"
#include "vg/context.h"

namespace korvelin {

namespace {

// Writes the digits with std::to_chars, which does not depend on the locale. Sixteen bytes hold
// any int, including a sign.
std::string Decimal(int value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Help lines all start at x 71 and are limited to 330 wide, so they stay in the left half.
void HelpLine(vg::Context& vg, float y, std::string_view text, vg::Color color) {
  DrawLabelFit(vg, 71.0f, y, text, 13.0f, color, 0.4f, 330.0f, 0, "Saira");
}

// Draws the linked state: the album name with a glow dot, its location, the song-title field and
// three buttons. It also draws the album note and a fixed hint. The boxes are the ones the hit
// test checks while albumName is non-empty. Plain Text calls here rely on DrawAlbumPage having
// already set the face and left-middle alignment.
void DrawLinked(vg::Context& vg, const OverlayViewState& vs) {
  vg.FontSize(19.0f);
  vg.FillColor(kColorTextBright);
  vg.Text(71.0f, 166.0f, EllipsizeToWidth(vg, vs.albumName, 310.0f));
  DrawGlowDot(vg, 392.0f, 166.0f, 4.5f, kColorAccent, true);

  vg.FontSize(13.0f);
  vg.FillColor(kColorTextDim);
  vg.Text(71.0f, 188.0f, EllipsizeToWidth(vg, vs.albumLocation, 330.0f));

  pages::SairaFill(vg, 12.0f, kColorTextDim);
  DrawSpacedText(vg, 71.0f, 216.0f, Translate("SONG TITLE IN THE ALBUM"), 2.4f, 0);

  const Box& f = kAlbumTitleField;
  pages::DrawTextField(vg, f, vs.hoverCode == OverlayHit::SongTitle);
  vg.FontSize(16.0f);
  vg.FillColor(kColorText);
  pages::TextLeft(vg, 81.0f, 247.5f, EllipsizeToWidth(vg, vs.songTitle, 310.0f));

  DrawButton(vg, kAlbumOpenButton, Translate("OPEN"), vs.hoverCode == OverlayHit::AlbumOpen, false, true);
  DrawButton(vg, kAlbumCsvButton, Translate("CSV ..."), vs.hoverCode == OverlayHit::AlbumCsv, false, true);
  DrawButton(vg, kAlbumUnlinkButton, Translate("UNLINK"), vs.hoverCode == OverlayHit::AlbumUnlink, false, true);

  HelpLine(vg, 330.0f, vs.albumNote, kColorTextDim);
  HelpLine(vg, 348.0f, Translate("The table is written again after every change."), kColorTextFaint);
}

// Draws the unlinked state. The ADD TO button appears only while rememberedAlbumName is non-empty,
// which is the same condition under which the hit test accepts a click on it.
void DrawNotLinked(vg::Context& vg, const OverlayViewState& vs) {
  vg.FontSize(16.0f);
  vg.FillColor(kColorTextFaint);
  vg.Text(71.0f, 166.0f, Translate("This song is not in an album yet."));
  HelpLine(vg, 196.0f, Translate("The working time of all songs goes into one Excel table,"), kColorTextDim);
  HelpLine(vg, 214.0f, Translate("e.g. \"Artist - Album.xlsx\" in iCloud Drive or Dropbox."), kColorTextDim);
  HelpLine(vg, 232.0f, Translate("Add the other songs of the album to the same table."), kColorTextDim);

  DrawButton(vg, kAlbumNewButton, Translate("NEW ..."), vs.hoverCode == OverlayHit::AlbumNew, false, true);
  DrawButton(vg, kAlbumChooseButton, Translate("CHOOSE ..."), vs.hoverCode == OverlayHit::AlbumChoose, false, true);
  if (!vs.rememberedAlbumName.empty()) {
    // "ADD TO „name“" with low-9 and left double quotation marks.
    const std::string label =
        std::string(Translate("ADD TO")) + " \xE2\x80\x9E" + vs.rememberedAlbumName + "\xE2\x80\x9C";
    // Face and size are set before EllipsizeToWidth, so the label is measured at the size it is
    // meant to be drawn at; 314 leaves room inside the 334-wide button.
    vg.FontFace("Saira");
    vg.FontSize(15.0f);
    DrawButton(vg, kAlbumAddToButton, EllipsizeToWidth(vg, label, 314.0f), vs.hoverCode == OverlayHit::AlbumAddTo, true,
               true);
  }
}

// Draws the right half. With no rows, it shows "-" when no album is linked and "No songs yet."
// otherwise. With rows, up to six titles are drawn 26 apart from y 168, starting at FirstAlbumRow.
// The current song is in the accent colour. The range text appears only when the songs do not all
// fit.
void DrawSongs(vg::Context& vg, const OverlayViewState& vs) {
  DrawLine(vg, 434.5f, 128.0f, 434.5f, 360.0f, kColorDivider, 1.0f);
  DrawLabelFit(vg, 458.0f, 136.0f, Translate("SONGS IN THE ALBUM"), 15.0f, kColorAccent, 4.0f, 320.0f, 0, "Saira");

  const int n = static_cast<int>(vs.albumRows.size());
  if (n == 0) {
    pages::SairaFill(vg, 15.0f, kColorTextFaint);
    DrawSpacedText(vg, 458.0f, 168.0f, vs.albumName.empty() ? "-" : Translate("No songs yet."), 0.5f, 0);
    return;
  }
  const int s = FirstAlbumRow(vs.albumScroll, n);
  // The second condition stops early when fewer than six rows remain after s.
  for (int j = 0; j < kAlbumVisibleRows && s + j < n; ++j) {
    const AlbumPageRow& row = vs.albumRows[static_cast<std::size_t>(s + j)];
    const float y = 168.0f + 26.0f * static_cast<float>(j);
    pages::SairaFill(vg, 16.0f, row.current ? kColorAccent : kColorText);
    pages::TextLeft(vg, 458.0f, y, EllipsizeToWidth(vg, row.title, 220.0f));
    vg.FillColor(kColorAmber);
    DrawSpacedText(vg, 770.0f, y, FormatHoursMinutes(row.seconds), 1.0f, 2);
  }
  if (n > kAlbumVisibleRows) {
    pages::SairaFill(vg, 11.0f, kColorTextFaint);
    DrawSpacedText(vg, 770.0f, 316.0f, AlbumRangeText(s, n), 1.0f, 2);
  }
  DrawLine(vg, 458.0f, 334.5f, 770.0f, 334.5f, vg::Rgb(60, 63, 68), 1.0f);
  pages::SairaFill(vg, 14.0f, kColorTextMuted);
  DrawSpacedText(vg, 458.0f, 350.0f, Translate("TOTAL"), 3.0f, 0);
  pages::SairaFill(vg, 18.0f, kColorAmber);
  DrawSpacedText(vg, 770.0f, 350.0f, AlbumTotalText(vs.albumTotalSeconds), 1.0f, 2);
}

}  // namespace

// Clamps the scroll so the last page is full and never negative. For count 14 and scroll 10:
// min(10, 8) = 8. For count 4: 4 - 6 = -2, which gives 0.
int FirstAlbumRow(int albumScroll, int count) {
  return std::max(0, std::min(albumScroll, count - kAlbumVisibleRows));
}

// The first number is 1-based, and the second is capped at count. For first 6 and count 14, this
// gives "7-12 / 14".
std::string AlbumRangeText(int first, int count) {
  return Decimal(first + 1) + "-" + Decimal(std::min(first + kAlbumVisibleRows, count)) + " / " + Decimal(count);
}

std::string AlbumTotalText(double seconds) {
  return FormatHoursMinutes(seconds) + " h";
}

// Sets left-middle alignment once for the plain Text calls in both halves. It then picks the half
// by the same albumName test the hit test uses.
void DrawAlbumPage(vg::Context& vg, const OverlayViewState& vs) {
  pages::SairaFill(vg, 15.0f, kColorAccent);
  DrawSpacedText(vg, 71.0f, 136.0f, Translate("ALBUM"), 4.0f, 0);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  if (vs.albumName.empty()) {
    DrawNotLinked(vg, vs);
  } else {
    DrawLinked(vg, vs);
  }
  DrawSongs(vg, vs);
}

}  // namespace korvelin
