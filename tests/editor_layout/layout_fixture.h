#pragma once
// A real plug-in under the fake clock with its editor open offscreen, as a host would open it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/layout.h"
#include "engine_fixture.h"
#include "fw/graphics.h"
#include "korvelin/korvelin.h"

namespace layout_test {

class LayoutTest : public testing_support::EngineTest {
 protected:
  LayoutTest() {
    // The language file lives in the settings folder, which the engine fixture points at a folder of the tests.
    plugin = Make();
  }

  fw::Graphics& Open() {
    fw::EditorView* view = plugin->OpenEditor();
    auto* ui = dynamic_cast<fw::Graphics*>(view);
    EXPECT_NE(ui, nullptr);
    return *ui;
  }
  fw::Graphics& Ui() { return *dynamic_cast<fw::Graphics*>(plugin->GetEditor()); }

  fw::Control& Tagged(int tag) {
    fw::Control* c = Ui().GetControlWithTag(tag);
    EXPECT_NE(c, nullptr) << "tag " << tag;
    return *c;
  }
  bool Visible(int tag) { return !Tagged(tag).IsHidden(); }
  // Whether every control of the group is shown (true) or hidden (false); fails when the group mixes both.
  bool GroupVisible(const char* group) {
    int shown = 0, hidden = 0;
    Ui().ForControlInGroup(group, [&](fw::Control& c) { (c.IsHidden() ? hidden : shown)++; });
    EXPECT_TRUE(shown == 0 || hidden == 0) << group;
    EXPECT_GT(shown + hidden, 0) << group;
    return shown > 0;
  }

  // A click as the window delivers it: press and release at one point.
  void Click(float x, float y) {
    Ui().OnMouseDown(x, y);
    Ui().OnMouseUp(x, y);
  }

  double Param(int index) const { return plugin->GetParam(index)->Value(); }

  std::unique_ptr<korvelin::Korvelin> plugin;
};

}  // namespace layout_test
