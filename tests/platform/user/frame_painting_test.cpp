// Frame painting: the window manager redraws a captioned window's title bar when it is uncovered or retitled.
#include <gtest/gtest.h>

#include "gdi/gdi_state.h"
#include "ui_fixture.h"
#include "user_fixture.h"

namespace user_tests {
namespace {

constexpr gdi::Pixel kCaptionBlue = 0x000084;
constexpr gdi::Pixel kWhite = 0xFFFFFF;
constexpr POINT kInCaption{200, 3};  // right of the title text, in the 26-pixel band

gdi::Pixel captionPixel() { return gdi::screen().get(kInCaption.x, kInCaption.y); }

class FramePaintTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    handler() = [this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (hwnd != cover || message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      EndPaint(hwnd, &ps);
      return 0;
    };
    titled = make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 240, 200, nullptr, L"Title");
    user::pumpUntilIdle();
    // Over the title bar only: no part of the client area is uncovered when it goes.
    cover = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 26);
    user::pumpUntilIdle();
  }
  HWND titled = nullptr;
  HWND cover = nullptr;
};

TEST_F(FramePaintTest, UncoveringTheTitleBarRedrawsItThroughNcPaint) {
  struct Row {
    const char* name;
    void (*uncover)(HWND);
  };
  const Row rows[] = {
      {"hidden", [](HWND w) { ShowWindow(w, SW_HIDE); }},
      {"moved", [](HWND w) { SetWindowPos(w, nullptr, 0, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }},
      {"destroyed", [](HWND w) { DestroyWindow(w); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (!IsWindow(cover)) cover = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 26);
    ShowWindow(cover, SW_SHOWNOACTIVATE);
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    user::pumpUntilIdle();
    ASSERT_EQ(captionPixel(), kWhite);
    take();

    row.uncover(cover);
    user::pumpUntilIdle();
    EXPECT_EQ(captionPixel(), kCaptionBlue);
    EXPECT_TRUE(ui_tests::screenShows(L"Title"));
    // Only the frame was uncovered, and the pump has it drawn: WM_NCPAINT comes before any WM_PAINT.
    std::vector<UINT> heard;
    for (const Received& r : take({WM_NCPAINT, WM_PAINT}))
      if (r.hwnd == titled) heard.push_back(r.message);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), static_cast<UINT>(WM_NCPAINT));
  }
}

TEST_F(FramePaintTest, NewTextShowsInTheTitleBarAtOnce) {
  DestroyWindow(cover);
  user::pumpUntilIdle();
  SetWindowTextW(titled, L"Renamed");
  EXPECT_TRUE(ui_tests::screenShows(L"Renamed"));
  EXPECT_FALSE(ui_tests::screenShows(L"Title"));
}

}  // namespace
}  // namespace user_tests
