// The shared title lookup on POSIX systems: a title thread of the plug-in's own asks the X server, so that no host
// thread waits for it.
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/main_window.h"
#include "shared_title.h"

namespace platform {
namespace {

// The title lookups of the process: the last answer, shared by every caller for a period, and the title thread that
// asks the real window system. The thread is started by the first lookup asked for and runs until the module is
// unloaded or the process ends; nothing but it asks the window system for titles, so no thread of the host (or the
// wrappers' idle threads) ever waits for the window system or shares its libraries' state for a title.
//
// A child process that the host forks has none of the parent's threads and shares its X connection: it asks for no
// more lookups (it keeps the answer it has) and does not wait for the parent's thread when it ends (a child whose
// exec fails and that calls exit() runs this object's destructor).
class SharedTitle {
 public:
  SharedTitle() { pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild); }
  ~SharedTitle() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_ != nullptr) thread_->join();
  }
  SharedTitle(const SharedTitle&) = delete;
  SharedTitle& operator=(const SharedTitle&) = delete;

  std::optional<std::string> Get(double now, Services& services) {
    Asked asked{now, Services::InstallGeneration(), services.GetEnv("DISPLAY").value_or(""), 0};
    std::lock_guard<std::mutex> lock(mutex_);
    asked.epoch = epoch_;
    if (valid_ && services_ == asked.services && display_ == asked.display && now - at_ < kSharedTitlePeriod &&
        now >= at_) {
      return title_;
    }
    // A test's services answer at once, on the caller's thread; callers that arrive meanwhile wait for the answer.
    if (&services != &RealServices()) {
      Store(asked, detail::MainWindowTitleOf(services));
      return title_;
    }
    if (!busy_ && !forked_) Ask(std::move(asked));
    return std::nullopt;
  }

  void Forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    valid_ = false;
    ++epoch_;
  }

 private:
  // A lookup asked for: the asker's clock reading, services and display, and the epoch it belongs to.
  struct Asked {
    double now;
    std::uint64_t services;
    std::string display;
    std::uint64_t epoch;
  };

  // With mutex_ held.
  void Ask(Asked asked) {
    asked_ = std::move(asked);
    busy_ = true;
    if (thread_ == nullptr) {
      try {
        thread_ = std::make_unique<std::thread>([this] { Run(); });
      } catch (const std::system_error&) {
        busy_ = false;  // no thread now: asked again at a later call
        return;
      }
    }
    wake_.notify_one();
  }

  // With mutex_ held.
  void Store(const Asked& asked, std::string title) {
    title_ = std::move(title);
    at_ = asked.now;
    services_ = asked.services;
    display_ = asked.display;
    valid_ = true;
  }

  // fork(): the child's copy of the mutex is unlocked, and its copy of the thread is forgotten, not joined.
  static void BeforeFork();
  static void AfterForkInParent();
  static void AfterForkInChild();

  void Run() {
    // A write to an X server that has gone away fails on the connection (which then reports its error) instead of
    // ending the host with SIGPIPE.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || asked_.has_value(); });
      if (stop_) return;
      const Asked asked = std::move(*asked_);
      asked_.reset();
      lock.unlock();
      std::string title;
      try {
        title = detail::MainWindowTitleOf(RealServices());
      } catch (const std::exception&) {
        title.clear();  // out of memory: no title this time
      }
      lock.lock();
      // A lookup asked for before a Forget describes the windows as they were: it is not kept.
      if (asked.epoch == epoch_) Store(asked, std::move(title));
      busy_ = false;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool valid_ = false;
  double at_ = 0.0;
  std::uint64_t services_ = 0;
  std::string display_;
  std::string title_;
  std::uint64_t epoch_ = 0;
  std::optional<Asked> asked_;
  bool busy_ = false;
  bool stop_ = false;
  bool forked_ = false;
  std::unique_ptr<std::thread> thread_;
  std::thread* parentsThread_ = nullptr;  // a forked child's handle of its parent's thread, kept and never joined
};

// Set once the shared lookups exist: until then there is no answer to forget.
std::atomic<bool> sharedMade{false};

SharedTitle& Shared() {
  // Made after the real services, so that it ends, and stops its thread, before they do.
  RealServices();
  static SharedTitle shared;
  sharedMade.store(true, std::memory_order_release);
  return shared;
}

void SharedTitle::BeforeFork() {
  Shared().mutex_.lock();
}

void SharedTitle::AfterForkInParent() {
  Shared().mutex_.unlock();
}

void SharedTitle::AfterForkInChild() {
  SharedTitle& shared = Shared();
  shared.forked_ = true;
  shared.busy_ = false;
  shared.asked_.reset();
  // The thread exists in the parent only: its handle is left behind, never joined, and the condition it waited on
  // is made anew (one with a waiter would wait for it when destroyed).
  shared.parentsThread_ = shared.thread_.release();
  new (&shared.wake_) std::condition_variable();
  shared.mutex_.unlock();
}

}  // namespace

std::optional<std::string> SharedMainWindowTitle(double now) {
  Services& services = Services::Current();
  return Shared().Get(now, services);
}

void ForgetSharedMainWindowTitle() {
  // A new instance forgets, and the first one would otherwise make the shared lookups (their fork handlers, the real
  // services) while the host waits for it to be created; they are made at the first lookup instead.
  if (!sharedMade.load(std::memory_order_acquire)) return;
  Shared().Forget();
}

}  // namespace platform
