// The CLAP DLL in a minimal Windows host: gui "win32", "clap.gui" resize requests, and optionally "clap.timer-support"
// with the timers on the host window.
#include <algorithm>
#include <cstring>
#include <map>

#include "clap_abi/entry.h"
#include "clap_abi/ext/gui.h"
#include "clap_abi/ext/params.h"
#include "clap_abi/ext/state.h"
#include "clap_abi/ext/timer_support.h"
#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "clap_abi/plugin_factory.h"
#include "clap_abi/stream.h"
#include "plugin_under_test.h"

namespace wintest {

namespace {

// Loads the CLAP DLL, creates its single plug-in with a host record pointing back at this object,
// and drives the gui, params and state extensions for the tests.
class ClapUnderTest final : public PluginUnderTest {
 public:
  ClapUnderTest(const std::string& path, bool offerTimers, TestHost& host)
      : path_(path), offerTimers_(offerTimers), hostWindow_(&host) {
    // WM_TIMER ids are forwarded only for timers this host registered and only when the plug-in
    // exposes timer-support; any other id is ignored.
    host.onTimer = [this](UINT_PTR id) {
      if (timers_ != nullptr && ids_.count(id) != 0) timers_->onTimer(plugin_, static_cast<clap_abi::Id>(id));
    };
    host_.clapVersion = clap_abi::kVersion;
    // The static callbacks below receive only the host record; hostData lets Of turn it back into
    // this object.
    host_.hostData = this;
    host_.name = "Windows test host";
    host_.vendor = "";
    host_.url = "";
    host_.version = "1";
    host_.getExtension = GetExtension;
    host_.requestRestart = [](const clap_abi::Host*) {};
    host_.requestProcess = [](const clap_abi::Host*) {};
    host_.requestCallback = [](const clap_abi::Host*) {};
  }

  // Teardown runs in reverse order of Create: editor first, then the onTimer hook is cleared so no
  // tick reaches a destroyed plug-in, then the plug-in, the entry and the library whose code they
  // run.
  ~ClapUnderTest() override {
    CloseEditor();
    hostWindow_->onTimer = nullptr;
    if (plugin_ != nullptr) plugin_->destroy(plugin_);
    if (entry_ != nullptr) entry_->deinit();
    if (module_ != nullptr) FreeLibrary(module_);
  }

  bool Create(std::string& error) override {
    module_ = LoadLibraryW(WinePath(path_).c_str());
    // The comma expression stores the message and returns false.
    if (module_ == nullptr) return error = "LoadLibraryW failed: " + std::to_string(GetLastError()), false;
    // clap_entry is data: the address GetProcAddress gives is the record's.
    entry_ = reinterpret_cast<const clap_abi::PluginEntry*>(
        reinterpret_cast<void*>(GetProcAddress(module_, clap_abi::kEntrySymbol)));
    if (entry_ == nullptr) return error = "no clap_entry", false;
    if (!entry_->init(path_.c_str())) return error = "init failed", false;
    const auto* factory = static_cast<const clap_abi::PluginFactory*>(entry_->getFactory(clap_abi::kPluginFactoryId));
    // The factory must offer exactly one plug-in, and that plug-in is created from descriptor 0's
    // id.
    if (factory == nullptr || factory->getPluginCount(factory) != 1) return error = "no factory", false;
    plugin_ = factory->createPlugin(factory, &host_, factory->getPluginDescriptor(factory, 0)->id);
    if (plugin_ == nullptr || !plugin_->init(plugin_)) return error = "the plug-in was not made", false;
    gui_ = static_cast<const clap_abi::PluginGui*>(plugin_->getExtension(plugin_, clap_abi::kExtGui));
    params_ = static_cast<const clap_abi::PluginParams*>(plugin_->getExtension(plugin_, clap_abi::kExtParams));
    state_ = static_cast<const clap_abi::PluginState*>(plugin_->getExtension(plugin_, clap_abi::kExtState));
    timers_ =
        static_cast<const clap_abi::PluginTimerSupport*>(plugin_->getExtension(plugin_, clap_abi::kExtTimerSupport));
    // The gui, params and state extensions are required; timers_ may stay null, and onTimer then
    // forwards nothing.
    if (gui_ == nullptr || params_ == nullptr || state_ == nullptr) return error = "an extension is missing", false;
    // Windows has no X connection for a host to watch.
    if (plugin_->getExtension(plugin_, "clap.posix-fd-support") != nullptr) return error = "posix-fd-support", false;
    return true;
  }

  bool OpenEditor(std::string& error) override {
    TestHost& host = *hostWindow_;
    if (!gui_->isApiSupported(plugin_, clap_abi::kWindowApiWin32, false)) return error = "win32 refused", false;
    if (!gui_->create(plugin_, clap_abi::kWindowApiWin32, false)) return error = "gui.create failed", false;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (!gui_->getSize(plugin_, &w, &h)) return error = "gui.getSize failed", false;
    // The container takes the editor's reported size before the editor is parented into it.
    host.ResizeContainer(static_cast<int>(w), static_cast<int>(h));
    clap_abi::Window window{};
    window.api = clap_abi::kWindowApiWin32;
    window.win32 = host.Container();
    if (!gui_->setParent(plugin_, &window)) return error = "gui.setParent failed", false;
    if (!gui_->show(plugin_)) return error = "gui.show failed", false;
    // open_ lets CloseEditor run twice, once from a test and once from the destructor, without
    // hiding or destroying the gui again.
    open_ = true;
    return true;
  }

  void CloseEditor() override {
    if (!open_) return;
    gui_->hide(plugin_);
    gui_->destroy(plugin_);
    open_ = false;
  }

