// The VST3 DLL in a minimal Windows host: InitDll, GetPluginFactory, the class's IComponent and IEditController, and
// its IPlugView attached to the host's container as "HWND" under a frame that resizes the container.
#include <algorithm>
#include <cstring>

#include "plugin_under_test.h"
#include "vst3_abi/bstream.h"
#include "vst3_abi/component.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_abi/module_entry.h"
#include "vst3_abi/plug_view.h"
#include "vst3_abi/plugin_factory.h"

namespace wintest {

namespace {

using namespace vst3_abi;

// An exported function of the module as its own type.
template <typename Function>
Function Symbol(HMODULE module, const char* name) {
  // Null when the module does not export `name`; Create and the destructor test the result before
  // calling it.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A host stream over bytes, for getState and setState.
class MemoryStream final : public IBStream {
 public:
  // The whole stream; a SaveState starts empty and a LoadState fills it from the caller's bytes
  // before the plug-in reads.
  std::vector<std::uint8_t> bytes;
  // The cursor. It stays within [0, bytes.size()] because Read stops at the end, Write leaves it
  // at the end and Seek clamps, so `bytes.size() - at` in Read cannot wrap.
  std::size_t at = 0;

  TResult QueryInterface(const char* iid, void** obj) override {
    if (UidEquals(iid, FUnknown::kIid) || UidEquals(iid, IBStream::kIid)) {
      *obj = static_cast<IBStream*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  std::uint32_t AddRef() override { return 1; }  // lives on the test's stack
  std::uint32_t Release() override { return 1; }
  TResult Read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) override {
    // Moves min(asked, left) bytes and still answers kResultOk at the end with 0 read; a negative
    // count reads nothing. Example: 10 bytes, `at` 8, 4 asked gives n = 2 and `at` 10.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(numBytes, 0)), bytes.size() - at);
    std::memcpy(buffer, bytes.data() + at, n);
    at += n;
    if (numBytesRead != nullptr) *numBytesRead = static_cast<std::int32_t>(n);
    return kResultOk;
  }
  TResult Write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) override {
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    // Appends after the last byte whatever `at` is, then puts the cursor at the end.
    bytes.insert(bytes.end(), p, p + std::max(numBytes, 0));
    at = bytes.size();
    if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
    return kResultOk;
  }
  TResult Seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) override {
    // kSeekSet and any unknown mode count from 0. The target is clamped into the stream: with 10
    // bytes, `at` 4 and kSeekCur -6, the sum -2 becomes 0.
    const std::int64_t base = mode == kSeekCur   ? static_cast<std::int64_t>(at)
                              : mode == kSeekEnd ? static_cast<std::int64_t>(bytes.size())
                                                 : 0;
    at = static_cast<std::size_t>(std::clamp<std::int64_t>(base + pos, 0, static_cast<std::int64_t>(bytes.size())));
    if (result != nullptr) *result = static_cast<std::int64_t>(at);
    return kResultOk;
  }
  TResult Tell(std::int64_t* pos) override {
    if (pos != nullptr) *pos = static_cast<std::int64_t>(at);
    return kResultOk;
  }
};

class Vst3UnderTest;

// The host's frame around the view: a resize request resizes the container and answers with onSize.
class Frame final : public IPlugFrame {
 public:
  explicit Frame(Vst3UnderTest& owner) : owner_(owner) {}
  TResult QueryInterface(const char* iid, void** obj) override {
    if (UidEquals(iid, FUnknown::kIid) || UidEquals(iid, IPlugFrame::kIid)) {
      *obj = static_cast<IPlugFrame*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  // Defined after Vst3UnderTest because it calls TakeSize on the complete type.
  TResult ResizeView(IPlugView* view, ViewRect* newSize) override;

 private:
  Vst3UnderTest& owner_;
};

class Vst3UnderTest final : public PluginUnderTest {
 public:
  // `frame_` keeps only a reference to this object and uses it after construction, when a view
  // asks to resize.
  Vst3UnderTest(const std::string& path, TestHost& host) : path_(path), host_(host), frame_(*this) {}

  // Everything obtained from the DLL is released before ExitDll and FreeLibrary, because its code
  // lives in the module. Each pointer is checked, so a Create that failed halfway is undone as far
  // as it got.
  ~Vst3UnderTest() override {
    CloseEditor();
    if (controller_ != nullptr) controller_->Release();
    if (component_ != nullptr) {
      component_->Terminate();
      component_->Release();
    }
    if (factory_ != nullptr) factory_->Release();
    if (module_ != nullptr) {
      if (auto exitDll = Symbol<ExitDllFunction>(module_, kExitDllSymbol)) exitDll();
      FreeLibrary(module_);
    }
  }

  bool Create(std::string& error) override {
    module_ = LoadLibraryW(WinePath(path_).c_str());
    // The comma expression stores the message and returns false; the members set so far are left
    // for the destructor.
    if (module_ == nullptr) return error = "LoadLibraryW failed: " + std::to_string(GetLastError()), false;
    auto initDll = Symbol<InitDllFunction>(module_, kInitDllSymbol);
    auto getFactory = Symbol<GetPluginFactoryFunction>(module_, kGetPluginFactorySymbol);
    // InitDll must also report success before the factory is used.
    if (initDll == nullptr || getFactory == nullptr || !initDll()) return error = "no InitDll or factory", false;
    factory_ = getFactory();
    ClassInfo info{};
    // Only the first class of the factory is made.
    if (factory_ == nullptr || factory_->GetClassInfo(0, &info) != kResultOk) return error = "no class", false;
    void* object = nullptr;
    if (factory_->CreateInstance(info.cid, IComponent::kIid.data(), &object) != kResultOk || object == nullptr) {
      return error = "createInstance failed", false;
    }
    component_ = static_cast<IComponent*>(object);
    // Initialized with no host context.
    if (component_->Initialize(nullptr) != kResultOk) return error = "initialize failed", false;
    controller_ = Query<IEditController>(component_);
    if (controller_ == nullptr) return error = "no IEditController", false;
    return true;
  }

  bool OpenEditor(std::string& error) override {
    view_ = controller_->CreateView(kEditorViewType);
    if (view_ == nullptr) return error = "no view", false;
    if (view_->IsPlatformTypeSupported(kPlatformTypeHwnd) != kResultTrue) return error = "HWND refused", false;
    ViewRect size{};
    if (view_->GetSize(&size) != kResultOk) return error = "getSize failed", false;
    // The container takes the view's own size before `attached`, so the editor opens at the size
    // it reports, e.g. a rect of {0, 0, 600, 400} gives a 600x400 container.
    host_.ResizeContainer(size.right - size.left, size.bottom - size.top);
    // The frame is set before `attached`, so a resize request made while attaching already reaches
    // TakeSize.
    view_->SetFrame(&frame_);
    if (view_->Attached(host_.Container(), kPlatformTypeHwnd) != kResultOk) return error = "attached failed", false;
    return true;
  }

  // Safe to call twice: `view_` is nulled, and the destructor calls it again. `removed` comes
  // before the frame is cleared and the view released.
  void CloseEditor() override {
    if (view_ == nullptr) return;
    view_->Removed();
    view_->SetFrame(nullptr);
    view_->Release();
    view_ = nullptr;
  }

  bool AcceptsX11() override {
    // Without an open editor, a view is made only for this question and released at once; an open
    // editor's view is kept.
    IPlugView* view = view_ != nullptr ? view_ : controller_->CreateView(kEditorViewType);
    const bool accepts = view != nullptr && view->IsPlatformTypeSupported(kPlatformTypeX11EmbedWindowId) == kResultTrue;
    if (view != nullptr && view != view_) view->Release();
    return accepts;
  }

  // The normalized value of parameter 0.
  double TimerRunning() override { return controller_->GetParamNormalized(0); }

  std::vector<std::uint8_t> SaveState() override {
    MemoryStream stream;
    // An empty vector when getState fails.
    if (component_->GetState(&stream) != kResultOk) return {};
    return stream.bytes;
  }

  HMODULE Module() const override { return module_; }
  bool HostSetsSize(int width, int height) override {
    if (view_ == nullptr) return false;
    host_.ResizeContainer(width, height);
    // The size is given with the origin at 0,0, after the container has taken it.
    ViewRect rect{0, 0, width, height};
    return view_->OnSize(&rect) == kResultOk;
  }
  bool HostWheel(float notches) override { return view_ != nullptr && view_->OnWheel(notches) == kResultTrue; }

  bool LoadState(const std::vector<std::uint8_t>& bytes) override {
    MemoryStream stream;
    stream.bytes = bytes;
    return component_->SetState(&stream) == kResultOk;
  }

  // Records the request, sizes the container and answers at once with onSize on the same rect.
  // Example: {10, 20, 410, 320} adds 400x300 to `resizes`.
  void TakeSize(IPlugView* view, ViewRect* rect) {
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    resizes.emplace_back(w, h);
    host_.ResizeContainer(w, h);
    view->OnSize(rect);
  }

 private:
  std::string path_;
  TestHost& host_;
  Frame frame_;
  HMODULE module_ = nullptr;
  IPluginFactory* factory_ = nullptr;
  IComponent* component_ = nullptr;
  IEditController* controller_ = nullptr;
  IPlugView* view_ = nullptr;
};

TResult Frame::ResizeView(IPlugView* view, ViewRect* newSize) {
  // A null view or rect is refused without recording anything.
  if (view == nullptr || newSize == nullptr) return kInvalidArgument;
  owner_.TakeSize(view, newSize);
  return kResultOk;
}

}  // namespace

// Nothing is loaded here; LoadLibraryW runs in Create.
std::unique_ptr<PluginUnderTest> LoadVst3(const std::string& unixDllPath, TestHost& host) {
  return std::make_unique<Vst3UnderTest>(unixDllPath, host);
}

}  // namespace wintest
