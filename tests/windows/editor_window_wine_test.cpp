// The editor of each Windows deliverable in a host's window under Wine, opened through the real ABI of the built DLL
// (CLAP "win32" with and without the host's timer-support, VST3 IPlugView on "HWND") and used with real input
// (SendInput): the start/stop button, the pointer's shapes, the compact/full switch, the corner grip and its scale
// limits, repainting, a larger window given by the host, the wheel (and VST3's onWheel), typing into an entry (a
// surrogate pair included) with Enter, Escape, a click elsewhere and a real loss of the focus; and the idle tick
// running on the host's UI thread, from its message loop only, with no thread of the plug-in's own.
//
// What these runs cannot show of Windows: Wine draws through X without a window manager and at 96 DPI (the window
// keeps the host's pixels either way, but no scaled host is tried); typed characters arrive as VK_PACKET units
// (KEYEVENTF_UNICODE), not through a keyboard layout, dead keys or an IME; no real host's accelerator table or dialog
// manager sits in the message loop (WM_GETDLGCODE is answered but not exercised); and Wine gives the wheel to the
// window under the pointer, as Windows 10 does by default, so a host that gets the wheel itself is shown through
// VST3's onWheel only.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugin_under_test.h"
#include "state_view.h"
#include "win32_test_host.h"

#include <tlhelp32.h>  // after <windows.h>

namespace wintest {
namespace {

// Positions of the editor in pixels at scale 1 (its design units).
constexpr POINT kStartStop{48 + 523 / 2, 287 + 94 / 2};
constexpr POINT kSettingsButton{695, 335};
constexpr POINT kProjectName{650, 135};
constexpr POINT kCompactSwitch{778, 55};
constexpr POINT kFullSwitch{305, 25};
constexpr POINT kWorkLogTab{200, 99};
constexpr POINT kNothing{300, 200};         // the display, which takes no clicks
constexpr std::uint32_t kPanel = 0x111317;  // the panel's background

enum class Format { kClapHostTimers, kClapNoTimers, kVst3 };

struct Case {
  const char* name;
  Format format;
};

std::string Built(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

// Threads of this process that started in `module`'s code: a thread of the plug-in's own.
int ThreadsStartedIn(HMODULE module) {
  using QueryThread = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QueryThread>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(module) + dos->e_lfanew);
  const auto begin = reinterpret_cast<std::uintptr_t>(module);
  const std::uintptr_t end = begin + nt->OptionalHeader.SizeOfImage;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    if (thread == nullptr) continue;
    std::uintptr_t start = 0;
    constexpr int kThreadQuerySetWin32StartAddress = 9;
    if (query(thread, kThreadQuerySetWin32StartAddress, &start, sizeof start, nullptr) == 0 && start >= begin &&
        start < end) {
      ++count;
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return count;
}

bool CursorIs(LPCWSTR shape) {
  return GetCursor() == LoadCursorW(nullptr, shape);
}

class EditorWindowWineTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const std::string clap = Built("KV_WIN_CLAP");
    const std::string vst3 = Built("KV_WIN_VST3_DLL");
    ASSERT_FALSE(clap.empty() || vst3.empty()) << "KV_WIN_CLAP and KV_WIN_VST3_DLL name the built DLLs";
    host_ = std::make_unique<TestHost>();
    switch (GetParam().format) {
      case Format::kClapHostTimers:
        plugin_ = LoadClap(clap, true, *host_);
        break;
      case Format::kClapNoTimers:
        plugin_ = LoadClap(clap, false, *host_);
        break;
      case Format::kVst3:
        plugin_ = LoadVst3(vst3, *host_);
        break;
    }
    std::string error;
    ASSERT_TRUE(plugin_->Create(error)) << error;
  }

  void TearDown() override {
    plugin_.reset();
    host_.reset();
  }

  void OpenEditor() {
    std::string error;
    ASSERT_TRUE(plugin_->OpenEditor(error)) << error;
    ASSERT_NE(Editor(), nullptr);
    ASSERT_TRUE(host_->Until([&] { return !Pixels(Editor(), 20, 20, 1, 1).empty(); }));
  }

