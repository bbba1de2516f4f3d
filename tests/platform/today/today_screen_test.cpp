// The Today screen with the TodayProbe item module: loading, layout, refresh queries, reload, watermark, colours.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gdi/gdi_state.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "support/device_fixture.h"
#include "support/sequence.h"
#include "today/today_screen.h"
#include "todaycmn.h"
#include "user/input.h"
#include "windows.h"

namespace {

constexpr int kBandHeight = 22;  // the date band above the first item
const wchar_t kProbeDll[] = L"\\Windows\\TodayProbe.dll";

// Puts the probe module in place but starts nothing. A test first registers its items, then calls
// boot(), and afterwards reads what the items were told from the journal the module keeps.
class TodayScreenTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    installModule("TodayProbe.dll");
  }
  // Stops the Today screen before the device under it is taken down, also when a failed check left
  // the test early.
  void TearDown() override {
    today::stop();
    DeviceTest::TearDown();
  }

  // Writes one item's key in the registry. The defaults describe an enabled custom item of the
  // probe module with options, so a test names only what differs.
  void registerItem(const std::wstring& name, DWORD order, DWORD enabled = 1, DWORD type = tlitCustom,
                    const std::wstring& dll = kProbeDll, DWORD options = 1) {
    HKEY key;
    std::wstring path = std::wstring(today::kItemsKey) + L"\\" + name;
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    auto dword = [&](const wchar_t* value, DWORD data) {
      RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    };
    dword(L"Enabled", enabled);
    dword(L"Order", order);
    dword(L"Type", type);
    dword(L"Options", options);
    // A REG_SZ size counts bytes and includes the closing zero. The probe's path has 23
    // characters, so 24 are written.
    RegSetValueExW(key, L"DLL", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                   static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  // The pump lets the messages queued by the start be handled, so the items' windows and the first
  // painting are there when a test goes on. The first height query comes later, by device time.
  void boot() {
    std::string error;
    ASSERT_TRUE(today::start(&error)) << error;
    user::pumpUntilIdle();
  }

  template <class F>
  F probe(const wchar_t* name) {
    // Only looks the module up, without loading it or adding a reference, so it works once boot()
    // has loaded an item of that module, and it does not keep the module loaded after a stop.
    HMODULE module = GetModuleHandleW(L"TodayProbe.dll");
    // F must match the exported function's real signature; the cast through void* switches off any
    // check by the compiler.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddressW(module, name)));
  }
  // Copies the text into a string, so a journal read earlier is not changed by clearing it later.
  std::string journal() { return probe<const char* (*)()>(L"TodayProbeJournal")(); }
  // The journal's lines: what the items were told, in order.
  std::vector<std::string> told() {
    std::vector<std::string> lines;
    std::istringstream in(journal());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void clearJournal() { probe<void (*)()>(L"TodayProbeClearJournal")(); }
  // Changes only what the item will answer next. The layout follows at the next query, so the
  // clock has to be advanced before a new rectangle can be expected.
  void setHeight(const wchar_t* item, DWORD height) {
    probe<void (*)(const wchar_t*, DWORD)>(L"TodayProbeSetHeight")(item, height);
  }

  // On a missing item it reports the reason and returns an empty rectangle, so the test goes on
  // and its later comparisons may fail too.
  RECT rectOf(const wchar_t* item) {
    std::string error;
    auto rect = today::itemRect(item, &error);
    EXPECT_TRUE(rect.has_value()) << error;
    return rect.value_or(RECT{});
  }
  // Finds an item's window by comparing rectangles, as the children of the Today screen are walked
  // one after another. Use it after the first layout: items that are still 0 tall stand on the
  // same spot and cannot be told apart.
  HWND windowOf(const wchar_t* item) {
    RECT r = rectOf(item);
    HWND child = GetWindow(today::screenWindow(), GW_CHILD);
    for (; child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT w;
      GetWindowRect(child, &w);
      if (w.left == r.left && w.top == r.top && w.right == r.right && w.bottom == r.bottom) return child;
    }
    return nullptr;
  }
  // Counts plain substrings, so "query" adds up the queries of all items and "query Top" those of
  // one.
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// Takes a width and height instead of right and bottom, so a layout can be written as it is
// stacked.
void expectRect(const RECT& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.left, x);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.right - r.left, w);
  EXPECT_EQ(r.bottom - r.top, h);
}

TEST_F(TodayScreenTest, LoadsEnabledCustomItemsInOrderAndLaysThemOutUnderTheDateBand) {
  // Registered in another sequence than their Order values, so the journal below shows that Order
  // decides. "Off" is disabled and "Mail" is not a custom item, so neither gets an init line;
  // NullItem does, although it gives no window.
  registerItem(L"Second", 2);
  registerItem(L"First", 1);
  registerItem(L"NullItem", 0);
  registerItem(L"Off", 3, 0);
  registerItem(L"Mail", 4, 1, tlitMail);
  boot();
  testing_support::expectSequence(
      "items started", told(),
      {"init NullItem enabled=1 options=1 order=0 cyp=0 dll=\\Windows\\TodayProbe.dll own-instance",
       "init First enabled=1 options=1 order=1 cyp=0 dll=\\Windows\\TodayProbe.dll own-instance",
       "init Second enabled=1 options=1 order=2 cyp=0 dll=\\Windows\\TodayProbe.dll own-instance"});

  // Until their first answer the items are 0 tall; the answers lay them out 240 wide, one under another.
  setHeight(L"Second", 60);
  user::advanceClock(2000);
  // The date band ends at 22, so First covers 22 to 62 and Second 62 to 122. NullItem comes before
  // them in order but takes no room.
  expectRect(rectOf(L"First"), 0, kBandHeight, 240, 40);
  expectRect(rectOf(L"Second"), 0, kBandHeight + 40, 240, 60);

  std::string error;
  // An item that started without a window is still known and gives its own reason; a disabled one
  // is not in the list at all.
  EXPECT_FALSE(today::itemRect(L"NullItem", &error));
  EXPECT_NE(error.find("InitializeCustomItem returned no window"), std::string::npos) << error;
  EXPECT_FALSE(today::itemRect(L"Off", &error));
  EXPECT_NE(error.find("no item Off"), std::string::npos) << error;
  EXPECT_FALSE(today::itemRect(L"Mail", &error));
}

TEST_F(TodayScreenTest, AnItemWhoseModuleIsMissingShowsNothingAndTheOthersStay) {
  registerItem(L"Broken", 1, 1, tlitCustom, L"\\Windows\\Missing.dll");
  registerItem(L"Fine", 2);
  boot();
  user::advanceClock(2000);
  std::string error;
  EXPECT_FALSE(today::itemRect(L"Broken", &error));
  EXPECT_NE(error.find("cannot be loaded"), std::string::npos) << error;
  // The broken item stands first in order but leaves no gap: Fine begins right under the date
  // band.
  expectRect(rectOf(L"Fine"), 0, kBandHeight, 240, 40);
}

TEST_F(TodayScreenTest, QueriesEveryTwoSecondsOfDeviceTimeAndRelaysOutOnTrue) {
  registerItem(L"Top", 1);
  registerItem(L"Below", 2);
  boot();
  // One millisecond short of the interval nothing has been asked yet; the next millisecond brings
  // one query to each item.
  user::advanceClock(1999);
  EXPECT_EQ(count(journal(), "query"), 0);
  user::advanceClock(1);
  EXPECT_EQ(count(journal(), "query Top"), 1);
  EXPECT_EQ(count(journal(), "query Below"), 1);
  expectRect(rectOf(L"Below"), 0, kBandHeight + 40, 240, 40);

  // FALSE answers leave the layout; a new height answered TRUE moves the items below.
  user::advanceClock(2000);
  EXPECT_EQ(count(journal(), "query Top"), 2);
  // Set between two queries, so the change is picked up by the third one, 6000 ms after the start.
  // Top then ends at 122, which is where Below has to begin.
  setHeight(L"Top", 100);
  user::advanceClock(2000);
  EXPECT_EQ(count(journal(), "query Top"), 3);
  expectRect(rectOf(L"Top"), 0, kBandHeight, 240, 100);
  expectRect(rectOf(L"Below"), 0, kBandHeight + 100, 240, 40);
}

TEST_F(TodayScreenTest, ReloadRecreatesTheItemsWithTheModuleStillLoaded) {
  registerItem(L"Alpha", 1);
  registerItem(L"Beta", 2);
  boot();
  user::advanceClock(2000);
  HMODULE before = GetModuleHandleW(L"TodayProbe.dll");
  // Drops the start-up lines and the first queries, so the list below holds only what the reload
  // caused.
  clearJournal();

  // The reload runs once the message that asked for it has been handled.
  SendMessageW(GetDesktopWindow(), WM_WININICHANGE, TODAY_RELOAD_ITEMS, 0);
  // SendMessageW has already returned, and still no item has been told anything.
  EXPECT_EQ(journal(), "");
  user::pumpUntilIdle();
  // Each item is cleared and destroyed before the next one is touched, and the new windows are
  // made only after the last is gone. cyp is 40 now, where a first start passes 0, because the
  // item's last height is handed back to it.
  testing_support::expectSequence(
      "items reloaded", told(),
      {"clear Alpha", "destroy Alpha", "clear Beta", "destroy Beta",
       "init Alpha enabled=1 options=1 order=1 cyp=40 dll=\\Windows\\TodayProbe.dll own-instance",
       "init Beta enabled=1 options=1 order=2 cyp=40 dll=\\Windows\\TodayProbe.dll own-instance"});
  // The same handle, together with the count of 1 read below, shows that the module was not
  // unloaded and loaded again between the two rounds of init.
  EXPECT_EQ(GetModuleHandleW(L"TodayProbe.dll"), before);
  // The items keep their last height, so the new windows stand where the old ones stood.
  expectRect(rectOf(L"Beta"), 0, kBandHeight + 40, 240, 40);

  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\TodayProbe", 0, 0, &key), ERROR_SUCCESS);
  DWORD constructions = 0, size = sizeof constructions;
  RegQueryValueExW(key, L"Constructions", nullptr, nullptr, reinterpret_cast<BYTE*>(&constructions), &size);
  RegCloseKey(key);
  EXPECT_EQ(constructions, 1u);
}

TEST_F(TodayScreenTest, AnItemAskingForAReloadInsideItsQueryIsReloadedAfterTheQueries) {
  registerItem(L"Asker", 1);
  registerItem(L"Other", 2);
  boot();
  // Makes the item request the reload from inside its own answer, when the screen is still going
  // through its items; destroying them at that point would pull the list away from under the loop.
  probe<void (*)(const wchar_t*, BOOL)>(L"TodayProbeReloadOnQuery")(L"Asker", TRUE);
  clearJournal();
  user::advanceClock(2000);
  std::string seen = journal();
  // Both items were queried before the first was destroyed.
  size_t otherQuery = seen.find("query Other");
  size_t destroyed = seen.find("destroy Asker");
  ASSERT_NE(otherQuery, std::string::npos) << seen;
  ASSERT_NE(destroyed, std::string::npos) << seen;
  // find gives the first occurrence of each text, so this compares the first query of Other with
  // the first destruction of Asker.
  EXPECT_LT(otherQuery, destroyed);
  // One init means one reload: a single request does not lead to a chain of them.
  EXPECT_EQ(count(seen, "init Asker"), 1);
  // Called for the check inside it: the item must have a rectangle again after the reload.
  rectOf(L"Asker");
}

TEST_F(TodayScreenTest, WatermarkIsPaintedAsItLiesUnderTheItem) {
  registerItem(L"Upper", 1);
  registerItem(L"Lower", 2);
  boot();
  user::advanceClock(2000);
  // The second item is used because it starts at row 62. Its own row 5 is row 67 of the picture,
  // so a painter that ignored the item's position would give the wrong pixels.
  RECT lower = rectOf(L"Lower");
  HWND item = windowOf(L"Lower");
  ASSERT_NE(item, nullptr);

  HDC screenDC = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screenDC);
  // As large as the item, 240 by 40, so pixels outside the requested rectangle can be checked as
  // well.
  HBITMAP bitmap = CreateCompatibleBitmap(screenDC, 240, 40);
  ReleaseDC(nullptr, screenDC);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The rectangle is given in the item's own coordinates; the window handle tells the Today screen
  // where on the picture the item lies.
  TODAYDRAWWATERMARKINFO info{memory, RECT{10, 5, 50, 25}, item};
  EXPECT_EQ(SendMessageW(today::screenWindow(), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
  // Every pixel of the rectangle, so each band edge it crosses is where the picture has it.
  int wrong = 0;
  // 20 rows of 40 pixels, 800 in all, each shifted by the item's position before it is compared.
  // Mismatches are counted so that a failure gives one line instead of hundreds.
  for (int y = 5; y < 25; ++y)
    for (int x = 10; x < 50; ++x)
      if (gdi::toPixel(GetPixel(memory, x, y)) != today::watermarkPixel(x + lower.left, y + lower.top)) ++wrong;
  EXPECT_EQ(wrong, 0);
  // Left and top belong to the rectangle, right and bottom do not: column 9 is just before it and
  // 50,25 just past its corner.
  EXPECT_EQ(GetPixel(memory, 9, 5), RGB(0, 0, 0));  // outside the rectangle: untouched
  EXPECT_EQ(GetPixel(memory, 50, 25), RGB(0, 0, 0));

  // No structure at all, then one whose window does not exist: both are answered FALSE.
  EXPECT_EQ(SendMessageW(today::screenWindow(), TODAYM_DRAWWATERMARK, 0, 0), FALSE);
  info.hwnd = reinterpret_cast<HWND>(0x7ffffff0);
  EXPECT_EQ(SendMessageW(today::screenWindow(), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info)), FALSE);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);

  // On the screen an item that paints only its watermark cannot be told from the background around it.
  user::pumpUntilIdle();
  const gdi::Surface& screen = gdi::screen();
  // The points lie in the last row of Upper (61), the first row of Lower (62), the middle of Lower
  // (82) and the free area below the items, so a seam at an item's edge would show.
  for (POINT p : {POINT{5, lower.top - 1}, POINT{5, lower.top}, POINT{200, lower.top + 20}, POINT{120, 300}})
    EXPECT_EQ(screen.get(p.x, p.y), today::watermarkPixel(p.x, p.y)) << p.x << " " << p.y;
}

