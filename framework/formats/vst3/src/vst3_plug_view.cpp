// The VST3 editor view's logic, then the C-ABI trampolines of its run-loop handler.
#include "vst3_plug_view.h"

#include <cstdint>
#include <cstring>

#include "fw/abi_guard.h"
#include "fw/formats/ui_context.h"
#include "fw/graphics.h"
#include "vst3_plugin.h"

namespace fw {

using namespace vst3_abi;

namespace {

// The editor draws 30 frames a second.
constexpr TimerInterval kFramePeriodMs = 33;

// This opens an editor only when none is open yet, and keeps it only if it is a Graphics. Any
// other editor is closed again, leaving the plug-in with no editor, and null is returned. Callers
// hold UiMutex().
Graphics* OpenGraphics(Plugin& plugin) {
  if (plugin.GetEditor() != nullptr) return nullptr;
  EditorView* editor = plugin.OpenEditor();
  if (editor == nullptr) return nullptr;
  auto* graphics = dynamic_cast<Graphics*>(editor);
  if (graphics == nullptr) plugin.CloseEditor();
  return graphics;
}

}  // namespace

// A view exists only over an open graphics editor. A second Create while an editor is open returns
// null, because GetEditor is no longer null.
Vst3PlugView* Vst3PlugView::Create(FUnknown* owner, Vst3Plugin& logic) {
  UiLock lock(UiMutex());
  if (OpenGraphics(logic.GetPlugin()) == nullptr) return nullptr;
  return new Vst3PlugView(owner, logic);
}

// The reference on owner_ keeps logic_ alive, and the destructor releases it. size_ starts at the
// editor's pixel size so that GetSize can answer before Attached.
Vst3PlugView::Vst3PlugView(FUnknown* owner, Vst3Plugin& logic) : owner_(owner), logic_(logic) {
  owner_->AddRef();
  size_ = EditorRect();
}

// The order matters. Detach stops the handlers and the window. UseFrame(nullptr) can then drop the
// run loop because handler_ is null. The editor closes under the lock, and owner_ is released last
// because logic_ belongs to it.
Vst3PlugView::~Vst3PlugView() {
  Detach();
  UseFrame(nullptr);
  {
    UiLock lock(UiMutex());
    if (logic_.GetPlugin().GetEditor() != nullptr) logic_.GetPlugin().CloseEditor();
  }
  owner_->Release();
}

ViewRect Vst3PlugView::EditorRect() const {
  const EditorView* editor = logic_.GetPlugin().GetEditor();
  // With no editor open, for example after Removed, the size comes from the remembered state. The
  // host still gets the last size.
  if (editor == nullptr) {
    const EditorState& remembered = logic_.GetPlugin().RememberedEditorState();
    return {0, 0, EditorWindow::PixelSizeOf(remembered.width, remembered.scale),
            EditorWindow::PixelSizeOf(remembered.height, remembered.scale)};
  }
  return {0, 0, EditorWindow::PixelSizeOf(editor->Width(), editor->DrawScale()),
          EditorWindow::PixelSizeOf(editor->Height(), editor->DrawScale())};
}

TResult Vst3PlugView::IsPlatformTypeSupported(FIdString type) {
  return type != nullptr && std::strcmp(type, kPlatformTypeNative) == 0 ? kResultTrue : kResultFalse;
}

TResult Vst3PlugView::AttachToParent(void* parent, FIdString type) {
  if (IsPlatformTypeSupported(type) != kResultTrue || parent == nullptr) return kResultFalse;
  {
    UiLock lock(UiMutex());
    // A second Attached while a window exists is refused.
    if (window_ != nullptr) return kResultFalse;
    Plugin& plugin = logic_.GetPlugin();
    Graphics* graphics = dynamic_cast<Graphics*>(plugin.GetEditor());
    // After Removed has closed the editor, a new attach reopens it here.
    if (graphics == nullptr) graphics = OpenGraphics(plugin);
    if (graphics == nullptr) return kResultFalse;
    auto askHost = [this](int w, int h) { AskHostForSize(w, h); };
    window_ = OpenEditorWindow(*graphics, parent, askHost, UiMutex());
    // If the window fails to open, the editor is closed again so that a later attach starts from
    // no editor.
    if (window_ == nullptr) {
      plugin.CloseEditor();
      return kResultFalse;
    }
#ifndef _WIN32
    // runLoop_ is set only by UseFrame. Each registration is recorded separately so that
    // StopRunLoop unregisters only what the host accepted.
    if (runLoop_ != nullptr) {
      handler_ = new Vst3ViewHandler(this);
      fdRegistered_ = runLoop_->RegisterEventHandler(handler_->AsEventHandler(), window_->Fd()) == kResultOk;
      timerRegistered_ = runLoop_->RegisterTimer(handler_->AsTimerHandler(), kFramePeriodMs) == kResultOk;
    }
#endif
    // Without the host's timer the window lives on the idle tick.
    if (!timerRegistered_) logic_.SetEditorTick([this] { OnFrameTimer(); });
  }
  // The frame's run loop replaces the wrapper's own idle thread while the editor is shown.
  if (timerRegistered_) idleOnRunLoop_ = logic_.MoveIdleToRunLoop(runLoop_);
  // MoveIdleToRunLoop has just run outside the lock, as it requires. The host is asked for a new
  // size only when the editor's width or height differs from size_. This call also runs outside
  // the lock, since the host answers with OnSize, which takes UiMutex().
  const ViewRect wanted = EditorRect();
  if (wanted.right != size_.right || wanted.bottom != size_.bottom) AskHostForSize(wanted.right, wanted.bottom);
  return kResultTrue;
}

TResult Vst3PlugView::RemoveFromParent() {
  // The view object survives this call and can be attached again. Only its window, handlers and
  // editor go.
  Detach();
  UiLock lock(UiMutex());
  if (logic_.GetPlugin().GetEditor() != nullptr) logic_.GetPlugin().CloseEditor();
  return kResultTrue;
}

void Vst3PlugView::Detach() {
  // The idle tick goes back to the thread before locking, because ReturnIdleToThread must not run
  // with UiMutex() held. The handlers and the editor tick are cleared before the window is
  // destroyed, so no tick reaches a destroyed window.
  if (idleOnRunLoop_) {
    logic_.ReturnIdleToThread();
    idleOnRunLoop_ = false;
  }
  UiLock lock(UiMutex());
  StopRunLoop();
  logic_.SetEditorTick(nullptr);
  window_.reset();
}

void Vst3PlugView::StopRunLoop() {
  // Without a handler nothing is registered.
  if (handler_ == nullptr) return;
  if (runLoop_ != nullptr) {
    if (fdRegistered_) runLoop_->UnregisterEventHandler(handler_->AsEventHandler());
    if (timerRegistered_) runLoop_->UnregisterTimer(handler_->AsTimerHandler());
  }
  fdRegistered_ = false;
  timerRegistered_ = false;
  // Detach comes before Release because the host may still hold its own reference and call the
  // handler. Its calls then find no view.
  handler_->Detach();
  handler_->Release();
  handler_ = nullptr;
}

// Without a frame the request is dropped. size_ changes only when the host answers through OnSize.
void Vst3PlugView::AskHostForSize(int pixelWidth, int pixelHeight) {
  ViewRect rect{0, 0, pixelWidth, pixelHeight};
  // The host answers with OnSize from inside when it takes the size.
  if (frame_ != nullptr) frame_->ResizeView(this, &rect);
}

// Keys reach the view through its own window; the host's copies are left to the host. So does the wheel on Linux; a
// Windows host may send the wheel to its own focused window and pass it on here.
TResult Vst3PlugView::OnWheel([[maybe_unused]] float distance) {
#ifdef _WIN32
  // kResultTrue only when a window exists and it used the host's wheel.
  return AbiGuard(kInternalError, [&] {
    UiLock lock(UiMutex());
    return window_ != nullptr && window_->HostWheel(distance) ? kResultTrue : kResultFalse;
  });
#else
  return kResultFalse;
#endif
}
// kResultFalse leaves the key to the host.
TResult Vst3PlugView::OnKeyDown(TChar, std::int16_t, std::int16_t) {
  return kResultFalse;
}
TResult Vst3PlugView::OnKeyUp(TChar, std::int16_t, std::int16_t) {
  return kResultFalse;
}

TResult Vst3PlugView::ReportSize(ViewRect* size) {
  if (size == nullptr) return kInvalidArgument;
  UiLock lock(UiMutex());
  *size = size_;
  return kResultTrue;
}

TResult Vst3PlugView::TakeHostSize(ViewRect* newSize) {
  if (newSize == nullptr) return kInvalidArgument;
  UiLock lock(UiMutex());
  size_ = *newSize;
  // The window gets the rectangle's extent. For example, {10, 20, 410, 320} gives 400 by 300.
  if (window_ != nullptr) window_->SetHostSize(newSize->right - newSize->left, newSize->bottom - newSize->top);
  return kResultTrue;
}

TResult Vst3PlugView::TakeFocusChange(TBool state) {
  UiLock lock(UiMutex());
  // Only a loss of focus reaches the editor. Gaining focus does nothing, and kResultOk is returned
  // either way.
  if (state == 0) {
    if (auto* graphics = dynamic_cast<Graphics*>(logic_.GetPlugin().GetEditor())) graphics->OnFocusLost();
  }
  return kResultOk;
}

TResult Vst3PlugView::UseFrame(IPlugFrame* frame) {
  UiLock lock(UiMutex());
  // The run loop is dropped on a frame change only when no handler is registered with it. While
  // attached, the loop is kept so that StopRunLoop unregisters from the same loop it registered
  // with.
  if (runLoop_ != nullptr && handler_ == nullptr) {
    runLoop_->Release();
    runLoop_ = nullptr;
  }
  frame_ = frame;
#ifndef _WIN32
  // On Windows runLoop_ stays null, so AttachToParent falls back to the editor tick.
  if (frame != nullptr && runLoop_ == nullptr) runLoop_ = Query<IRunLoop>(frame);
#endif
  return kResultTrue;
}

// The editor's size is its own (design size and scale); the host may not change it.
TResult Vst3PlugView::CanResize() {
  return kResultFalse;
}

// The host's origin is kept and the editor's size is forced. For example, {5, 5, 100, 100} with a
// 400 by 300 editor becomes {5, 5, 405, 305}.
TResult Vst3PlugView::ConstrainSize(ViewRect* rect) {
  if (rect == nullptr) return kInvalidArgument;
  UiLock lock(UiMutex());
  const ViewRect wanted = EditorRect();
  rect->right = rect->left + wanted.right;
  rect->bottom = rect->top + wanted.bottom;
  return kResultTrue;
}

// On Windows this does nothing, because no descriptor is ever registered there.
void Vst3PlugView::OnFdReady() {
#ifndef _WIN32
  UiLock lock(UiMutex());
  if (window_ != nullptr) window_->ProcessEvents();
#endif
}

// Called both by the run-loop timer and by the idle tick's editor function. Both paths take the
// lock and skip when no window exists.
void Vst3PlugView::OnFrameTimer() {
  UiLock lock(UiMutex());
  if (window_ != nullptr) window_->Tick();
}

// ---- C-ABI trampolines: IPlugView -----------------------------------------------------------------------------------

TResult Vst3PlugView::Attached(void* parent, FIdString type) {
  return AbiGuard(kInternalError, [&] { return AttachToParent(parent, type); });
}
TResult Vst3PlugView::Removed() {
  return AbiGuard(kInternalError, [&] { return RemoveFromParent(); });
}
TResult Vst3PlugView::GetSize(ViewRect* size) {
  return AbiGuard(kInternalError, [&] { return ReportSize(size); });
}
TResult Vst3PlugView::OnSize(ViewRect* newSize) {
  return AbiGuard(kInternalError, [&] { return TakeHostSize(newSize); });
}
TResult Vst3PlugView::OnFocus(TBool state) {
  return AbiGuard(kInternalError, [&] { return TakeFocusChange(state); });
}
TResult Vst3PlugView::SetFrame(IPlugFrame* frame) {
  return AbiGuard(kInternalError, [&] { return UseFrame(frame); });
}
TResult Vst3PlugView::CheckSizeConstraint(ViewRect* rect) {
  return AbiGuard(kInternalError, [&] { return ConstrainSize(rect); });
}

// ---- C-ABI trampolines: FUnknown of the view ------------------------------------------------------------------------

TResult Vst3PlugView::QueryInterface(const char* iid, void** obj) {
  // A reference is added only on success. An unknown iid leaves *obj null.
  if (obj == nullptr) return kInvalidArgument;
  if (UidEquals(iid, FUnknown::kIid) || UidEquals(iid, IPlugView::kIid)) {
    AddRef();
    *obj = static_cast<IPlugView*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

std::uint32_t Vst3PlugView::AddRef() {
  return refs_.fetch_add(1) + 1;
}

std::uint32_t Vst3PlugView::Release() {
  const std::uint32_t left = refs_.fetch_sub(1) - 1;
  // At zero the destructor runs, which tears down the window and releases owner_.
  if (left == 0) delete this;
  return left;
}

// ---- C-ABI trampolines: the run-loop handler ------------------------------------------------------------------------

TResult Vst3ViewHandler::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  // FUnknown is answered with the IEventHandler base, giving the handler one identity.
  // ITimerHandler gets the other base's pointer.
  void* found = nullptr;
  if (UidEquals(iid, FUnknown::kIid) || UidEquals(iid, IEventHandler::kIid)) {
    found = static_cast<IEventHandler*>(this);
  } else if (UidEquals(iid, ITimerHandler::kIid)) {
    found = static_cast<ITimerHandler*>(this);
  }
  *obj = found;
  if (found == nullptr) return kNoInterface;
  AddRef();
  return kResultOk;
}

std::uint32_t Vst3ViewHandler::AddRef() {
  return refs_.fetch_add(1) + 1;
}

std::uint32_t Vst3ViewHandler::Release() {
  const std::uint32_t left = refs_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

// The descriptor argument is unused: any readiness makes the view process its window's events.
void Vst3ViewHandler::OnFdIsSet(FileDescriptor) {
  if (Vst3PlugView* view = view_.load()) AbiGuard([view] { view->OnFdReady(); });
}

void Vst3ViewHandler::OnTimer() {
  // Ticks after the view's Detach find null and are ignored.
  if (Vst3PlugView* view = view_.load()) AbiGuard([view] { view->OnFrameTimer(); });
}

}  // namespace fw
