// SHRecognizeGesture: a stylus held 500 ms without moving away is a tap-and-hold (GN_CONTEXTMENU).
#include <cstdlib>

#include "aygshell.h"
#include "kernel/api_boundary.h"
#include "user/controls.h"
#include "user/input.h"
#include "user/message_pump.h"
#include "user/window_manager.h"

namespace {

constexpr int64_t kHoldMs = 500;
constexpr int64_t kLongHoldMs = 1000;
constexpr int kMoveTolerance = 5;  // pixels the stylus may wander and still be held
constexpr int kFeedbackRadius = 12;
constexpr int kFeedbackDots = 8;
constexpr UINT_PTR kGestureTimer = 0x5247;
constexpr COLORREF kFeedbackColour = RGB(255, 0, 0);

// Only wakes the loop; the loop itself looks at the clock.
void CALLBACK onHoldTimer(HWND, UINT, UINT_PTR, DWORD) {}

// The circle of dots the device draws when a hold is recognised, then given back to the windows under it.
void drawHoldFeedback(POINT at) {
  static const int kOffsets[kFeedbackDots][2] = {{12, 0}, {8, 8}, {0, 12}, {-8, 8}, {-12, 0}, {-8, -8}, {0, -12}, {8, -8}};
  {
    WindowDC screen(nullptr);
    for (const auto& offset : kOffsets) {
      RECT dot{at.x + offset[0] - 1, at.y + offset[1] - 1, at.x + offset[0] + 2, at.y + offset[1] + 2};
      user::controls::fillRect(screen.get(), dot, kFeedbackColour);
    }
  }
  RECT area{at.x - kFeedbackRadius - 2, at.y - kFeedbackRadius - 2, at.x + kFeedbackRadius + 3,
            at.y + kFeedbackRadius + 3};
  user::windows().invalidateScreenArea(gdi::Region(area), nullptr);
}

}  // namespace

extern "C" DWORD WINAPI SHRecognizeGesture(SHRGINFO* shrg) {
  return device::guarded<DWORD>(0, [&]() -> DWORD {
    if (!shrg || shrg->cbSize != sizeof(SHRGINFO)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (!user::windowOrError(shrg->hwndClient)) return 0;
    if (!user::stylusIsDown()) return 0;
    POINT down = shrg->ptDown;
    ClientToScreen(shrg->hwndClient, &down);
    int64_t holdMs = (shrg->dwFlags & SHRG_LONGDELAY) ? kLongHoldMs : kHoldMs;
    int64_t start = user::lastStylusTimeMs();
    auto& clock = device::clock();
    // The timer wakes the loop when the hold is due, on a real clock as on a manual one.
    int64_t remaining = std::max<int64_t>(0, start + holdMs - clock.nowUtcMs());
    UINT_PTR timer = SetTimer(nullptr, kGestureTimer, static_cast<UINT>(remaining), onHoldTimer);
    DWORD result = 0;
    MSG msg;
    for (;;) {
      if (clock.nowUtcMs() - start >= holdMs) {
        drawHoldFeedback(down);
        // The gesture is reported as the return value (SHRG_RETURNCMD); the notification form is not emulated.
        result = (shrg->dwFlags & SHRG_RETURNCMD) ? GN_CONTEXTMENU : 0;
        break;
      }
      if (user::windows().queue().quitRequested()) break;
      // The stylus messages are looked at where they wait: a release or a move away ends the gesture and
      // stays queued for the caller's window.
      if (PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_LBUTTONUP, PM_NOREMOVE)) {
        if (msg.message != WM_MOUSEMOVE || std::abs(msg.pt.x - down.x) > kMoveTolerance ||
            std::abs(msg.pt.y - down.y) > kMoveTolerance)
          break;
        PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
        continue;
      }
      if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          PostQuitMessage(static_cast<int>(msg.wParam));
          break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        continue;
      }
      user::InputSource* source = user::inputSource();
      if (!source || !source->next()) break;
    }
    if (timer) KillTimer(nullptr, timer);
    return result;
  });
}
