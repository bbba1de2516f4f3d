// The item painter on its own: the Tasks tab header, the scroll clamp, scroll-only paints.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gdi/gdi_state.h"
#include "kernel/wide_text.h"
#include "render/item_painter.h"
#include "support/device_fixture.h"
#include "unique_handle.h"
#include "windows.h"

namespace {

constexpr uint32_t kTriangleGreen = 0x1EAA28;
constexpr int kItemHeight = 120;

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class ItemPainterTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    installModule("Norvane.dll");
    module = LoadLibraryW(L"\\Windows\\Norvane.dll");  // for its header bitmaps
    ASSERT_NE(module, nullptr);
    WNDCLASSW description = {};
    description.lpfnWndProc = plainProcedure;
    description.lpszClassName = L"PainterProbe";
    description.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));  // erased for each paint
    RegisterClassW(&description);
    window = CreateWindowExW(0, L"PainterProbe", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, kItemHeight, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    settings = std::make_unique<TodaySettings>();
    settings->itemHeight = kItemHeight;
    settings->barIcons = 1;
    settings->noClearType = 1;
    HDC dc = GetDC(window);
    backBuffer.create(dc, kBackBufferWidth, kBackBufferHeight);
    headerArt.load(dc, module);
    ReleaseDC(window, dc);
    headerFont.lfHeight = 12;
    headerFont.lfWeight = 700;
    wcscpy(headerFont.lfFaceName, L"Tahoma");
    picture.categoryFilter = L"All";
  }
  void TearDown() override {
    headerArt.release();
    backBuffer.release();
    content.release();
    DestroyWindow(window);
    settings.reset();
    FreeLibrary(module);
    DeviceTest::TearDown();
  }

  // A view whose content is HEIGHT rows of one colour.
  void makeContent(int height) {
    HDC dc = GetDC(window);
    content.create(dc, 240, height);
    ReleaseDC(window, dc);
    RECT all = {0, 0, 240, height};
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(content.dc(), &all, brush);
    DeleteObject(brush);
    picture.view = ViewContent{height, content.dc()};
  }
  PaintOutcome paint() {
    InvalidateRect(window, nullptr, TRUE);
    return paintItem(window, picture, ItemCanvas{backBuffer.dc(), headerArt, headerFont, module}, *settings);
  }
  bool shows(const std::string& text) const {
    for (const auto& item : gdi::screen().texts.items())
      if (device::narrow(item.text) == text) return true;
    return false;
  }

  HMODULE module = nullptr;
  HWND window = nullptr;
  std::unique_ptr<TodaySettings> settings;  // reads the registry: made once the device is open
  BitmapDC backBuffer;
  HeaderArt headerArt;
  LOGFONTW headerFont = {};
  ItemPicture picture;
  BitmapDC content;
};

TEST_F(ItemPainterTest, TasksTabShowsSortKeyAndDirection) {
  makeContent(50);
  picture.tab = kTasksTab;
  picture.tasksToday = true;
  const struct {
    LONG key;
    LONG direction;
    const char* name;
  } cases[] = {{0, 1, "Due date"}, {1, 1, "Importance"}, {4, 0, "Subject"}, {9, 0, "Due date"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    picture.taskOrder = TaskOrder{c.key, c.direction};
    EXPECT_TRUE(paint().headerDrawn);
    EXPECT_TRUE(shows("Tasks"));
    EXPECT_TRUE(shows(c.name));
    // Large icons: the triangle at (133, 7); its wide edge is on top when it points down (160), at the
    // bottom when it points up (161).
    const uint32_t wideTop = gdi::screen().get(133 + 1, 7 + 5), wideBottom = gdi::screen().get(133 + 1, 7 + 9);
    EXPECT_EQ(wideTop == kTriangleGreen, c.direction != 0);
    EXPECT_EQ(wideBottom == kTriangleGreen, c.direction == 0);
  }
}

TEST_F(ItemPainterTest, ScrollOffsetIsClampedToTheContent) {
  const int header = 24;
  const struct {
    int contentHeight;
    LONG offset;
    LONG clamped;
  } cases[] = {
      {300, -500, kItemHeight - header - 300},  // below the lowest offset: raised to it
      {300, -50, -50},                          // within range: kept
      {50, -30, 0},                             // the content fits: back to the top
      {kItemHeight - header, -5, 0},            // exactly as tall as the view area counts as fitting
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentHeight);
    makeContent(c.contentHeight);
    picture.scroll = c.offset;
    EXPECT_EQ(paint().scroll, c.clamped);
  }
}

TEST_F(ItemPainterTest, ScrollPaintSkipsTheHeader) {
  makeContent(50);
  picture.scrollPaintOnly = true;
  EXPECT_FALSE(paint().headerDrawn);
  EXPECT_FALSE(shows("Calendar"));
  picture.scrollPaintOnly = false;
  EXPECT_TRUE(paint().headerDrawn);
  EXPECT_TRUE(shows("Calendar"));
}

}  // namespace
