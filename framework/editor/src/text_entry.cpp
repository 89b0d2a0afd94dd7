/*
 * Holds one line of editable UTF-8 text, a caret kept as a byte offset at the start of a
 * character, and an all-selected flag. The constructor cleans the text and puts the caret at its
 * end. OnKey moves the caret or deletes by whole characters and reports whether editing goes on,
 * was confirmed or was cancelled. Insert cleans what it is given and replaces a full selection
 * with it. Draw paints the background, then the text aligned or scrolled, then either the
 * highlight or the caret.
 */
#include "fw/text_entry.h"

#include <algorithm>

#include "vg/context.h"

namespace fw {

namespace {

// A continuation byte has its top two bits at 10, so it lies in 0x80 to 0xBF.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0u) == 0x80u;
}

// The length of the well-formed UTF-8 character at the start of `s`, or 0 when it is broken.
std::size_t CharLength(std::string_view s) {
  // The lead byte sets the length: "é" is 0xC3 0xA9, giving 2. Leads 0xC0 and 0xC1 and those above
  // 0xF4 give 0, and so do stray continuation bytes.
  const auto c = static_cast<unsigned char>(s[0]);
  std::size_t n = 0;
  if (c < 0x80u)
    n = 1;
  else if ((c & 0xE0u) == 0xC0u && c >= 0xC2u)
    n = 2;
  else if ((c & 0xF0u) == 0xE0u)
    n = 3;
  else if ((c & 0xF8u) == 0xF0u && c <= 0xF4u)
    n = 4;
  // A sequence cut short by the end of `s` counts as broken.
  if (n == 0 || n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 0;
  }
  return n;
}

// Keeps whole, printable characters only: an entry is one line of valid text.
std::string Clean(std::string_view s) {
  std::string out;
  while (!s.empty()) {
    const std::size_t n = CharLength(s);
    // A broken byte is dropped on its own, so the scan starts again at the very next byte.
    if (n == 0) {
      s.remove_prefix(1);
      continue;
    }
    const auto c = static_cast<unsigned char>(s[0]);
    // Single-byte controls such as tab, newline and DEL are dropped; multi-byte characters are
    // kept as they are.
    if (n > 1 || (c >= 0x20u && c != 0x7Fu)) out.append(s.substr(0, n));
    s.remove_prefix(n);
  }
  return out;
}

}  // namespace

TextEntry::TextEntry(const TextStyle& style, const Rect& rect, std::string_view text, int valIdx)
    : style_(style), rect_(rect), text_(Clean(text)), caret_(text_.size()), valIdx_(valIdx) {}

// Does nothing unless everything is selected, and then empties the whole text.
void TextEntry::DeleteSelection() {
  if (!allSelected_) return;
  text_.clear();
  caret_ = 0;
  allSelected_ = false;
}

TextEntry::Outcome TextEntry::OnKey(Key key) {
  // Steps back to the previous lead byte: in "aé" (3 bytes) with the caret at 3, i stops at 2 (a
  // continuation byte) and then at 1, which is returned.
  auto prev = [this] {
    std::size_t i = caret_;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text_[--i]))) {
    }
    return i;
  };
  // Steps past one byte and then past its continuation bytes. At the end of the text it returns
  // caret_ itself.
  auto next = [this] {
    std::size_t i = caret_;
    if (i < text_.size()) ++i;
    while (i < text_.size() && IsContinuation(static_cast<unsigned char>(text_[i]))) ++i;
    return i;
  };
  switch (key) {
    case Key::kEnter:
      return Outcome::kConfirmed;
    case Key::kEscape:
      return Outcome::kCancelled;
    case Key::kBackspace:
      if (allSelected_) {
        DeleteSelection();
      } else if (caret_ > 0) {
        const std::size_t p = prev();
        text_.erase(p, caret_ - p);
        caret_ = p;
      }
      break;
    case Key::kDelete:
      if (allSelected_) {
        DeleteSelection();
      } else {
        // With the caret at the end, next() equals caret_ and zero bytes are erased.
        text_.erase(caret_, next() - caret_);
      }
      break;
    case Key::kLeft:
      // A full selection collapses to its start on Left and to its end on Right.
      caret_ = allSelected_ ? 0 : prev();
      allSelected_ = false;
      break;
    case Key::kRight:
      caret_ = allSelected_ ? text_.size() : next();
      allSelected_ = false;
      break;
    case Key::kHome:
      caret_ = 0;
      allSelected_ = false;
      break;
    case Key::kEnd:
      caret_ = text_.size();
      allSelected_ = false;
      break;
    case Key::kOther:
      break;
  }
  return Outcome::kEditing;
}

void TextEntry::Insert(std::string_view utf8) {
  const std::string clean = Clean(utf8);
  // Input with nothing left after cleaning keeps a full selection in place.
  if (clean.empty()) return;
  DeleteSelection();
  text_.insert(caret_, clean);
  caret_ += clean.size();
}

void TextEntry::Draw(vg::Context& vg) const {
  vg.BeginPath();
  vg.Rect(rect_.l, rect_.t, rect_.W(), rect_.H());
  vg.FillColor(style_.entryBackground);
  vg.Fill();

  const float pad = 4.0f;
  // The usable width is kept at 1 or more, even for an entry narrower than the padding.
  const float inner = std::max(rect_.W() - 2.0f * pad, 1.0f);
  vg.FontFace(style_.font);
  vg.FontSize(style_.size);
  vg.FontBlur(0.0f);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  const float textWidth = vg.TextAdvance(text_);
  // caret_ sits on a character boundary, so this prefix always measures whole characters.
  const float caretX = vg.TextAdvance(std::string_view(text_).substr(0, caret_));
  // Placed as the style aligns it; a text wider than the entry scrolls so that the caret stays in sight.
  float x = rect_.l + pad;
  if (textWidth <= inner) {
    if ((style_.align & vg::kAlignCenter) != 0)
      x = rect_.l + (rect_.W() - textWidth) / 2.0f;
    else if ((style_.align & vg::kAlignRight) != 0)
      x = rect_.r - pad - textWidth;
  } else if (caretX > inner) {
    // With a width of 100 and a caret at 130, the text moves 30 to the left, so the caret lands on
    // the right padding edge.
    x -= caretX - inner;
  }
  const float cy = (rect_.t + rect_.b) / 2.0f;

  // Clips text that has been scrolled past either edge of the entry.
  vg.Scissor(rect_.l, rect_.t, rect_.W(), rect_.H());
  if (allSelected_ && !text_.empty()) {
    vg.BeginPath();
    // The highlight spans the whole text, with 1 unit of margin on each side.
    vg.Rect(x - 1.0f, cy - style_.size * 0.5f, textWidth + 2.0f, style_.size);
    vg.FillColor(vg::WithAlpha(vg::Rgb(62, 120, 200), 160));
    vg.Fill();
  }
  vg.FillColor(style_.entryText);
  vg.Text(x, cy, text_);
  // An empty entry shows its caret even while "all" is selected: there is nothing to highlight.
  if (!allSelected_ || text_.empty()) {
    vg.BeginPath();
    vg.Rect(x + caretX, cy - style_.size * 0.5f, 1.0f, style_.size);
    vg.FillColor(style_.entryText);
    vg.Fill();
  }
}

}  // namespace fw
