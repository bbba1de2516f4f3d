// The item on the Today screen: creation, the height report and the reset cycle, the header, the watermark,
// the categories message, and the accounting across reloads, tear-down and unload.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/device.h"
#include "plugin/host/item_fixture.h"
#include "today/today_screen.h"
#include "todaycmn.h"
#include "user/input.h"
#include "user/popup_menu.h"
#include "windbase.h"

namespace item_testing {
namespace {

constexpr int kRefreshPeriodMs = 2000;  // the Today screen's refresh queries
constexpr uint32_t kViewKey = 0x1B9D00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTodayText = 0x000000;
constexpr uint32_t kUpdatingFill = 0xD1DAEF;
constexpr uint32_t kChevronInk = 0x003C7B;  // also the frame text colour

int height(const RECT& r) { return r.bottom - r.top; }

TEST_F(ItemTest, FirstQueryReportsTheHeightAndTheResetTimerFiresOnce) {
  boot();
  ASSERT_NE(itemWindow(), nullptr);
  EXPECT_EQ(height(itemRect()), 0) << "the item has no height before its first report";

  advance(kRefreshPeriodMs);
  EXPECT_EQ(height(itemRect()), 120);
  EXPECT_TRUE(showsText("Updating..."));
  EXPECT_EQ(itemPixel(51, 120 / 2 - 8 + 1), kUpdatingFill);

  // The timer makes the Today screen reload; the new window reports the height without arming it again.
  advance(1000);
  advance(kRefreshPeriodMs);
  HWND settled = itemWindow();
  ASSERT_NE(settled, nullptr);
  for (int step = 0; step < 10; ++step) {
    advance(500);
    EXPECT_FALSE(showsText("Updating...")) << "at step " << step;
  }
  EXPECT_EQ(itemWindow(), settled);
  EXPECT_EQ(height(itemRect()), 120);
}

// "Updating..." is drawn in the header font, whose height start-up takes from "TextSize".
TEST_F(ItemTest, HeaderFontFollowsTheTextSize) {
  const int top = 120 / 2 - 8;
  auto inkRows = [&](DWORD textSize) {
    setSetting(L"TextSize", textSize);
    boot();
    advance(kRefreshPeriodMs);
    int rows = 0;
    for (int y = top + 1; y < top + 16; ++y) {
      bool ink = false;
      for (int x = 60; x < 180 && !ink; ++x) ink = itemPixel(x, y) == kChevronInk;
      rows += ink;
    }
    today::stop();
    return rows;
  };
  const int smallest = inkRows(0);
  EXPECT_GT(smallest, 0);
  EXPECT_GT(inkRows(3), smallest);
}

TEST_F(ItemTest, ReportedHeightFollowsTheHeightLimit) {
  const struct {
    DWORD limit;
    int height;
  } cases[] = {{0, 80}, {9, 260}, {10, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    setSetting(L"dHeightLimit", c.limit);
    boot();
    advance(kRefreshPeriodMs);
    EXPECT_EQ(height(itemRect()), c.height);
    today::stop();
  }
}

TEST_F(ItemTest, DisabledItemGetsNoWindowAndNoClass) {
  HMODULE module = LoadLibraryW(L"\\Windows\\Norvane.dll");
  ASSERT_NE(module, nullptr);
  auto initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(
      reinterpret_cast<void*>(GetProcAddressW(module, L"InitializeCustomItem")));
  ASSERT_NE(initialize, nullptr);
  TODAYLISTITEM item = {};
  item.fEnabled = FALSE;
  EXPECT_EQ(initialize(&item, nullptr), nullptr);
  EXPECT_EQ(CreateWindowExW(0, L"NorvaneWnd", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  FreeLibrary(module);
}

TEST_F(ItemTest, HeaderShowsTitleFilterAndSeparatorForBothIconSizes) {
  const struct {
    DWORD barIcons;
    int separatorY;
  } cases[] = {{0, 16}, {1, 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.barIcons);
    setSetting(L"dBarIcons", c.barIcons);
    boot();
    advance(kRefreshPeriodMs);
    RECT item = itemRect();
    bool title = false, filter = false;
    for (const auto& text : screenTexts()) {
      if (text.text == "Calendar" && text.rect.left >= item.left + 2 && text.rect.top >= item.top) title = true;
      if (text.text == "All" && text.rect.left >= item.left + 57 && text.rect.right <= item.left + 100) filter = true;
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(filter);
    EXPECT_EQ(itemPixel(1, c.separatorY), kTodayText);
    EXPECT_EQ(itemPixel(238, c.separatorY), kTodayText);
    EXPECT_NE(itemPixel(239, c.separatorY), kTodayText) << "Polyline leaves out its end point";
    today::stop();
  }
}

// A week of empty days is taller than the item: only the down chevron shows, at the bottom right.
TEST_F(ItemTest, ChevronsPointOnlyTowardHiddenContent) {
  boot();
  advance(kRefreshPeriodMs);
  const int header = 24, itemHeight = 120;
  EXPECT_EQ(itemPixel(225, (header - 1) + (itemHeight - header - 14) + 3), kChevronInk);
  EXPECT_NE(itemPixel(225, (header - 1) + 2 + 8), kChevronInk);
}

// Without ClearType the views' key colour shows the Today background; with it the view area is white.
TEST_F(ItemTest, ViewAreaIsWatermarkWithoutClearTypeAndWhiteWithIt) {
  boot();
  advance(kRefreshPeriodMs);
  RECT item = itemRect();
  const int x = 120, y = height(item) - 3;
  EXPECT_NE(itemPixel(x, y), kViewKey);
  EXPECT_EQ(itemPixel(x, y), today::watermarkPixel(item.left + x, item.top + y));
  today::stop();

  setSetting(L"Cleartype", 1);
  boot();
  advance(kRefreshPeriodMs);
  EXPECT_EQ(itemPixel(x, y), kWhite);
}

// The erase asks the Today screen for its background: the whole item, or in ClearType mode the header band.
TEST_F(ItemTest, EraseAsksForTheWatermarkOfTheHeaderBandInClearTypeMode) {
  const COLORREF marker = RGB(255, 0, 255);
  const struct {
    DWORD clearType;
    DWORD barIcons;
    int watermarkBottom;
  } cases[] = {{0, 0, 120}, {1, 0, 18}, {1, 1, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Cleartype " << c.clearType << " dBarIcons " << c.barIcons);
    setSetting(L"Cleartype", c.clearType);
    setSetting(L"dBarIcons", c.barIcons);
    boot();
    advance(kRefreshPeriodMs);
    HWND window = itemWindow();
    HDC screen = GetDC(window);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 240, 120);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 240, 120};
    HBRUSH brush = CreateSolidBrush(marker);
    FillRect(dc, &all, brush);
    EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_NE(GetPixel(dc, 100, c.watermarkBottom - 1), marker);
    if (c.watermarkBottom < 120) {
      EXPECT_EQ(GetPixel(dc, 100, c.watermarkBottom), marker);
    }
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, screen);
    today::stop();
  }
}

TEST_F(ItemTest, ReloadCyclesGiveBackEveryCountedObject) {
  boot();
  advance(kRefreshPeriodMs * 3);
  const auto before = device::accounting().snapshot();
  for (int cycle = 0; cycle < 3; ++cycle) {
    SendMessageW(GetDesktopWindow(), WM_WININICHANGE, TODAY_RELOAD_ITEMS, 0);
    advance(kRefreshPeriodMs);
  }
  const auto after = device::accounting().snapshot();
  for (size_t kind = 0; kind < before.size(); ++kind)
    EXPECT_EQ(after[kind], before[kind]) << device::countedName(static_cast<device::Counted>(kind));
}

// "8 Bitmap, DeviceContext" for kinds in the order they were closed, a run of one kind counted.
std::string runsOf(const std::vector<device::Counted>& closings) {
  std::string text;
  for (size_t i = 0; i < closings.size();) {
    size_t end = i;
    while (end < closings.size() && closings[end] == closings[i]) ++end;
    if (!text.empty()) text += ", ";
    if (end - i > 1) text += std::to_string(end - i) + " ";
    text += device::countedName(closings[i]);
    i = end;
  }
  return text;
}

TEST_F(ItemTest, TearDownReleasesWhatStartUpMadeInItsOrder) {
  boot();
  advance(kRefreshPeriodMs * 3);
  HWND window = itemWindow();
  ASSERT_NE(window, nullptr);
  const auto before = device::accounting().snapshot();
  std::vector<device::Counted> closings;
  device::accounting().recordClosings(&closings);
  DestroyWindow(window);
  device::accounting().recordClosings(nullptr);
  user::pumpUntilIdle();
  // The 21 header bitmaps and the back buffer, each in a DC of its own; six menus with their popups; four
  // databases.
  EXPECT_EQ(device::accounting().differences(before),
            "Window -1, DeviceContext -22, Bitmap -22, Menu -12, Database -4");
  // Five header bitmaps one at a time, the small then the large tab icons as groups (bitmaps, then DCs), the
  // back buffer, the menus, the databases.
  const std::string oneAtATime = "Bitmap, DeviceContext, ";
  EXPECT_EQ(runsOf(closings), oneAtATime + oneAtATime + oneAtATime + oneAtATime + oneAtATime +
                                  "8 Bitmap, 8 DeviceContext, 8 Bitmap, 8 DeviceContext, " + oneAtATime +
                                  "12 Menu, 4 Database, Window");
}

TEST_F(ItemTest, UnloadGivesBackWhatTheModuleMade) {
  const auto before = device::accounting().snapshot();
  boot();
  advance(kRefreshPeriodMs * 3);
  ASSERT_NE(itemWindow(), nullptr);
  today::stop();
  user::pumpUntilIdle();
  EXPECT_EQ(device::accounting().differences(before), "");
  EXPECT_EQ(GetModuleHandleW(L"Norvane.dll"), nullptr);
}

// The object store of a device whose categories database is gone.
void dropCategoriesDatabase(const std::filesystem::path& deviceDir) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((deviceDir / "objstore.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DELETE FROM databases WHERE name LIKE '%Categories Database%'", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(ItemTest, DeviceWithoutCategoriesDatabaseShowsTheProblemAtEachCreation) {
  // The device has laid its store out with the standard databases; drop one while the device is off.
  device::Device::close();
  dev = nullptr;
  dropCategoriesDatabase(deviceDir);
  restartDevice();
  setLocalTime(2026, 1, 15, 10, 0);
  user::popups::arrangeMessageBoxAnswers({IDNO, IDNO});
  boot();
  advance(kRefreshPeriodMs + 1000);  // height report, then the reset: a second window
  advance(kRefreshPeriodMs);
  int boxes = 0;
  for (const auto& line : eventLog())
    if (line.find("Problems opening categories database:: ") != std::string::npos &&
        line.find("DB Problem") != std::string::npos)
      ++boxes;
  EXPECT_EQ(boxes, 2);
  EXPECT_TRUE(showsText("All"));
  EXPECT_EQ(height(itemRect()), 120) << "start-up goes on without the categories";
}

}  // namespace
}  // namespace item_testing
