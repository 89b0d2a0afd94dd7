// A Windows host's whole use of each DLL in one go: load it, make an instance, open and close its editor, let it take
// the project's name from the host's window (the main window's title lookup), destroy the instance and unload the DLL
// with FreeLibrary. Windows unloads a DLL under the loader's lock, where no thread of the DLL's can be joined: the DLL
// must leave no thread of its own behind, and the unload must not wait for one.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "plugin_under_test.h"
#include "state_view.h"
#include "threads_win32.h"
#include "win32_test_host.h"

namespace wintest {
namespace {

using testing_support::ThreadsOfThisProcess;

// Ends the program with a message when the run it guards is not over within a minute: a hang in FreeLibrary would
// otherwise hold the test until ctest's limit, and a thread stuck under the loader's lock can never be joined.
class HangGuard {
 public:
  explicit HangGuard(const char* what) : what_(what), thread_([this] { Watch(); }) {}
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!wake_.wait_for(lock, std::chrono::minutes(1), [this] { return over_; })) {
      std::fprintf(stderr, "hung: %s\n", what_);
      std::fflush(stderr);
      std::_Exit(1);
    }
  }

  const char* what_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool over_ = false;
  std::thread thread_;
};

struct Use {
  const char* format;
  bool clap;
  bool offerTimers;
};

TEST(ModuleUnload, LoadUseAndFreeLibraryLeaveNoThreadBehind) {
  const char* clap = std::getenv("KV_WIN_CLAP");
  const char* vst3 = std::getenv("KV_WIN_VST3_DLL");
  ASSERT_TRUE(clap != nullptr && vst3 != nullptr) << "KV_WIN_CLAP and KV_WIN_VST3_DLL name the built DLLs";
  const Use uses[] = {
      {"CLAP on the host's timers", true, true}, {"CLAP on its own timer", true, false}, {"VST3", false, false}};
  for (const Use& use : uses) {
    SCOPED_TRACE(use.format);
    const std::string path = use.clap ? clap : vst3;
    auto host = std::make_unique<TestHost>();
    HangGuard guard(use.format);
    const std::set<DWORD> before = ThreadsOfThisProcess();
    {
      auto plugin = use.clap ? LoadClap(path, use.offerTimers, *host) : LoadVst3(path, *host);
      std::string error;
      ASSERT_TRUE(plugin->Create(error)) << error;
      ASSERT_TRUE(plugin->OpenEditor(error)) << error;
      // The host's window names the project; the instance takes the name at a tick.
      SetWindowTextW(host->TopLevel(), L"Test Host - Unload Song");
      std::string name;
      EXPECT_TRUE(host->Until(
          [&] {
            name = integration::ReadState(plugin->SaveState()).projectName;
            return name == "Unload Song";
          },
          10000))
          << "the project name stayed \"" << name << "\"";
      plugin->CloseEditor();
      host->Pump(100);
    }  // the instance is destroyed and the DLL freed (ExitDll / deinit first)
    EXPECT_EQ(GetModuleHandleW(WinePath(path).c_str()), nullptr) << "the DLL is still loaded";

    // Threads of the system's that were ending may take a moment to go; a thread of the DLL's would stay.
    std::set<DWORD> after = ThreadsOfThisProcess();
    for (int i = 0; i < 300 && after.size() > before.size(); ++i) {
      host->Pump(10);
      after = ThreadsOfThisProcess();
    }
    for (DWORD thread : after) EXPECT_TRUE(before.count(thread) != 0) << "thread " << thread << " was left behind";
  }
}

}  // namespace
}  // namespace wintest
