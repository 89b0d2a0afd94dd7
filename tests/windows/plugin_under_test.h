#pragma once
// One of the built Windows DLLs, loaded with LoadLibraryW and driven through its real ABI the way a Windows host does
// it: the CLAP DLL through clap_entry ("win32" gui, with or without the host's timer-support), the VST3 DLL through
// InitDll, GetPluginFactory and an IPlugView on "HWND". [main-thread]

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win32_test_host.h"

namespace wintest {

class PluginUnderTest {
 public:
  virtual ~PluginUnderTest() = default;
  // Makes an instance; false with `error` set when it cannot.
  virtual bool Create(std::string& error) = 0;
  // Opens the editor in the host's container.
  virtual bool OpenEditor(std::string& error) = 0;
  virtual void CloseEditor() = 0;
  // Whether the editor would accept the other platform's window type ("X11EmbedWindowID" / "x11").
  virtual bool AcceptsX11() = 0;
  virtual double TimerRunning() = 0;
  virtual std::vector<std::uint8_t> SaveState() = 0;
  // A wheel turn the host passes on (VST3 IPlugView::onWheel), in notches; false when taken by nothing.
  virtual bool HostWheel(float notches) = 0;
  // The host gives the editor's window a size of its own (VST3 onSize, after resizing its container); false when the
  // format has no such call.
  virtual bool HostSetsSize(int width, int height) = 0;
  // The loaded DLL.
  virtual HMODULE Module() const = 0;
  virtual bool LoadState(const std::vector<std::uint8_t>& bytes) = 0;

  // The sizes the plug-in asked the host for, in order.
  std::vector<std::pair<int, int>> resizes;
  // The periods of the host timers the plug-in registered (CLAP with timer-support).
  std::vector<std::uint32_t> timerPeriods;
};

// `offerTimers`: the host offers "clap.timer-support" (and runs the timers on its window).
// The plug-in lives in `host`, which must outlive it.
std::unique_ptr<PluginUnderTest> LoadClap(const std::string& unixPath, bool offerTimers, TestHost& host);
std::unique_ptr<PluginUnderTest> LoadVst3(const std::string& unixDllPath, TestHost& host);

}  // namespace wintest
