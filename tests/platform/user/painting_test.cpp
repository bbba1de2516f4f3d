// Painting: update regions to WM_PAINT, the erase before it, UpdateWindow, window DCs clipped to what shows.
#include <gtest/gtest.h>

#include <functional>

#include "gdi/gdi_state.h"
#include "user_fixture.h"

namespace user_tests {
namespace {

gdi::Pixel screenAt(int x, int y) { return gdi::screen().get(x, y); }

class PaintTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    handler() = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_ERASEBKGND) erasedWith.push_back(reinterpret_cast<HDC>(wParam));
      if (message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      painted.push_back(Paint{hwnd, dc, ps.rcPaint, ps.fErase, erasedWith.size()});
      EndPaint(hwnd, &ps);
      return 0;
    };
  }
  struct Paint {
    HWND hwnd;
    HDC dc;
    RECT rcPaint;
    BOOL fErase;
    size_t erasesBefore;
  };
  std::vector<HDC> erasedWith;
  std::vector<Paint> painted;
};

void expectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST_F(PaintTest, InvalidatedAreaPaintsWithTheEraseFirst) {
  HWND window = make(WS_VISIBLE, 0, 0, 100, 100);
  user::pumpUntilIdle();
  struct Row {
    BOOL erase;
    size_t erases;
  } rows[] = {{TRUE, 1}, {FALSE, 0}};
  for (auto& row : rows) {
    painted.clear();
    erasedWith.clear();
    RECT area{10, 20, 30, 40};
    InvalidateRect(window, &area, row.erase);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    expectRect(update, 10, 20, 30, 40);
    user::pumpUntilIdle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].hwnd, window);
    expectRect(painted[0].rcPaint, 10, 20, 30, 40);
    ASSERT_EQ(erasedWith.size(), row.erases);
    if (row.erase) {
      EXPECT_EQ(erasedWith[0], painted[0].dc);  // the erase came inside BeginPaint, with its DC
      EXPECT_TRUE(painted[0].fErase);           // no class brush: the window must erase itself
    }
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  }
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndOnlyWhenNeeded) {
  HWND window = make(WS_VISIBLE, 0, 0, 100, 100);
  user::pumpUntilIdle();
  painted.clear();
  UpdateWindow(window);
  EXPECT_TRUE(painted.empty());
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  ASSERT_EQ(painted.size(), 1u);
  expectRect(painted[0].rcPaint, 0, 0, 100, 100);
  user::pumpUntilIdle();
  EXPECT_EQ(painted.size(), 1u);
  ValidateRect(window, nullptr);
}

TEST_F(PaintTest, WindowDCIsClippedToTheVisiblePart) {
  HWND below = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND above = make(WS_VISIBLE, 50, 50, 100, 100);
  HWND child = make(WS_CHILD | WS_VISIBLE, 80, 10, 50, 20, below);  // sticks out of its parent
  user::pumpUntilIdle();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT everything{-500, -500, 500, 500};
  HDC dc = GetDC(below);
  FillRect(dc, &everything, red);
  ReleaseDC(below, dc);
  dc = GetDC(child);
  FillRect(dc, &everything, blue);
  ReleaseDC(child, dc);
  struct Row {
    int x, y;
    gdi::Pixel expected;
    const char* where;
  } rows[] = {
      {25, 25, 0xFF0000, "the lower window's own area"},
      {75, 75, 0xFFFFFF, "under the window above"},
      {150, 60, 0xFFFFFF, "outside the lower window"},
      {85, 15, 0x0000FF, "the child (a parent excludes its children)"},
      {110, 15, 0xFFFFFF, "the child beyond its parent's client area"},
  };
  for (auto& row : rows) EXPECT_EQ(screenAt(row.x, row.y), row.expected) << row.where;
  DeleteObject(red);
  DeleteObject(blue);
  (void)above;
}

