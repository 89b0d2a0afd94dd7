// One lookup of the host's main-window title, the work of every project-name poll, against a desktop of 10, 100
// and 300 top-level windows (other programs' windows, half of them inside window-manager frames, and this process's
// main window) on a private Xvfb server. The connection is the process's kept one, as after the first poll.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/main_window.h"
#include "xvfb_display.h"

namespace {

std::unique_ptr<testing_support::XvfbDisplay> DesktopOf(int windows) {
  auto display = std::make_unique<testing_support::XvfbDisplay>();
  if (display->Name().empty()) return nullptr;
  display->AddOtherProgramsWindows(windows - 1);
  testing_support::WindowSpec own;
  own.width = 1200;
  own.height = 800;
  own.netName = "Host - Song";
  own.framed = true;
  display->AddWindow(own);
  display->Sync();
  return display;
}

void BM_MainWindowTitleLookup(benchmark::State& state) {
  const auto display = DesktopOf(static_cast<int>(state.range(0)));
  if (!display) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  setenv("DISPLAY", display->Name().c_str(), 1);
  if (platform::FindMainWindowTitle() != "Host - Song") {
    state.SkipWithError("the main window was not found");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(platform::FindMainWindowTitle());
  unsetenv("DISPLAY");
}

BENCHMARK(BM_MainWindowTitleLookup)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
