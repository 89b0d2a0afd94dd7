#pragma once
// The VST3 editor view: an IPlugView that embeds the plug-in's editor into the host's window: an X11 window on Linux
// ("X11EmbedWindowID"), an HWND on Windows ("HWND"); each build accepts only its own platform's type. The view opens
// the editor when it is created and closes it when it is removed or released; an instance shows one editor at a time.
//
// Windows: the window's messages come through the host's message loop; it is drawn on the wrapper's idle tick (a
// timer on the host's UI thread, there being no run loop on Windows), and a wheel the host passes on is used.
//
// The event loop on Linux: the host's frame answers IRunLoop; the view registers the X connection's descriptor
// (IEventHandler, events handled as they arrive) and a 30-per-second timer (ITimerHandler, drawing) with it, and the
// frame's run loop also takes over the wrapper's own idle thread while the view is attached. Without a frame run
// loop the window is ticked by the wrapper's idle tick, which then also reads its events.
//
// [main-thread]: every call comes from the host's UI thread and takes UiMutex() around the plug-in. Reference
// counting is [thread-safe]; the view keeps its component alive and deletes itself at the last Release.

#include <atomic>
#include <cstdint>
#include <memory>

#include "fw/editor_window.h"
#include "vst3_abi/linux_run_loop.h"
#include "vst3_abi/plug_view.h"

namespace fw {

class Vst3Plugin;
class Vst3ViewHandler;

class Vst3PlugView final : public vst3_abi::IPlugView {
 public:
  // A view over the plug-in's editor, or null when the plug-in has none or shows it already. `owner` is the COM
  // object that owns `logic`; the view holds a reference to it.
  static Vst3PlugView* Create(vst3_abi::FUnknown* owner, Vst3Plugin& logic);

  // ---- C-ABI trampolines: FUnknown and IPlugView
  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  vst3_abi::TResult IsPlatformTypeSupported(vst3_abi::FIdString type) override;
  vst3_abi::TResult Attached(void* parent, vst3_abi::FIdString type) override;
  vst3_abi::TResult Removed() override;
  vst3_abi::TResult OnWheel(float distance) override;
  vst3_abi::TResult OnKeyDown(vst3_abi::TChar key, std::int16_t keyCode, std::int16_t modifiers) override;
  vst3_abi::TResult OnKeyUp(vst3_abi::TChar key, std::int16_t keyCode, std::int16_t modifiers) override;
  vst3_abi::TResult GetSize(vst3_abi::ViewRect* size) override;
  vst3_abi::TResult OnSize(vst3_abi::ViewRect* newSize) override;
  vst3_abi::TResult OnFocus(vst3_abi::TBool state) override;
  vst3_abi::TResult SetFrame(vst3_abi::IPlugFrame* frame) override;
  vst3_abi::TResult CanResize() override;
  vst3_abi::TResult CheckSizeConstraint(vst3_abi::ViewRect* rect) override;

  // ---- from the run loop's handlers
  void OnFdReady();
  void OnFrameTimer();

 private:
  Vst3PlugView(vst3_abi::FUnknown* owner, Vst3Plugin& logic);
  ~Vst3PlugView();

  // The logic behind the IPlugView calls of the same purpose.
  vst3_abi::TResult AttachToParent(void* parent, vst3_abi::FIdString type);
  vst3_abi::TResult RemoveFromParent();
  vst3_abi::TResult ReportSize(vst3_abi::ViewRect* size);
  vst3_abi::TResult TakeHostSize(vst3_abi::ViewRect* newSize);
  vst3_abi::TResult TakeFocusChange(vst3_abi::TBool state);
  vst3_abi::TResult UseFrame(vst3_abi::IPlugFrame* frame);
  vst3_abi::TResult ConstrainSize(vst3_abi::ViewRect* rect);

  void Detach();
  void StopRunLoop();
  void AskHostForSize(int pixelWidth, int pixelHeight);
  // The editor's current size in pixels.
  vst3_abi::ViewRect EditorRect() const;

  std::atomic<std::uint32_t> refs_{1};
  vst3_abi::FUnknown* owner_;
  Vst3Plugin& logic_;
  vst3_abi::IPlugFrame* frame_ = nullptr;
  vst3_abi::IRunLoop* runLoop_ = nullptr;
  Vst3ViewHandler* handler_ = nullptr;
  bool fdRegistered_ = false;
  bool timerRegistered_ = false;
  bool idleOnRunLoop_ = false;
  std::unique_ptr<EditorWindow> window_;
  vst3_abi::ViewRect size_{};
};

// The handler the view registers with the host's run loop: a COM object of its own (the host keeps a reference while
// it is registered), pointing back at the view until the view detaches it.
class Vst3ViewHandler final : public vst3_abi::IEventHandler, public vst3_abi::ITimerHandler {
 public:
  explicit Vst3ViewHandler(Vst3PlugView* view) : view_(view) {}
  void Detach() { view_.store(nullptr); }
  vst3_abi::IEventHandler* AsEventHandler() { return this; }
  vst3_abi::ITimerHandler* AsTimerHandler() { return this; }

  // ---- C-ABI trampolines (both bases share them)
  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  void OnFdIsSet(vst3_abi::FileDescriptor fd) override;
  void OnTimer() override;

 private:
  ~Vst3ViewHandler() = default;
  std::atomic<std::uint32_t> refs_{1};
  std::atomic<Vst3PlugView*> view_;
};

}  // namespace fw