  HWND Editor() const { return host_->Editor(); }
  bool EditorIs(int w, int h) const {
    const SIZE s = ClientSize(Editor());
    const SIZE c = ClientSize(host_->Container());
    return s.cx == w && s.cy == h && c.cx == w && c.cy == h;
  }
  void ClickAt(POINT p) { Click(Editor(), p.x, p.y); }

  integration::StateView Saved() { return integration::ReadState(plugin_->SaveState()); }

  // A state whose project name may be typed, with `entries` work-log entries.
  void LoadEditableState(int entries) {
    integration::StateSpec spec;
    spec.projectName = "Before";
    spec.nameLocked = false;
    spec.customName = true;
    for (int i = 0; i < entries; ++i) {
      const std::string start = std::to_string(1700000000 + i * 7200);
      const std::string end = std::to_string(1700000000 + i * 7200 + 3600);
      spec.workLog += "E\tknown-" + std::to_string(i) + "\tKnown Person\t" + start + ".000\t" + end + ".000\t0\t" +
                      end + ".000\tsession " + std::to_string(i) + "\n";
    }
    ASSERT_TRUE(plugin_->LoadState(integration::MakeState(spec)));
  }

  // Opens the project-name entry with a click and waits until the editor holds the keyboard.
  void OpenNameEntry() {
    // Each click lands elsewhere on the field, so that two in a row never make a double click.
    nameClickX_ += 20;
    Click(Editor(), nameClickX_, kProjectName.y);
    ASSERT_TRUE(host_->Until([&] { return GetFocus() == Editor(); })) << "the entry never took the keyboard";
  }

