// Real top-level windows on a private Xvfb server, this process's among hundreds of other programs', read back the
// way the plug-in reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "platform/main_window.h"
#include "platform/plugin_thread.h"
#include "platform/window_title_text.h"
#include "process_info.h"
#include "xvfb_display.h"

namespace {

using testing_support::WindowSpec;

WindowSpec Own(int width, int height) {
  WindowSpec spec;
  spec.width = width;
  spec.height = height;
  return spec;
}

// Sets DISPLAY for the test's lifetime.
class ScopedDisplay {
 public:
  explicit ScopedDisplay(const std::string& name) {
    const char* previous = std::getenv("DISPLAY");
    if (previous != nullptr) saved_ = previous;
    had_ = previous != nullptr;
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~ScopedDisplay() {
    if (had_) {
      setenv("DISPLAY", saved_.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST(X11Title, FindsThisProcesssWindowsAmongHundredsOverOneKeptConnection) {
  testing_support::XvfbDisplay server;
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs xvfb)";
  ASSERT_TRUE(server.AddOtherProgramsWindows(300));
  WindowSpec small = Own(300, 200);
  small.netName = "Ardour - Small";
  WindowSpec main = Own(900, 600);
  main.netName = "Ardour - Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 Mix";
  main.wmName = "ignored";
  main.framed = true;
  WindowSpec legacy = Own(400, 400);
  legacy.wmName = "Legacy title";
  for (const WindowSpec& spec : {small, main, legacy}) ASSERT_TRUE(server.AddWindow(spec));
  server.Sync();
  const ScopedDisplay display(server.Name());
  const std::set<std::string> socketsBefore = testing_support::OpenSockets();

  // The plug-in's own thread leaves X alone: no connection, no windows.
  std::size_t onPluginThread = 1;
  std::thread([&] {
    const platform::ScopedPluginThread mark;
    onPluginThread = platform::ListOwnX11Windows().size();
  }).join();
  EXPECT_EQ(onPluginThread, 0u);
  EXPECT_EQ(testing_support::OpenSockets(), socketsBefore);

  const auto windows = platform::ListOwnX11Windows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0].title, "Ardour - Small");
  EXPECT_EQ(windows[1].title, *main.netName);
  EXPECT_EQ(windows[2].title, "Legacy title");
  EXPECT_EQ(platform::FindMainWindowTitle(), *main.netName);

  const std::set<std::string> socketsAfter = testing_support::OpenSockets();
  EXPECT_EQ(socketsAfter.size(), socketsBefore.size() + 1) << "one connection, kept";
  for (int i = 0; i < 5; ++i) platform::ListOwnX11Windows();
  EXPECT_EQ(testing_support::OpenSockets(), socketsAfter) << "the same connection serves every lookup";

  unsetenv("DISPLAY");
  EXPECT_EQ(platform::FindMainWindowTitle(), "");
}

TEST(X11Title, TitlesInEveryEncodingBecomeUtf8OrNothing) {
  testing_support::XvfbDisplay server;
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs xvfb)";
  struct Case {
    std::optional<std::string> netName;
    std::optional<std::string> wmName;
    const char* wmNameType;
    const char* title;
  };
  const Case cases[] = {
      {std::nullopt, "Caf\xE9 \xBD", "STRING", "Caf\xC3\xA9 \xC2\xBD"},  // Latin-1
      {std::nullopt, "Caf\xC3\xA9", "UTF8_STRING", "Caf\xC3\xA9"},
      {std::nullopt, "\x1B%GCaf\xC3\xA9\x1B%@", "COMPOUND_TEXT", ""},
      {"Bad \xFF\xFE", "Fallback", "STRING", "Fallback"},  // a UTF-8 title that is not UTF-8 is no title
      {"Net", "Legacy", "STRING", "Net"},
  };
  for (const Case& c : cases) {
    WindowSpec spec = Own(200, 100);
    spec.netName = c.netName;
    spec.wmName = c.wmName;
    spec.wmNameType = c.wmNameType;
    ASSERT_TRUE(server.AddWindow(spec));
  }
  server.Sync();
  const ScopedDisplay display(server.Name());
  const auto windows = platform::ListOwnX11Windows();
  ASSERT_EQ(windows.size(), std::size(cases));
  for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(windows[i].title, cases[i].title) << i;
}

TEST(TitleToUtf8, AcceptsOnlyWellFormedUtf8AndConvertsLatin1) {
  using platform::TitleEncoding;
  struct Case {
    std::string bytes;
    TitleEncoding encoding;
    std::string utf8;
    bool cutShort = false;  // the start of a longer title
  };
  const Case cases[] = {
      {"\xE9\xFF\x7F", TitleEncoding::kLatin1, "\xC3\xA9\xC3\xBF\x7F"},
      {std::string("ab\0cd", 5), TitleEncoding::kLatin1, "ab"},
      {std::string("\xC3\xA9\0\xFF", 4), TitleEncoding::kUtf8, "\xC3\xA9"},
      {"\xF0\x9F\x8E\xB5 \xF4\x8F\xBF\xBF", TitleEncoding::kUtf8, "\xF0\x9F\x8E\xB5 \xF4\x8F\xBF\xBF"},
      {"\xC0\xAF", TitleEncoding::kUtf8, ""},          // overlong
      {"\xED\xA0\x80", TitleEncoding::kUtf8, ""},      // a surrogate
      {"\xF4\x90\x80\x80", TitleEncoding::kUtf8, ""},  // above U+10FFFF
      {"ok \xE2\x80", TitleEncoding::kUtf8, ""},       // cut short, and all there is: malformed
      {"ok \xE2\x80", TitleEncoding::kUtf8, "ok ", true},
      {"\xF0\x9F\x8E\xB5\xF0\x9F\x8E", TitleEncoding::kUtf8, "\xF0\x9F\x8E\xB5", true},
      {"\xF0\x9F\x8E\xB5\xF0", TitleEncoding::kUtf8, "\xF0\x9F\x8E\xB5", true},
      {"\xF0\x9F\x8E\xB5", TitleEncoding::kUtf8, "\xF0\x9F\x8E\xB5", true},  // cut between characters
      {"ok \xFF\xE2\x80", TitleEncoding::kUtf8, "", true},                   // malformed before the cut
      {"\x80", TitleEncoding::kUtf8, ""},
      {"plain", TitleEncoding::kOther, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::TitleToUtf8(c.bytes, c.encoding, c.cutShort), c.utf8) << c.bytes;
}

}  // namespace
