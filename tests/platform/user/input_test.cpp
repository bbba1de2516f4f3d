// Input routing: the stylus to the window under it or the capture, keys to the focus, and the stylus state.
#include <gtest/gtest.h>

#include "user_fixture.h"

namespace user_tests {
namespace {

TEST_F(UserTest, StylusGoesToTheDeepestEnabledChildInClientCoordinates) {
  HWND top = make(WS_VISIBLE, 10, 10, 200, 200);
  HWND panel = make(WS_CHILD | WS_VISIBLE, 20, 20, 100, 100, top);
  HWND button = make(WS_CHILD | WS_VISIBLE, 5, 5, 30, 30, panel);
  HWND disabled = make(WS_CHILD | WS_VISIBLE | WS_DISABLED, 50, 50, 30, 30, panel);
  user::pumpUntilIdle();
  struct Row {
    int x, y;
    HWND target;
    short cx, cy;
  } rows[] = {
      {40, 40, button, 5, 5},     // screen (40, 40) = panel (10, 10) = button (5, 5)
      {100, 100, panel, 70, 70},  // on the disabled child: its parent takes it
      {15, 15, top, 5, 5},
      {230, 300, GetDesktopWindow(), 230, 300},
  };
  for (auto& row : rows) {
    take();
    tap(row.x, row.y);
    user::pumpUntilIdle();
    auto got = take({WM_LBUTTONDOWN, WM_LBUTTONUP});
    if (row.target == GetDesktopWindow()) {
      EXPECT_TRUE(got.empty());  // the desktop is not a recording window
      continue;
    }
    expectSequence("tap at " + std::to_string(row.x) + "," + std::to_string(row.y), got,
                   {{row.target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.cx, row.cy)},
                    {row.target, WM_LBUTTONUP, 0}});
  }
  (void)disabled;
}

TEST_F(UserTest, CaptureTakesTheStylusEverywhere) {
  HWND top = make(WS_VISIBLE, 0, 0, 240, 320);
  HWND left = make(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
  HWND right = make(WS_CHILD | WS_VISIBLE, 120, 0, 100, 100, top);
  user::pumpUntilIdle();
  using Kind = user::InputEvent::Kind;
  user::queueInput({Kind::StylusDown, 10, 10, 0, 0});
  user::pumpUntilIdle();
  EXPECT_TRUE(user::stylusIsDown());
  SetCapture(left);
  user::queueInput({Kind::StylusMove, 150, 20, 0, 0});
  user::queueInput({Kind::StylusUp, 150, 20, 0, 0});
  take();
  user::pumpUntilIdle();
  expectSequence("captured stylus", take({WM_MOUSEMOVE, WM_LBUTTONUP}),
                 {{left, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 20)}, {left, WM_LBUTTONUP, 0, MAKELPARAM(150, 20)}});
  EXPECT_FALSE(user::stylusIsDown());
  EXPECT_EQ(user::lastStylusPosition().x, 150);
  EXPECT_EQ(user::lastStylusTimeMs(), dev->clock().nowUtcMs());

  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  tap(150, 20);
  user::pumpUntilIdle();
  expectSequence("released capture", take({WM_LBUTTONDOWN}), {{right, WM_LBUTTONDOWN}});
}

TEST_F(UserTest, KeysGoToTheFocusOrElseTheActiveWindow) {
  HWND top = make(WS_VISIBLE, 0, 0, 240, 320);
  HWND edit = make(WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top);
  user::pumpUntilIdle();
  using Kind = user::InputEvent::Kind;
  SetFocus(edit);
  take();
  user::queueInput({Kind::KeyDown, 0, 0, 'B', 0});
  user::queueInput({Kind::KeyUp, 0, 0, 'B', 0});
  user::pumpUntilIdle();
  expectSequence("key to the focus", take({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
                 {{edit, WM_KEYDOWN, 'B', 1}, {edit, WM_CHAR, L'b', 1}, {edit, WM_KEYUP}});

  SetFocus(nullptr);
  take();
  user::queueInput({Kind::KeyDown, 0, 0, VK_F1, 0});
  user::pumpUntilIdle();
  expectSequence("key without a focus", take({WM_KEYDOWN}), {{top, WM_KEYDOWN, VK_F1}});
}

TEST_F(UserTest, TapActivatesItsTopLevelWindowUnlessDisabled) {
  HWND first = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND second = make(WS_VISIBLE, 120, 0, 100, 100);
  user::pumpUntilIdle();
  ASSERT_EQ(GetForegroundWindow(), second);
  take();
  tap(10, 10);
  user::pumpUntilIdle();
  EXPECT_EQ(GetForegroundWindow(), first);
  expectSequence("tap activates", take({WM_ACTIVATE, WM_LBUTTONDOWN}),
                 {{second, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(first)},
                  {first, WM_ACTIVATE, WA_CLICKACTIVE, reinterpret_cast<LPARAM>(second)},
                  {first, WM_LBUTTONDOWN}});

  EnableWindow(second, FALSE);
  take();
  tap(130, 10);
  user::pumpUntilIdle();
  EXPECT_TRUE(take({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(user::visibleTopLevelWindows(), (std::vector<HWND>{first, second}));
}

}  // namespace
}  // namespace user_tests