TEST_F(TodayScreenTest, AnswersItsColours) {
  boot();
  const struct {
    WPARAM index;
    COLORREF color;
  } cases[] = {
      {TODAYCOLOR_TEXT, RGB(0, 0, 0)},
      {TODAYCOLOR_HIGHLIGHT, RGB(0, 72, 160)},
      {TODAYCOLOR_HIGHLIGHTEDTEXT, RGB(255, 255, 255)},
      {0x12345, RGB(0, 0, 0)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(today::screenWindow(), TODAYM_GETCOLOR, c.index, 0)), c.color)
        << std::hex << c.index;
}

TEST_F(TodayScreenTest, DateBandShowsTodayAndFollowsAChangeOfDay) {
  boot();
  // Takes the first text that lies wholly within the band, or an empty string if there is none,
  // which then fails the comparison.
  auto bandText = [] {
    for (const auto& item : gdi::screen().texts.items())
      if (item.rect.top >= 0 && item.rect.bottom <= kBandHeight) return device::narrow(item.text);
    return std::string();
  };
  EXPECT_EQ(bandText(), "Thursday, January 15, 2026");
  // One second before midnight, so two seconds later it is 00:00:01 on the 16th and both the
  // weekday and the date have to change.
  setLocalTime(2026, 1, 15, 23, 59, 59);
  user::advanceClock(2000);
  EXPECT_EQ(bandText(), "Friday, January 16, 2026");
}