// A DC taken after a change to the windows clips to the new layout, however many DCs came before it.
TEST_F(PaintTest, WindowDCFollowsEachChangeToTheLayout) {
  struct Row {
    const char* change;
    std::function<void(HWND below, HWND above)> apply;
    int x, y;
    gdi::Pixel expected;
  } rows[] = {
      {"the window above moved away", [](HWND, HWND above) { MoveWindow(above, 150, 150, 50, 50, FALSE); }, 75, 75,
       0x0000FF},
      {"the window above hidden", [](HWND, HWND above) { ShowWindow(above, SW_HIDE); }, 75, 75, 0x0000FF},
      {"the window above destroyed", [](HWND, HWND above) { DestroyWindow(above); }, 75, 75, 0x0000FF},
      {"the window above sent to the bottom",
       [](HWND, HWND above) { SetWindowPos(above, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, 75, 75,
       0x0000FF},
      {"a child made", [this](HWND below, HWND) { make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, below); }, 15, 15,
       0xFF0000},
      {"a border given",
       [](HWND below, HWND) { SetWindowLongW(below, GWL_STYLE, GetWindowLongW(below, GWL_STYLE) | WS_BORDER); }, 0, 0,
       0xFF0000},
      {"a client edge given", [](HWND below, HWND) { SetWindowLongW(below, GWL_EXSTYLE, WS_EX_CLIENTEDGE); }, 1, 1,
       0xFF0000},
  };
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT everything{-500, -500, 500, 500};
  auto fill = [&](HWND window, HBRUSH brush) {
    HDC dc = GetDC(window);
    FillRect(dc, &everything, brush);
    ReleaseDC(window, dc);
  };
  for (auto& row : rows) {
    HWND below = make(WS_VISIBLE, 0, 0, 100, 100);
    HWND above = make(WS_VISIBLE, 50, 50, 100, 100);
    user::pumpUntilIdle();
    fill(below, red);
    row.apply(below, above);
    fill(below, blue);
    EXPECT_EQ(screenAt(row.x, row.y), row.expected) << row.change;
    DestroyWindow(below);
    if (IsWindow(above)) DestroyWindow(above);
    user::pumpUntilIdle();
  }
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(PaintTest, HidingOrMovingAWindowRepaintsWhatItUncovers) {
  HWND below = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND above = make(WS_VISIBLE, 50, 50, 100, 100);
  user::pumpUntilIdle();
  painted.clear();
  erasedWith.clear();
  ShowWindow(above, SW_HIDE);
  user::pumpUntilIdle();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].hwnd, below);
  expectRect(painted[0].rcPaint, 50, 50, 100, 100);
  EXPECT_EQ(painted[0].erasesBefore, 1u);

  ShowWindow(above, SW_SHOW);  // hiding it had activated the lower window, which came to the top
  user::pumpUntilIdle();
  painted.clear();
  MoveWindow(above, 60, 50, 100, 100, TRUE);
  user::pumpUntilIdle();
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0].hwnd, above);  // painted whole, topmost first
  expectRect(painted[0].rcPaint, 0, 0, 100, 100);
  EXPECT_EQ(painted[1].hwnd, below);
  expectRect(painted[1].rcPaint, 50, 50, 60, 100);

  painted.clear();
  DestroyWindow(above);
  user::pumpUntilIdle();
  ASSERT_EQ(painted.size(), 1u);
  expectRect(painted[0].rcPaint, 60, 50, 100, 100);
}

TEST_F(PaintTest, RaisingAWindowRepaintsItOnlyWhenTheOrderChanges) {
  HWND below = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND above = make(WS_VISIBLE, 50, 50, 100, 100);
  user::pumpUntilIdle();
  painted.clear();
  SetForegroundWindow(above);  // already on top
  user::pumpUntilIdle();
  EXPECT_TRUE(painted.empty());
  SetForegroundWindow(below);
  user::pumpUntilIdle();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].hwnd, below);
  expectRect(painted[0].rcPaint, 50, 50, 100, 100);  // only what the other window hid
}

LRESULT CALLBACK neverPaints(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST_F(PaintTest, PumpEndsEvenIfAWindowNeverValidates) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = neverPaints;
  wc.lpszClassName = L"Lazy";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, L"Lazy", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  user::pumpUntilIdle();
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

TEST_F(PaintTest, ClassBrushErasesUnlessHollow) {
  struct Row {
    HBRUSH brush;
    gdi::Pixel expected;
  } rows[] = {
      {CreateSolidBrush(RGB(0, 0, 255)), 0x0000FF},
      {static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), 0xFFFFFF},
      {nullptr, 0xFFFFFF},
  };
  int n = 0;
  for (auto& row : rows) {
    std::wstring name = L"Brushed" + std::to_wstring(n++);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = name.c_str();
    wc.hbrBackground = row.brush;
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND window = CreateWindowExW(0, name.c_str(), L"", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    user::pumpUntilIdle();
    EXPECT_EQ(screenAt(10, 10), row.expected);
    DestroyWindow(window);
    user::pumpUntilIdle();
    if (row.brush) DeleteObject(row.brush);
  }
}

}  // namespace
}  // namespace user_tests
