// Taps on the header bar: each zone of both icon sizes at its inclusive corners, the menus it opens where
// they open, the tab switches, the sort direction; a tap on the shown tab's icon paints nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "gdi/gdi_state.h"
#include "plugin/interaction/tap_fixture.h"

namespace item_testing {
namespace {

enum class Effect { kCategoryMenu, kSortMenu, kToolsMenu, kReverse, kCalendar, kTasks, kEvents, kNothing };

struct Zone {
  const char* tab;  // the tab shown when tapping; nullptr: any (tested on Calendar)
  int left, right, top, bottom;
  Effect effect;
  int anchorX;  // -1: the menu opens at the tap
};

// In the order the item tests them.
const Zone kSmallZones[] = {
    {"Tasks", 44, 86, 2, 15, Effect::kCategoryMenu, -1},
    {"Tasks", 142, 149, 1, 15, Effect::kReverse, -1},
    {"Tasks", 91, 140, 1, 15, Effect::kSortMenu, -1},
    {"Calendar", 58, 99, 2, 15, Effect::kCategoryMenu, -1},
    {nullptr, 168, 182, 1, 15, Effect::kToolsMenu, -1},
    {nullptr, 223, 238, 1, 14, Effect::kEvents, -1},
    {nullptr, 206, 221, 1, 14, Effect::kTasks, -1},
    {nullptr, 189, 203, 1, 14, Effect::kCalendar, -1},
    {"Special Events", 88, 135, 2, 15, Effect::kCategoryMenu, -1},
};

const Zone kLargeZones[] = {
    {"Calendar", 58, 105, 7, 21, Effect::kCategoryMenu, 57},
    {"Special Events", 88, 135, 7, 21, Effect::kCategoryMenu, 87},
    {"Tasks", 38, 81, 7, 21, Effect::kCategoryMenu, 37},
    {"Tasks", 133, 141, 7, 22, Effect::kReverse, -1},
    {"Tasks", 83, 132, 7, 21, Effect::kSortMenu, 82},
    {nullptr, 144, 157, 6, 21, Effect::kToolsMenu, 143},
    {nullptr, 214, 238, 1, 21, Effect::kEvents, -1},
    {nullptr, 187, 211, 1, 21, Effect::kTasks, -1},
    {nullptr, 160, 184, 1, 21, Effect::kCalendar, -1},
};

// Just outside a zone: the header does nothing there.
struct Outside {
  const char* tab;
  int x, y;
};
const Outside kSmallOutside[] = {{"Calendar", 57, 8}, {"Calendar", 100, 8}, {"Tasks", 141, 8}, {"Tasks", 90, 8},
                                 {"Calendar", 188, 8}, {"Calendar", 222, 15}};
const Outside kLargeOutside[] = {{"Calendar", 58, 6}, {"Tasks", 82, 8}, {"Tasks", 142, 8}, {"Calendar", 158, 8},
                                 {"Calendar", 212, 10}, {"Calendar", 186, 22}};

class HeaderZonesTest : public TapTest {
 protected:
  void showTab(bool large, const char* tab) {
    const std::string wanted = tab ? tab : "Calendar";
    if (shownTitle() == wanted) return;
    const int y = large ? 10 : 7;
    const int x = wanted == "Calendar" ? (large ? 172 : 196) : wanted == "Tasks" ? (large ? 199 : 213) : (large ? 226 : 230);
    tapItem(x, y);
    run();
    ASSERT_EQ(shownTitle(), wanted);
  }

  // Tasks first in the list: true when "File taxes" shows above "Buy milk".
  bool taxesFirst() {
    auto taxes = textTop("File taxes"), milk = textTop("Buy milk");
    EXPECT_TRUE(taxes && milk);
    return taxes && milk && *taxes < *milk;
  }