TEST_F(TodayScreenTest, OptionsRunTheItemsDialog500WithItsProcedure) {
  registerItem(L"WithOptions", 1);
  registerItem(L"NullOptions", 2);
  // Options is 0 for this item, the value that makes openOptions refuse it although the item
  // itself is loaded.
  registerItem(L"NoOptions", 3, 1, tlitCustom, kProbeDll, 0);
  boot();
  clearJournal();
  std::string error;
  // An item that shows nothing still has its module loaded, so its options open.
  for (const wchar_t* item : {L"WithOptions", L"NullOptions"}) {
    EXPECT_TRUE(today::openOptions(item, &error)) << error;
    testing_support::expectSequence("options of an item that shows nothing", told(),
                                    {"options open \"Probe options\"", "options ok"});
    // Emptied after each item, so the second comparison sees only its own two lines.
    clearJournal();
  }
  EXPECT_FALSE(today::openOptions(L"NoOptions", &error));
  // An item without options and an unknown item both fail, but with different reasons.
  EXPECT_EQ(error, "item NoOptions has no options");
  EXPECT_FALSE(today::openOptions(L"Missing", &error));
  EXPECT_NE(error.find("no item Missing"), std::string::npos);
}

TEST_F(TodayScreenTest, StopReturnsEveryCountAndUnloadsTheModules) {
  registerItem(L"One", 1);
  // Taken before the start, so whatever the Today screen, its items and their module allocate must
  // be back to this level after the stop.
  auto before = device::accounting().snapshot();
  boot();
  user::advanceClock(2000);
  today::stop();
  user::pumpUntilIdle();
  EXPECT_EQ(device::accounting().differences(before), "");
  EXPECT_EQ(GetModuleHandleW(L"TodayProbe.dll"), nullptr);
  EXPECT_FALSE(today::isRunning());
  std::string error;
  // After a stop the screen can be started afresh, while a second start on top of a running one is
  // refused. The one left running here is stopped by TearDown.
  EXPECT_TRUE(today::start(&error)) << error;
  EXPECT_FALSE(today::start(&error));
  EXPECT_NE(error.find("already"), std::string::npos);
}

}  // namespace
