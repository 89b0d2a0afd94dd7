// Real top-level windows on a private Xvfb server, this process's among hundreds of other programs', read back the
// way the plug-in reads them: over a connection of its own, opened with the authority it reads itself, and for the
// project name on the process's title thread only.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/main_window.h"
#include "platform/window_title_text.h"
#include "platform/x11_authority.h"
#include "process_info.h"
#include "wait_until.h"
#include "x_client_calls.h"
#include "xvfb_display.h"

namespace {

using testing_support::WindowSpec;

WindowSpec Own(int width, int height) {
  WindowSpec spec;
  spec.width = width;
  spec.height = height;
  return spec;
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* previous = std::getenv(name);
    if (previous != nullptr) saved_ = previous;
    had_ = previous != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, saved_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

class ScopedDisplay : public ScopedEnv {
 public:
  explicit ScopedDisplay(const std::string& name) : ScopedEnv("DISPLAY", name) {}
};

// Bytes of an authority file: each entry is its family, then address, display number, protocol and data, each a
// big-endian 16-bit length before its bytes.
std::string AuthorityEntry(std::uint16_t family, const std::string& address, const std::string& number,
                           const std::string& name, const std::string& data) {
  std::string bytes;
  auto number16 = [&bytes](std::size_t n) {
    bytes.push_back(static_cast<char>((n >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(n & 0xFF));
  };
  number16(family);
  for (const std::string* field : {&address, &number, &name, &data}) {
    number16(field->size());
    bytes += *field;
  }
  return bytes;
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name + "_" + std::to_string(getpid());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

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

TEST(SharedTitle, TheWindowSystemIsAskedOnTheTitleThreadOnlyAndNeverThroughLibXau) {
  testing_support::XvfbDisplay server;
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs xvfb)";
  ASSERT_TRUE(server.AddOwnWindow("Host - First", 900, 600));
  const ScopedDisplay display(server.Name());
  testing_support::ResetXClientCalls();

  // The caller gets no answer at once and asks again: the title thread answers meanwhile.
  platform::ForgetSharedMainWindowTitle();
  const double now = 500.0;
  EXPECT_EQ(platform::SharedMainWindowTitle(now), std::nullopt);
  std::optional<std::string> title;
  EXPECT_TRUE(testing_support::WaitUntil([&] { return (title = platform::SharedMainWindowTitle(now)).has_value(); }));
  EXPECT_EQ(title.value_or("(none)"), "Host - First");
  // Served from the one lookup for the period; the next period asks again.
  ASSERT_TRUE(server.AddOwnWindow("Host - Larger", 1000, 700));
  EXPECT_EQ(platform::SharedMainWindowTitle(now + 1.9).value_or("(none)"), "Host - First");
  EXPECT_EQ(platform::SharedMainWindowTitle(now + 2.0), std::nullopt);
  EXPECT_TRUE(testing_support::WaitUntil([&] { return platform::SharedMainWindowTitle(now + 2.0) == "Host - Larger"; }));

  const testing_support::XClientCalls calls = testing_support::RecordedXClientCalls();
  EXPECT_EQ(calls.connects.size(), 1u) << "one connection, kept";
  EXPECT_EQ(testing_support::CallsFromOtherThreads(calls.connects), 1) << "made on the title thread, not the caller's";
  EXPECT_TRUE(calls.xauLookups.empty()) << "libXau asked " << calls.xauLookups.size() << " times";
}

TEST(SharedTitle, AForkedChildAsksNoMoreAndEndsWithoutWaitingForTheParentsThread) {
  testing_support::XvfbDisplay server;
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs xvfb)";
  ASSERT_TRUE(server.AddOwnWindow("Host - Parent", 900, 600));
  const ScopedDisplay display(server.Name());
  platform::ForgetSharedMainWindowTitle();
  const double now = 900.0;
  ASSERT_TRUE(testing_support::WaitUntil([&] { return platform::SharedMainWindowTitle(now) == "Host - Parent"; }));

  // As a host's child whose exec failed: it asks once more (no answer, no lookup) and calls exit(), which ends the
  // module's objects: the parent's title thread is not waited for, nor the shared X connection shut down.
  testing_support::ResetXClientCalls();
  const pid_t child = fork();
  if (child == 0) {
    const bool asked = platform::SharedMainWindowTitle(now + 10.0).has_value();
    std::exit(asked ? 3 : 0);
  }
  ASSERT_GT(child, 0);
  int status = -1;
  const bool ended = testing_support::WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(ended) << "the child hung at its end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The parent's connection still serves it, as it was.
  ASSERT_TRUE(server.AddOwnWindow("Host - Parent Again", 1000, 700));
  EXPECT_TRUE(testing_support::WaitUntil(
      [&] { return platform::SharedMainWindowTitle(now + 2.0) == "Host - Parent Again"; }));
  EXPECT_TRUE(testing_support::RecordedXClientCalls().connects.empty()) << "the parent had to connect anew";
}

TEST(X11Authority, TheCookieTheServerAsksForIsReadWithoutLibXau) {
  const std::string cookie(16, '\x5A');
  const std::string right = WriteFile("kv_xauth_right", AuthorityEntry(platform::kX11FamilyWild, "", "",
                                                                       std::string(platform::kX11MitCookie), cookie));
  const std::string wrong = WriteFile("kv_xauth_wrong", AuthorityEntry(platform::kX11FamilyWild, "", "",
                                                                       std::string(platform::kX11MitCookie),
                                                                       std::string(16, '\x11')));
  std::optional<ScopedEnv> authority(std::in_place, "XAUTHORITY", right);
  testing_support::XvfbDisplay server(right);
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start with -auth";
  ASSERT_TRUE(server.AddOwnWindow("Host - Locked", 900, 600));
  const ScopedDisplay display(server.Name());
  testing_support::ResetXClientCalls();

  // A refused cookie gives no windows and no failure; the right one, on a new connection, gives them.
  authority.emplace("XAUTHORITY", wrong);
  EXPECT_TRUE(platform::ListOwnX11Windows().empty());
  authority.emplace("XAUTHORITY", right);
  EXPECT_EQ(platform::FindMainWindowTitle(), "Host - Locked");
  EXPECT_TRUE(testing_support::RecordedXClientCalls().xauLookups.empty());
  std::filesystem::remove(right);
  std::filesystem::remove(wrong);
}

TEST(X11Authority, EntriesAreReadAndTheCookieChosenAsLibXauChoosesIt) {
  using platform::X11Peer;
  using namespace std::string_literals;
  const std::string mit(platform::kX11MitCookie);
  const std::string bytes = AuthorityEntry(platform::kX11FamilyLocal, "studio", "1", mit, "local-1") +
                            AuthorityEntry(platform::kX11FamilyLocal, "studio", "0", "XDM-AUTHORIZATION-1", "xdm") +
                            AuthorityEntry(platform::kX11FamilyLocal, "studio", "0", mit, "local-0") +
                            AuthorityEntry(platform::kX11FamilyInternet, "\x0A\x00\x00\x05"s, "0", mit, "net-0") +
                            AuthorityEntry(platform::kX11FamilyLocal, "other", "", mit, "other-any") +
                            AuthorityEntry(platform::kX11FamilyWild, "", "7", mit, "wild-7");
  const auto entries = platform::ParseX11Authority(bytes);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[3].address, "\x0A\x00\x00\x05"s);
  // A cut-off entry ends the list; what came before it stays.
  EXPECT_EQ(platform::ParseX11Authority(bytes + std::string("\x01\x00\x00\x05" "ab", 6)).size(), 6u);
  EXPECT_TRUE(platform::ParseX11Authority(std::string("\x01", 1)).empty());

  struct Case {
    std::vector<X11Peer> peers;
    const char* number;
    const char* data;  // nullptr: none
  };
  const Case cases[] = {
      {{{platform::kX11FamilyLocal, "studio"}}, "0", "local-0"},  // the XDM entry before it is passed over
      {{{platform::kX11FamilyLocal, "studio"}}, "1", "local-1"},
      {{{platform::kX11FamilyLocal, "studio"}}, "2", nullptr},
      {{{platform::kX11FamilyLocal, "other"}}, "2", "other-any"},  // an empty number serves every display
      {{{platform::kX11FamilyInternet6, std::string(16, '\0')}, {platform::kX11FamilyInternet, "\x0A\x00\x00\x05"s}},
       "0",
       "net-0"},
      {{{platform::kX11FamilyInternet, "\x0A\x00\x00\x06"s}}, "7", "wild-7"},  // the wildcard serves every address
      {{}, "7", "wild-7"},
  };
  for (const Case& c : cases) {
    const auto found = platform::FindX11Cookie(entries, c.peers, c.number);
    EXPECT_EQ(found ? found->data : std::string("(none)"), c.data != nullptr ? c.data : "(none)") << c.number;
  }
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