  void checkTap(bool large, const Zone& zone, int x, int y) {
    SCOPED_TRACE(testing::Message() << (large ? "large" : "small") << " icons, tap " << x << " " << y);
    showTab(large, zone.tab);
    const bool before = zone.effect == Effect::kReverse && taxesFirst();
    std::optional<ShownMenu> menu;
    catchMenu(&menu);
    tapItem(x, y);
    run();
    switch (zone.effect) {
      case Effect::kCategoryMenu:
      case Effect::kSortMenu:
      case Effect::kToolsMenu: {
        ASSERT_TRUE(menu.has_value()) << "no menu opened";
        ASSERT_FALSE(menu->items.empty());
        const char* first = zone.effect == Effect::kCategoryMenu ? "All"
                            : zone.effect == Effect::kSortMenu   ? "Due date"
                                                                 : "Settings";
        EXPECT_EQ(menu->items.front().rfind(first, 0), 0u) << menu->items.front();
        const int wantX = zone.anchorX >= 0 ? zone.anchorX : x;
        // A menu that would leave the screen's right edge is moved left by the device.
        EXPECT_EQ(menu->topLeft.x, std::min(wantX, 240 - menu->width));
        EXPECT_EQ(menu->topLeft.y, zone.anchorX >= 0 ? 22 : y);
        break;
      }
      case Effect::kReverse:
        EXPECT_FALSE(menu.has_value());
        EXPECT_NE(taxesFirst(), before);
        break;
      case Effect::kCalendar:
        EXPECT_EQ(shownTitle(), "Calendar");
        break;
      case Effect::kTasks:
        EXPECT_EQ(shownTitle(), "Tasks");
        break;
      case Effect::kEvents:
        EXPECT_EQ(shownTitle(), "Special Events");
        break;
      case Effect::kNothing:
        break;
    }
  }

  template <size_t Zones, size_t Outsides>
  void checkHeader(bool large, const Zone (&zones)[Zones], const Outside (&outside)[Outsides]) {
    setSetting(L"dBarIcons", large ? 1 : 0);
    addTask(L"File taxes", "2026-01-16");
    addTask(L"Buy milk", "2026-01-17");
    bootSettled();
    for (const Zone& zone : zones) {
      checkTap(large, zone, zone.left, zone.top);
      checkTap(large, zone, zone.right, zone.bottom);
    }
    for (const Outside& point : outside) {
      SCOPED_TRACE(testing::Message() << "outside " << point.x << " " << point.y);
      showTab(large, point.tab);
      const bool order = taxesFirst();
      std::optional<ShownMenu> menu;
      catchMenu(&menu);
      tapItem(point.x, point.y);
      run();
      EXPECT_FALSE(menu.has_value());
      EXPECT_EQ(shownTitle(), point.tab);
      if (std::string(point.tab) == "Tasks") {
        EXPECT_EQ(taxesFirst(), order);
      }
    }
  }
};

TEST_F(HeaderZonesTest, SmallIconZones) { checkHeader(false, kSmallZones, kSmallOutside); }

TEST_F(HeaderZonesTest, LargeIconZones) { checkHeader(true, kLargeZones, kLargeOutside); }

// A marker pixel over the view area survives a tap on the shown tab's icon and goes with a tab switch.
TEST_F(HeaderZonesTest, TapOnTheShownTabPaintsNothing) {
  bootSettled();
  RECT item = itemRect();
  const COLORREF marker = RGB(255, 0, 255);
  HDC screen = GetDC(nullptr);
  SetPixel(screen, item.left + 120, item.top + 60, marker);
  ReleaseDC(nullptr, screen);
  tapItem(172, 10);
  run();
  EXPECT_EQ(itemPixel(120, 60), 0xFF00FFu);
  tapItem(199, 10);
  run();
  EXPECT_NE(itemPixel(120, 60), 0xFF00FFu);
}

// The red mark on the Tasks and Special Events icons (something of theirs falls on today) lasts until their tab
// has been shown once.
TEST_F(HeaderZonesTest, TodayMarkLastsUntilItsTabIsShown) {
  addTask(L"Pay rent", "2026-01-15");
  addContact(L"Ann", L"Lee", "1980-01-15");
  bootSettled();
  constexpr uint32_t kAlertRed = 0xE61414;
  // Large icons: the Tasks mark at (187, 1) + (11, 6), the Special Events mark at (214, 1) + (20, 3).
  const auto marks = [&] { return std::make_pair(itemPixel(198, 7) == kAlertRed, itemPixel(234, 4) == kAlertRed); };
  EXPECT_EQ(marks(), std::make_pair(true, true));
  TapTest::showTab(kTasksIconX);
  TapTest::showTab(kCalendarIconX);
  EXPECT_EQ(marks(), std::make_pair(false, true));
  TapTest::showTab(kEventsIconX);
  TapTest::showTab(kCalendarIconX);
  EXPECT_EQ(marks(), std::make_pair(false, false));
}

}  // namespace
}  // namespace item_testing