  std::unique_ptr<TestHost> host_;
  std::unique_ptr<PluginUnderTest> plugin_;
  int nameClickX_ = 610;
};

TEST_P(EditorWindowWineTest, OpensAsAChildOfTheHostsWindowAndTakesTheMouse) {
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  EXPECT_FALSE(plugin_->AcceptsX11()) << "only the platform's own window type";
  EXPECT_EQ(GetParent(Editor()), host_->Container());
  EXPECT_EQ(GetWindowThreadProcessId(Editor(), nullptr), GetCurrentThreadId());
  EXPECT_TRUE(EditorIs(840, 468));

  // A press and release on start/stop flips "Timer running"; a second click flips it back.
  ClickAt(kStartStop);
  EXPECT_TRUE(host_->Until([&] { return plugin_->TimerRunning() > 0.5; }));
  ClickAt(kStartStop);
  EXPECT_TRUE(host_->Until([&] { return plugin_->TimerRunning() < 0.5; }));

  // The pointer's shapes: I-beam over the name field, hand over the view switch, the diagonal over the grip.
  const struct {
    POINT at;
    LPCWSTR shape;
    const char* name;
  } kShapes[] = {{kProjectName, IDC_IBEAM, "I-beam"},
                 {kCompactSwitch, IDC_HAND, "hand"},
                 {{836, 464}, IDC_SIZENWSE, "grip"},
                 {kNothing, IDC_ARROW, "arrow"}};
  for (const auto& s : kShapes) {
    MoveTo(Editor(), s.at.x, s.at.y);
    EXPECT_TRUE(host_->Until([&] { return CursorIs(s.shape); })) << s.name;
  }

  // The compact switch and back: the window and the host follow.
  ClickAt(kCompactSwitch);
  ASSERT_TRUE(host_->Until([&] { return EditorIs(330, 96); }));
  ASSERT_FALSE(plugin_->resizes.empty());
  EXPECT_EQ(plugin_->resizes.back(), std::make_pair(330, 96));
  ClickAt(kFullSwitch);
  ASSERT_TRUE(host_->Until([&] { return EditorIs(840, 468); }));

  // The corner grip scales the editor, between 0.75 and 2.0.
  ASSERT_EQ(host_->Drag(Editor(), 829, 457, 829 + 210, 457 + 117), "");
  EXPECT_TRUE(host_->Until([&] { return EditorIs(1050, 585); })) << ClientSize(Editor()).cx;
  ASSERT_EQ(host_->Drag(Editor(), 1050 - 11, 585 - 11, 100, 50), "");
  EXPECT_TRUE(host_->Until([&] { return EditorIs(630, 351); })) << ClientSize(Editor()).cx;
  EXPECT_EQ(plugin_->resizes.back(), std::make_pair(630, 351));

  // What the window shows comes back whole when it is painted again (WM_PAINT blits the DIB).
  const std::vector<std::uint32_t> shown = Pixels(Editor(), 0, 0, 630, 351);
  RedrawWindow(Editor(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Pixels(Editor(), 0, 0, 630, 351), shown);

  // A VST3 host gives the window a larger size of its own: the window takes it, the editor stays at the top left at
  // its size and the panel's background fills the rest; the window neither fights it nor asks again.
  if (plugin_->HostSetsSize(700, 400)) {
    const std::size_t asked = plugin_->resizes.size();
    ASSERT_TRUE(host_->Until([&] { return EditorIs(700, 400); }));
    EXPECT_TRUE(
        host_->Until([&] { return Pixels(Editor(), 640, 360, 50, 30) == std::vector<std::uint32_t>(1500, kPanel); }));
    EXPECT_EQ(Pixels(Editor(), 0, 0, 630, 351), shown);
    host_->Pump(200);
    EXPECT_TRUE(EditorIs(700, 400));
    EXPECT_EQ(plugin_->resizes.size(), asked);
  }

  // The largest scale, reached downwards (the pointer stops at the screen's edge; 1024 pixels of height suffice).
  ASSERT_GE(GetSystemMetrics(SM_CYSCREEN), 1000) << "the test's screen is too small for scale 2";
  ASSERT_EQ(host_->Drag(Editor(), 630 - 11, 351 - 11, 1900, 1900), "");
  EXPECT_TRUE(host_->Until([&] { return EditorIs(1680, 936); })) << ClientSize(Editor()).cx;
  EXPECT_EQ(plugin_->resizes.back(), std::make_pair(1680, 936));

  plugin_->CloseEditor();
  EXPECT_EQ(Editor(), nullptr) << "the editor's window goes with the editor";
}

// Some hosts destroy their window, and the editor's child with it, before they close the editor.
TEST_P(EditorWindowWineTest, AHostThatDestroysItsWindowFirstStillClosesTheEditor) {
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  ClickAt(kStartStop);
  ASSERT_TRUE(host_->Until([&] { return plugin_->TimerRunning() > 0.5; }));
  DestroyWindow(host_->Container());
  host_->Pump(300);  // idle ticks with the editor's window gone
  plugin_->CloseEditor();
  host_->Pump(100);
  EXPECT_GT(plugin_->TimerRunning(), 0.5);
  EXPECT_GT(Saved().WorkLogSeconds(), 0.0) << "the instance went on counting";
}

TEST_P(EditorWindowWineTest, AnEntryHoldsTheKeyboardUntilEnterEscapeAClickElsewhereOrARealFocusLoss) {
  ASSERT_NO_FATAL_FAILURE(LoadEditableState(0));
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  const HWND hostFocus = GetFocus();
  ASSERT_NE(hostFocus, Editor());

  // Typed characters, one beyond U+FFFF (two WM_CHAR), then Enter: the keyboard goes back to the host.
  ASSERT_NO_FATAL_FAILURE(OpenNameEntry());
  TypeUnits(u"Night Drive \U0001F3B5");
  PressKey(VK_RETURN);
  ASSERT_TRUE(host_->Until([&] { return GetFocus() == hostFocus; })) << "the keyboard was not handed back";
  EXPECT_EQ(Saved().projectName, "Night Drive \xF0\x9F\x8E\xB5");

  // Escape drops what was typed.
  ASSERT_NO_FATAL_FAILURE(OpenNameEntry());
  TypeUnits(u"Gone");
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(host_->Until([&] { return GetFocus() == hostFocus; }));
  EXPECT_EQ(Saved().projectName, "Night Drive \xF0\x9F\x8E\xB5");

  // A click elsewhere in the editor confirms it.
  ASSERT_NO_FATAL_FAILURE(OpenNameEntry());
  TypeUnits(u"Kept");
  host_->Pump(100);
  ClickAt(kNothing);
  ASSERT_TRUE(host_->Until([&] { return GetFocus() == hostFocus; }));
  EXPECT_EQ(Saved().projectName, "Kept");

  // A host that takes the keyboard back to its own window right after the click: the entry takes it again.
  host_->pullsFocusBack = true;
  ASSERT_NO_FATAL_FAILURE(OpenNameEntry());
  host_->Pump(300);
  ASSERT_EQ(GetFocus(), Editor()) << "the host's pull after the click ended the entry";
  TypeUnits(u"Held");
  PressKey(VK_RETURN);
  ASSERT_TRUE(host_->Until([&] { return GetFocus() == hostFocus; }));
  EXPECT_EQ(Saved().projectName, "Held");
  host_->pullsFocusBack = false;

  // Another window of the host takes the keyboard with a click: what was typed is kept, the keyboard stays there.
  ASSERT_NO_FATAL_FAILURE(OpenNameEntry());
  TypeUnits(u"Mixed");
  host_->Pump(100);
  Click(host_->Mixer(), 50, 50);
  ASSERT_TRUE(host_->Until([&] { return GetFocus() == host_->Mixer(); }));
  host_->Pump(100);
  EXPECT_EQ(Saved().projectName, "Mixed");
  EXPECT_EQ(GetFocus(), host_->Mixer());
}

TEST_P(EditorWindowWineTest, TheWheelScrollsTheWorkLog) {
  ASSERT_NO_FATAL_FAILURE(LoadEditableState(12));
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  ClickAt(kSettingsButton);
  host_->Pump(200);
  ClickAt(kWorkLogTab);
  // The pointer rests on the rows (the row under it is highlighted) before and after the wheel turns.
  MoveTo(Editor(), 400, 240);
  auto rows = [&] { return Pixels(Editor(), 60, 150, 600, 170); };
  std::vector<std::uint32_t> before;
  ASSERT_TRUE(host_->Until([&] {
    before = rows();
    host_->Pump(150);
    return !before.empty() && before == rows();
  }));
  Wheel(Editor(), 400, 240, -1);
  ASSERT_TRUE(host_->Until([&] { return rows() != before; })) << "the rows did not scroll";
  Wheel(Editor(), 400, 240, 1);
  ASSERT_TRUE(host_->Until([&] { return rows() == before; })) << "the rows did not scroll back";

  // A VST3 host may pass the wheel on through the view.
  if (GetParam().format == Format::kVst3) {
    ASSERT_TRUE(plugin_->HostWheel(-1.0f));
    ASSERT_TRUE(host_->Until([&] { return rows() != before; })) << "onWheel did not scroll";
    ASSERT_TRUE(plugin_->HostWheel(1.0f));
    EXPECT_TRUE(host_->Until([&] { return rows() == before; }));
  }
}

TEST_P(EditorWindowWineTest, TheIdleTickRunsOnTheHostsUiThreadFromItsMessageLoop) {
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  // The tick's timer: the host's where it offers timers (20 ms idle, 33 ms frames), else a message-only window of the
  // plug-in on this thread. No thread of the plug-in's own either way.
  const HWND timerWindow = FindWindowExW(HWND_MESSAGE, nullptr, L"KorvelinIdleTimer", nullptr);
  if (GetParam().format == Format::kClapHostTimers) {
    EXPECT_EQ(timerWindow, nullptr);
    EXPECT_EQ(plugin_->timerPeriods, (std::vector<std::uint32_t>{20, 33}));
  } else {
    ASSERT_NE(timerWindow, nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(timerWindow, nullptr), GetCurrentThreadId());
    EXPECT_TRUE(plugin_->timerPeriods.empty());
  }

  ClickAt(kStartStop);
  ASSERT_TRUE(host_->Until([&] { return plugin_->TimerRunning() > 0.5; }));
  host_->Pump(400);  // the counting span opens at the next full step
  const double opened = Saved().WorkLogSeconds();
  // While this thread does not run its message loop, no tick counts: the work log stands still.
  Sleep(1200);
  const double asleep = Saved().WorkLogSeconds();
  EXPECT_LT(asleep - opened, 0.5);
  // The loop runs again: the next full step hands over the whole time since the last one.
  host_->Pump(400);
  EXPECT_GT(Saved().WorkLogSeconds() - asleep, 1.0);
  EXPECT_EQ(ThreadsStartedIn(plugin_->Module()), 0) << "the plug-in runs a thread of its own";
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorWindowWineTest,
                         ::testing::Values(Case{"ClapHostTimers", Format::kClapHostTimers},
                                           Case{"ClapNoTimers", Format::kClapNoTimers}, Case{"Vst3", Format::kVst3}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace wintest
