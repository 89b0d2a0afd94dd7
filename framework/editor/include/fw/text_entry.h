#pragma once
// The single-line text entry that the framework draws over a control: a UTF-8 text, a caret, and "all selected"
// when it opens so that typing replaces the text. Graphics owns at most one and routes keys to it.
// [main-thread]

#include <cstddef>
#include <string>
#include <string_view>

#include "fw/editor_types.h"

namespace vg {
class Context;
}

namespace fw {

class TextEntry {
 public:
  enum class Outcome { kEditing, kConfirmed, kCancelled };

  TextEntry(const TextStyle& style, const Rect& rect, std::string_view text, int valIdx);

  // Enter confirms, Escape cancels; the others edit. Returns what the key did to the entry.
  Outcome OnKey(Key key);
  // Inserts typed text at the caret (replacing the text while all of it is selected). Control characters and
  // broken UTF-8 are dropped, so the entry stays one line of valid text.
  void Insert(std::string_view utf8);
  void Draw(vg::Context& vg) const;

  const std::string& Text() const { return text_; }
  std::size_t Caret() const { return caret_; }  // byte offset, always on a character boundary
  bool AllSelected() const { return allSelected_; }
  const Rect& GetRect() const { return rect_; }
  int ValIdx() const { return valIdx_; }

 private:
  void DeleteSelection();

  TextStyle style_;
  Rect rect_;
  std::string text_;
  std::size_t caret_ = 0;
  bool allSelected_ = true;
  int valIdx_ = 0;
};

}  // namespace fw
