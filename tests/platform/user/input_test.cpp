// Input routing: the stylus to the window under it or the capture, keys to the focus, and the stylus state.
#include <gtest/gtest.h>

#include "user_fixture.h"

namespace user_tests {
namespace {

short xOf(LPARAM l) { return static_cast<short>(LOWORD(l)); }
short yOf(LPARAM l) { return static_cast<short>(HIWORD(l)); }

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
    ASSERT_EQ(got.size(), 2u) << row.x << "," << row.y;
    EXPECT_EQ(got[0].hwnd, row.target);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(xOf(got[0].lParam), row.cx);
    EXPECT_EQ(yOf(got[0].lParam), row.cy);
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(got[1].wParam, 0u);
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
  auto got = take({WM_MOUSEMOVE, WM_LBUTTONUP});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (Received{left, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 20)}));
  EXPECT_EQ(got[1], (Received{left, WM_LBUTTONUP, 0, MAKELPARAM(150, 20)}));
  EXPECT_FALSE(user::stylusIsDown());
  EXPECT_EQ(user::lastStylusPosition().x, 150);
  EXPECT_EQ(user::lastStylusTimeMs(), dev->clock().nowUtcMs());

  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  tap(150, 20);
  user::pumpUntilIdle();
  got = take({WM_LBUTTONDOWN});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, right);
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
  auto got = take({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (Received{edit, WM_KEYDOWN, 'B', 1}));
  EXPECT_EQ(got[1], (Received{edit, WM_CHAR, L'b', 1}));
  EXPECT_EQ(got[2].hwnd, edit);
  EXPECT_EQ(got[2].message, static_cast<UINT>(WM_KEYUP));

  SetFocus(nullptr);
  take();
  user::queueInput({Kind::KeyDown, 0, 0, VK_F1, 0});
  user::pumpUntilIdle();
  got = take({WM_KEYDOWN});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, top);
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
  auto got = take({WM_ACTIVATE, WM_LBUTTONDOWN});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1], (Received{first, WM_ACTIVATE, WA_CLICKACTIVE, reinterpret_cast<LPARAM>(second)}));
  EXPECT_EQ(got[2].message, static_cast<UINT>(WM_LBUTTONDOWN));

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
