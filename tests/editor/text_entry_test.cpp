#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "fw/graphics.h"

namespace {

using fw::Key;

class Field : public fw::Control {
 public:
  explicit Field(const fw::Rect& r) : fw::Control(r) {}
  void OnMouseDown(float, float, const fw::MouseMod&) override {
    GetUI()->CreateTextEntry(*this, GetTextStyle(), {GetRECT().l, GetRECT().t, GetRECT().r, GetRECT().t + 32}, initial,
                             0);
  }
  void OnTextEntryCompletion(const char* text, int valIdx) override {
    completed = text;
    index = valIdx;
  }
  std::string initial = "Café";
  std::optional<std::string> completed;
  int index = -1;
};

class TextEntry : public ::testing::Test {
 protected:
  TextEntry() : ui(840, 468) {
    field = static_cast<Field*>(ui.AttachControl(std::make_unique<Field>(fw::Rect{604, 122, 788, 182}), 4));
    ui.OnMouseDown(610, 130);
  }
  fw::Graphics ui;
  Field* field = nullptr;
};

TEST_F(TextEntry, EnterConfirmsEscapeCancels) {
  ASSERT_NE(ui.GetTextEntry(), nullptr);
  EXPECT_EQ(ui.GetTextEntry()->GetRect(), (fw::Rect{604, 122, 788, 154}));
  ui.OnTextInput("Song");  // the whole text is selected when the entry opens: typing replaces it
  EXPECT_TRUE(ui.OnKeyDown(Key::kEnter));
  EXPECT_EQ(ui.GetTextEntry(), nullptr);
  EXPECT_EQ(field->completed, "Song");
  EXPECT_EQ(field->index, 0);

  field->completed.reset();
  ui.OnMouseDown(610, 130);
  ui.OnKeyDown(Key::kEscape);
  EXPECT_EQ(ui.GetTextEntry(), nullptr);
  EXPECT_FALSE(field->completed.has_value());
  EXPECT_FALSE(ui.OnKeyDown(Key::kEnter));  // no entry: the key is not taken
}

TEST_F(TextEntry, LosingFocusConfirms) {
  ui.OnFocusLost();
  EXPECT_EQ(field->completed, "Café");
  field->completed.reset();
  ui.OnMouseDown(610, 130);
  ui.OnMouseDown(610, 140);  // inside the entry: still editing
  EXPECT_NE(ui.GetTextEntry(), nullptr);
  ui.OnMouseDown(10, 10);  // elsewhere: confirmed
  EXPECT_EQ(ui.GetTextEntry(), nullptr);
  EXPECT_EQ(field->completed, "Café");
}

TEST_F(TextEntry, TheWheelConfirmsItWhereverItTurns) {
  // The entry does not move with what the wheel scrolls, so it ends first.
  ui.OnTextInput("Song");
  ui.OnMouseWheel(700, 130, -1.0f);
  EXPECT_EQ(ui.GetTextEntry(), nullptr);
  EXPECT_EQ(field->completed, "Song");
}

TEST_F(TextEntry, EditingKeysWorkOnWholeCharacters) {
  struct Case {
    std::vector<Key> keys;
    const char* typed;
    const char* result;
  };
  const Case cases[] = {
      {{Key::kBackspace}, "", ""},                // the selection goes
      {{Key::kEnd, Key::kBackspace}, "", "Caf"},  // é is two bytes, removed as one
      {{Key::kEnd, Key::kLeft, Key::kBackspace}, "", "Caé"},
      {{Key::kHome, Key::kDelete}, "", "afé"},
      {{Key::kRight, Key::kLeft}, "x", "Cafxé"},
      {{Key::kHome}, "Ü", "ÜCafé"},
      {{Key::kEnd}, "a\nb\x01\xC3", "Caféab"},  // control characters and broken bytes are dropped
      {{Key::kOther, Key::kEnd}, "", "Café"},
  };
  for (const Case& c : cases) {
    ui.OnMouseDown(610, 130);
    for (Key k : c.keys) ui.OnKeyDown(k);
    ui.OnTextInput(c.typed);
    ui.OnKeyDown(Key::kEnter);
    EXPECT_EQ(field->completed, c.result) << c.result;
  }
}

TEST_F(TextEntry, IsDrawnAndErasedAfterwards) {
  ui.SetAllControlsDirty();
  vg::Image image(840, 468);
  ui.Draw(image, 1.0f, true);
  EXPECT_FALSE(ui.IsDirty());
  ui.OnTextInput("x");
  EXPECT_EQ(ui.DirtyRect(), (fw::Rect{604, 122, 788, 154}));
  ui.Draw(image, 1.0f, false);
  EXPECT_EQ(image.PixelAt(700, 125), (vg::Pixel{30, 32, 36, 255}));  // the entry's background
  ui.OnKeyDown(Key::kEscape);
  // The entry's area, and the whole field it edited, which may look different while the entry is open.
  EXPECT_EQ(ui.DirtyRect(), (fw::Rect{604, 122, 788, 182}));
  ui.Draw(image, 1.0f, false);
  EXPECT_EQ(image.PixelAt(700, 125), (vg::Pixel{0, 0, 0, 255}));
}

TEST_F(TextEntry, ShowsItsCaretWhenEmpty) {
  // Left of the text, 4 units in; the caret is one unit wide and as tall as the text.
  auto caretShown = [this] {
    vg::Image image(840, 468);
    ui.Draw(image, 1.0f, true);
    return image.PixelAt(608, 138) == vg::Pixel{255, 255, 255, 255};
  };
  ui.OnKeyDown(Key::kEscape);
  field->initial = "";
  ui.OnMouseDown(610, 130);
  EXPECT_TRUE(ui.GetTextEntry()->AllSelected());
  EXPECT_TRUE(caretShown()) << "a new, empty entry";
  ui.OnTextInput("x");
  ui.OnKeyDown(Key::kBackspace);
  EXPECT_TRUE(caretShown()) << "an entry emptied by typing";
}

}  // namespace
