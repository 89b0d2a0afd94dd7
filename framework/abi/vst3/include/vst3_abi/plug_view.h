// The editor view and the host frame around it. On Linux the parent is an X11 window id ("X11EmbedWindowID")
// passed as the pointer value itself; on Windows it is the parent's HWND ("HWND"). Sizes are pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst3_abi/funknown.h"

namespace vst3_abi {

inline constexpr const char* kPlatformTypeX11EmbedWindowId = "X11EmbedWindowID";
inline constexpr const char* kPlatformTypeHwnd = "HWND";
// The one platform type a build's view accepts.
#ifdef _WIN32
inline constexpr const char* kPlatformTypeNative = kPlatformTypeHwnd;
#else
inline constexpr const char* kPlatformTypeNative = kPlatformTypeX11EmbedWindowId;
#endif

struct ViewRect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, top) == 4 && offsetof(ViewRect, right) == 8 &&
              offsetof(ViewRect, bottom) == 12);

class IPlugFrame;

// [main-thread]
class IPlugView : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

  virtual TResult IsPlatformTypeSupported(FIdString type) = 0;   // slot 3
  virtual TResult Attached(void* parent, FIdString type) = 0;    // slot 4
  virtual TResult Removed() = 0;                                 // slot 5
  virtual TResult OnWheel(float distance) = 0;                   // slot 6
  // slots 7 and 8. kResultTrue only when the key was consumed.
  virtual TResult OnKeyDown(TChar key, std::int16_t keyCode, std::int16_t modifiers) = 0;
  virtual TResult OnKeyUp(TChar key, std::int16_t keyCode, std::int16_t modifiers) = 0;
  virtual TResult GetSize(ViewRect* size) = 0;                   // slot 9
  virtual TResult OnSize(ViewRect* newSize) = 0;                 // slot 10
  virtual TResult OnFocus(TBool state) = 0;                      // slot 11
  virtual TResult SetFrame(IPlugFrame* frame) = 0;               // slot 12, nullptr before Removed
  virtual TResult CanResize() = 0;                               // slot 13
  virtual TResult CheckSizeConstraint(ViewRect* rect) = 0;       // slot 14

 protected:
  ~IPlugView() = default;
};

// [main-thread] On Linux it also answers IRunLoop.
class IPlugFrame : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

  // slot 3. The host calls IPlugView::OnSize from inside when the size changes.
  virtual TResult ResizeView(IPlugView* view, ViewRect* newSize) = 0;

 protected:
  ~IPlugFrame() = default;
};

// [main-thread] Optional, on the view.
class IPlugViewContentScaleSupport : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

  virtual TResult SetContentScaleFactor(float factor) = 0;  // slot 3

 protected:
  ~IPlugViewContentScaleSupport() = default;
};

}  // namespace vst3_abi
