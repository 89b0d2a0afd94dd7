// The controls' handlers on a real plug-in: parameters flipped through the editor delegate, RESET's confirmation,
// the project-name field, cursors, and hidden controls.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/controls.h"
#include "fw/offscreen_window.h"
#include "layout_fixture.h"

namespace layout_test {
namespace {

// What a format wrapper would hear of the editor's changes.
class RecordingListener final : public fw::ParamEditListener {
 public:
  void BeginEdit(int idx) override { events.push_back("begin " + std::to_string(idx)); }
  void SetValue(int idx, double normalized) override {
    events.push_back("value " + std::to_string(idx) + " " + std::to_string(normalized));
  }
  void EndEdit(int idx) override { events.push_back("end " + std::to_string(idx)); }
  std::vector<std::string> events;
};

class ControlsTest : public LayoutTest {
 protected:
  ControlsTest() {
    plugin->SetParamEditListener(&listener);
    Open();
  }
  ~ControlsTest() override { plugin->SetParamEditListener(nullptr); }

  void AddEntries(int n) {
    plugin->WithProject([n](korvelin::ProjectState& s) {
      for (int i = 0; i < n; ++i)
        s.workLog.Add({"id" + std::to_string(i), "alice", 10.0, 20.0, "", false, 0});
    });
  }
  std::size_t Entries() { return State(*plugin).workLog.Entries().size(); }

  RecordingListener listener;
};

TEST_F(ControlsTest, TheStartStopButtonFlipsTimerRunningOnAReleaseOnItsFace) {
  Click(300, 330);
  EXPECT_EQ(Param(korvelin::kParamTimerRunning), 1.0);
  EXPECT_EQ(Tagged(korvelin::kTagMainButton).GetValue(), 1.0);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"begin 0", "value 0 1.000000", "end 0"}));
  Click(300, 330);
  EXPECT_EQ(Param(korvelin::kParamTimerRunning), 0.0);

  // Releases off the face take the press back, also inside the wider draw rect; the right edge is outside.
  struct Case {
    float x, y;
    bool flips;
  };
  const Case cases[] = {{571.0f, 330.0f, false}, {570.9f, 330.0f, true}, {590.0f, 330.0f, false},
                        {300.0f, 381.0f, false}, {300.0f, 380.9f, true}, {48.0f, 287.0f, true}};
  for (const Case& c : cases) {
    const double before = Param(korvelin::kParamTimerRunning);
    Ui().OnMouseDown(300, 330);
    EXPECT_TRUE(dynamic_cast<korvelin::MainButtonControl&>(Tagged(korvelin::kTagMainButton)).IsPressed());
    Ui().OnMouseUp(c.x, c.y);
    EXPECT_FALSE(dynamic_cast<korvelin::MainButtonControl&>(Tagged(korvelin::kTagMainButton)).IsPressed());
    EXPECT_EQ(Param(korvelin::kParamTimerRunning) != before, c.flips) << c.x << "," << c.y;
  }
}

TEST_F(ControlsTest, AChangeOfNoParameterReachesNobody) {
  plugin->SetParameterFromUI(-1, 1.0);
  plugin->SetParameterFromUI(korvelin::kNumParams, 1.0);
  EXPECT_TRUE(listener.events.empty());

  // Without a listener the editor still sets the parameter.
  plugin->SetParamEditListener(nullptr);
  Click(300, 330);
  EXPECT_EQ(Param(korvelin::kParamTimerRunning), 1.0);
  EXPECT_TRUE(listener.events.empty());
}

TEST_F(ControlsTest, TheSwitchFlipsOnThePressAndTakesClicksNearItsTrack) {
  plugin->OpenSettings();
  ASSERT_EQ(Param(korvelin::kParamProjectNameFromDaw), 1.0);
  Ui().OnMouseDown(343, 244);  // 3 units left of and above the track
  EXPECT_EQ(Param(korvelin::kParamProjectNameFromDaw), 0.0) << "on the press";
  Ui().OnMouseUp(343, 244);
  EXPECT_EQ(Param(korvelin::kParamProjectNameFromDaw), 0.0);
  Click(341.9f, 258);  // more than 4 units off: the overlay under it takes the click
  EXPECT_EQ(Param(korvelin::kParamProjectNameFromDaw), 0.0);
  Click(395.9f, 272.9f);
  EXPECT_EQ(Param(korvelin::kParamProjectNameFromDaw), 1.0);
}

TEST_F(ControlsTest, TheDateFormatSegmentIsTheOneUnderThePointer) {
  plugin->OpenSettings();
  struct Case {
    float x;
    double plain;
  };
  const Case cases[] = {{271.9f, 0}, {272.0f, 1}, {331.9f, 1}, {332.0f, 2}, {391.9f, 2}, {212.0f, 0}};
  for (const Case& c : cases) {
    Click(c.x, 290);
    EXPECT_EQ(Param(korvelin::kParamDateFormat), c.plain) << c.x;
  }
  auto& segmented = dynamic_cast<korvelin::SegmentedControl&>(*Ui().GetControl(6));
  EXPECT_EQ(segmented.SegmentAt(100.0f), 0) << "kept within the segments";
  EXPECT_EQ(segmented.SegmentAt(900.0f), 2);
  Ui().OnMouseMove(300, 290);
  EXPECT_EQ(segmented.HoverIndex(), 1);
}