  bool AcceptsX11() override { return gui_->isApiSupported(plugin_, clap_abi::kWindowApiX11, false); }

  double TimerRunning() override {
    double value = -1;
    // Reads parameter id 0; if getValue writes nothing, -1 is returned.
    params_->getValue(plugin_, 0, &value);
    return value;
  }

  std::vector<std::uint8_t> SaveState() override {
    std::vector<std::uint8_t> bytes;
    // The write callback appends every byte it is given and reports the whole size as written.
    clap_abi::OStream out{&bytes, [](const clap_abi::OStream* s, const void* data, std::uint64_t size) {
                            auto* b = static_cast<std::vector<std::uint8_t>*>(s->ctx);
                            b->insert(b->end(), static_cast<const std::uint8_t*>(data),
                                      static_cast<const std::uint8_t*>(data) + size);
                            return static_cast<std::int64_t>(size);
                          }};
    // A failed save yields an empty vector.
    if (!state_->save(plugin_, &out)) bytes.clear();
    return bytes;
  }

  HMODULE Module() const override { return module_; }
  bool HostWheel(float) override { return false; }        // CLAP has no such call
  bool HostSetsSize(int, int) override { return false; }  // the editor cannot be resized: set_size is refused

  bool LoadState(const std::vector<std::uint8_t>& bytes) override {
    struct Reader {
      const std::vector<std::uint8_t>* bytes;
      std::size_t at;
    } reader{&bytes, 0};
    clap_abi::IStream in{&reader, [](const clap_abi::IStream* s, void* data, std::uint64_t size) {
                           auto* r = static_cast<Reader*>(s->ctx);
                           // Reads are clamped to what remains: with 10 bytes and at = 8, a
                           // request for 4 copies 2 and returns 2, and a later request returns 0.
                           const std::size_t n = std::min<std::size_t>(size, r->bytes->size() - r->at);
                           std::memcpy(data, r->bytes->data() + r->at, n);
                           r->at += n;
                           return static_cast<std::int64_t>(n);
                         }};
    return state_->load(plugin_, &in);
  }

 private:
  static ClapUnderTest& Of(const clap_abi::Host* host) { return *static_cast<ClapUnderTest*>(host->hostData); }

  static const void* GetExtension(const clap_abi::Host* host, const char* id) {
    // These tables are shared by every instance; their lambdas capture nothing and find their
    // instance through Of. The second entry records each resize request in resizes and resizes the
    // container, always answering true.
    static const clap_abi::HostGui gui{[](const clap_abi::Host*) {},
                                       [](const clap_abi::Host* h, std::uint32_t w, std::uint32_t ht) {
                                         ClapUnderTest& self = Of(h);
                                         self.resizes.emplace_back(static_cast<int>(w), static_cast<int>(ht));
                                         if (self.hostWindow_ != nullptr)
                                           self.hostWindow_->ResizeContainer(static_cast<int>(w), static_cast<int>(ht));
                                         return true;
                                       },
                                       [](const clap_abi::Host*) { return true; },
                                       [](const clap_abi::Host*) { return true; }, [](const clap_abi::Host*, bool) {}};
    static const clap_abi::HostTimerSupport timers{
        [](const clap_abi::Host* h, std::uint32_t period, clap_abi::Id* timerId) {
          ClapUnderTest& self = Of(h);
          // Ids are handed out from nextTimer_ upwards, and each period is recorded both in ids_
          // and in timerPeriods.
          const UINT_PTR timer = self.nextTimer_++;
          self.ids_[timer] = period;
          self.timerPeriods.push_back(period);
          // The timer is set on the top-level window, so its WM_TIMER reaches the host's onTimer
          // hook above.
          SetTimer(self.hostWindow_->TopLevel(), timer, period, nullptr);
          *timerId = static_cast<clap_abi::Id>(timer);
          return true;
        },
        [](const clap_abi::Host* h, clap_abi::Id timerId) {
          ClapUnderTest& self = Of(h);
          KillTimer(self.hostWindow_->TopLevel(), timerId);
          // True only for an id still registered; an unknown or already removed id gives false.
          return self.ids_.erase(timerId) == 1;
        }};
    if (std::strcmp(id, clap_abi::kExtGui) == 0) return &gui;
    // Timer-support is offered only when the test asked for it; every other id gets null.
    if (std::strcmp(id, clap_abi::kExtTimerSupport) == 0 && Of(host).offerTimers_) return &timers;
    return nullptr;
  }

  std::string path_;
  bool offerTimers_;
  TestHost* hostWindow_;
  clap_abi::Host host_{};
  HMODULE module_ = nullptr;
  const clap_abi::PluginEntry* entry_ = nullptr;
  const clap_abi::Plugin* plugin_ = nullptr;
  const clap_abi::PluginGui* gui_ = nullptr;
  const clap_abi::PluginParams* params_ = nullptr;
  const clap_abi::PluginState* state_ = nullptr;
  const clap_abi::PluginTimerSupport* timers_ = nullptr;
  // Live timer ids mapped to their periods; onTimer checks membership here.
  std::map<UINT_PTR, std::uint32_t> ids_;
  UINT_PTR nextTimer_ = 100;
  bool open_ = false;
};

}  // namespace

// Only constructs the host; Create must be called before the editor, params or state are used.
std::unique_ptr<PluginUnderTest> LoadClap(const std::string& unixPath, bool offerTimers, TestHost& host) {
  return std::make_unique<ClapUnderTest>(unixPath, offerTimers, host);
}

}  // namespace wintest
