// The VST3 wrapper's side of the host: initialise and terminate, the host's name and the idle tick.
#include "fw/formats/ui_context.h"
#include "fw/formats/utf_text.h"
#include "vst3_abi/host_application.h"
#include "vst3_idle_timer.h"
#include "vst3_plugin.h"

namespace fw {

using namespace vst3_abi;

TResult Vst3Plugin::Initialize(FUnknown* context) {
  if (initialized_) return kResultFalse;
  std::string hostName;
  if (IHostApplication* host = Query<IHostApplication>(context)) {
    TChar name[128] = {};
    if (host->GetName(name) == kResultOk) hostName = Utf16ToUtf8(name, std::size(name));
    host->Release();
  }
  {
    UiLock lock(UiMutex());
    plugin_->SetHost(hostName);
  }
#ifdef _WIN32
  // Windows hosts offer no run loop: the idle timer runs on this thread, the host's UI thread.
  StartIdleThread();
#else
  // The host's run loop keeps the ticks on its main thread; the factory's context is the second place to look.
  for (FUnknown* place : {context, factoryContext_}) {
    IRunLoop* loop = Query<IRunLoop>(place);
    const bool started = StartRunLoopTimer(loop);
    if (loop != nullptr) loop->Release();
    if (started) break;
  }
  if (runLoop_ == nullptr) StartIdleThread();
#endif
  initialized_ = true;
  return kResultOk;
}

TResult Vst3Plugin::Terminate() {
  StopIdle();
  initialized_ = false;
  return kResultOk;
}

bool Vst3Plugin::StartRunLoopTimer(IRunLoop* loop) {
  if (loop == nullptr) return false;
  auto* timer = new Vst3IdleTimer(this);
  if (loop->RegisterTimer(timer, static_cast<TimerInterval>(kIdlePeriod.count())) != kResultOk) {
    timer->Detach();
    timer->Release();
    return false;
  }
  loop->AddRef();
  runLoop_ = loop;
  runLoopTimer_ = timer;
  return true;
}

void Vst3Plugin::StopIdle() {
  idleThread_.Stop();
  if (runLoop_ != nullptr) {
    runLoop_->UnregisterTimer(runLoopTimer_);
    runLoopTimer_->Detach();
    runLoopTimer_->Release();
    runLoop_->Release();
    runLoop_ = nullptr;
    runLoopTimer_ = nullptr;
  }
}

void Vst3Plugin::StartIdleThread() {
  idleThread_.Start([this] { TickInContext(); }, kIdlePeriod);
}

void Vst3Plugin::TickIdle() {
  UiLock lock(UiMutex());
  TickInContext();
}

void Vst3Plugin::TickInContext() {
  // Values the host changed while processing reach the editor here, on the user-interface thread.
  if (editorBehind_.exchange(false, std::memory_order_relaxed)) plugin_->SendParamValuesToEditor();
  plugin_->TickIdle();
  if (editorTick_) editorTick_();
}

bool Vst3Plugin::MoveIdleToRunLoop(IRunLoop* loop) {
  if (loop == nullptr || runLoop_ != nullptr || !idleThread_.Running()) return false;
  idleThread_.Stop();
  if (StartRunLoopTimer(loop)) return true;
  StartIdleThread();
  return false;
}

void Vst3Plugin::ReturnIdleToThread() {
  StopIdle();
  if (initialized_) StartIdleThread();
}

}  // namespace fw