TEST_F(ControlsTest, ResetAsksForConfirmationAndFallsBackAfterThirtyRefreshes) {
  AddEntries(3);
  plugin->OpenSettings();
  auto& reset = dynamic_cast<korvelin::ResetControl&>(Tagged(korvelin::kTagReset));

  Click(700, 160);
  EXPECT_TRUE(reset.IsArmed());
  EXPECT_EQ(Entries(), 3u);
  Click(700, 160);
  EXPECT_FALSE(reset.IsArmed());
  EXPECT_EQ(Entries(), 0u) << "the second click resets the log";

  AddEntries(2);
  Click(700, 160);
  for (int i = 0; i < 30; ++i) Tick(0.1, *plugin);
  EXPECT_TRUE(reset.IsArmed()) << "still armed after 30 refreshes";
  EXPECT_EQ(reset.ArmedRefreshes(), 30);
  Tick(0.1, *plugin);
  EXPECT_FALSE(reset.IsArmed()) << "falls back on the 31st";
  Click(700, 160);
  EXPECT_TRUE(reset.IsArmed()) << "the next click only arms";
  EXPECT_EQ(Entries(), 2u);

  // Hidden while the language list is open: no click reaches it.
  Click(700, 160);
  AddEntries(1);
  plugin->SetLanguageListOpen(true);
  EXPECT_TRUE(reset.IsHidden());
  EXPECT_NE(Ui().HitTest(700, 160), &reset);
}

TEST_F(ControlsTest, TheProjectNameFieldSetsACustomName) {
  Ui().OnMouseMove(700, 150);
  EXPECT_EQ(Ui().GetMouseCursor(), fw::Cursor::kIBeam);
  Click(700, 150);
  const fw::TextEntry* entry = Ui().GetTextEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetRect(), (fw::Rect{604, 122, 788, 154}));
  EXPECT_EQ(entry->ValIdx(), 0);
  Ui().OnTextInput("  Night Drive*  ");
  Ui().OnKeyDown(fw::Key::kEnter);
  EXPECT_EQ(Ui().GetTextEntry(), nullptr);
  EXPECT_EQ(plugin->GetProjectName(), "Night Drive");
  EXPECT_TRUE(plugin->CustomName());

  // The entry shows the current name; confirming it empty hands over an empty text.
  Click(700, 150);
  ASSERT_NE(Ui().GetTextEntry(), nullptr);
  EXPECT_EQ(Ui().GetTextEntry()->Text(), "Night Drive");
  Ui().OnKeyDown(fw::Key::kBackspace);  // all selected: clears it
  Ui().OnKeyDown(fw::Key::kEnter);
  EXPECT_EQ(plugin->GetProjectName(), "");
  EXPECT_FALSE(plugin->CustomName());

  Ui().OnMouseMove(100, 100);
  EXPECT_EQ(Ui().GetMouseCursor(), fw::Cursor::kArrow);
}

// Pixels of text (brighter than the card, as even the faint "Click to name" is) in the card's name lines below the
// entry, which covers only the first 32 units.
int TextPixelsBelowTheNameEntry(const vg::Image& image) {
  int count = 0;
  for (int y = 155; y < 174; ++y) {
    for (int x = 614; x < 780; ++x) {
      const vg::Pixel p = image.PixelAt(x, y);
      count += std::max({p.r, p.g, p.b}) > 60 ? 1 : 0;
    }
  }
  return count;
}

TEST_F(ControlsTest, WhileTheNameIsTypedOnlyTheEntryShowsIt) {
  fw::OffscreenWindow window(Ui());
  // A name, none ("Click to name"), and one that takes two lines.
  for (const char* name : {"Night Drive", "", "Late Night Drive Mix Session With Strings"}) {
    SCOPED_TRACE(name);
    plugin->SetCustomProjectName(name);
    Tick(0.1, *plugin);
    EXPECT_GT(TextPixelsBelowTheNameEntry(window.RenderAtDrawScale()), 0) << "the name as the card shows it";
    Click(700, 150);
    ASSERT_NE(Ui().GetTextEntry(), nullptr);
    EXPECT_EQ(TextPixelsBelowTheNameEntry(window.RenderAtDrawScale()), 0) << "the name gives way to the entry";
    Ui().OnKeyDown(fw::Key::kEscape);
    EXPECT_GT(TextPixelsBelowTheNameEntry(window.RenderAtDrawScale()), 0) << "and comes back when it closes";
  }
}

TEST_F(ControlsTest, ALockedNameCannotBeEdited) {
  // A saved state with the name-locked flag: version, carried seconds, an empty name, then the flag.
  fw::ByteChunk chunk;
  ASSERT_TRUE(plugin->SerializeState(chunk));
  std::vector<std::uint8_t> bytes(chunk.Bytes().begin(), chunk.Bytes().end());
  ASSERT_GT(bytes.size(), 20u);
  bytes[16] = 1;
  ASSERT_GT(plugin->UnserializeState(fw::ByteChunk(bytes), 0), 0);
  ASSERT_TRUE(plugin->NameLocked());

  Ui().OnMouseMove(700, 150);
  EXPECT_EQ(Ui().GetMouseCursor(), fw::Cursor::kArrow) << "the pointer keeps its shape";
  Click(700, 150);
  EXPECT_EQ(Ui().GetTextEntry(), nullptr);
}

TEST_F(ControlsTest, TheViewSwitchesShowTheHandCursor) {
  Ui().OnMouseMove(778, 55);
  EXPECT_EQ(Ui().GetMouseCursor(), fw::Cursor::kHand);
  Ui().OnMouseMove(700, 20);
  EXPECT_EQ(Ui().GetMouseCursor(), fw::Cursor::kArrow);
}

TEST_F(ControlsTest, ADoubleClickSetsTheButtonsParameterBackToItsDefault) {
  Click(300, 330);
  ASSERT_EQ(Param(korvelin::kParamTimerRunning), 1.0);
  Ui().OnMouseDblClick(300, 330);
  EXPECT_EQ(Param(korvelin::kParamTimerRunning), 0.0);
}

}  // namespace
}  // namespace layout_test
