// The item's menu commands: the launch table for both PIM settings, the search program and its missing-program
// message, the task sort keys, the category filter of the shown tab, the delete confirmation.
#include <gtest/gtest.h>

#include <fstream>

#include "pim/writer.h"
#include "plugin/interaction/tap_fixture.h"
#include "today/today_screen.h"
#include "user/popup_menu.h"

namespace item_testing {
namespace {

class CommandsTest : public TapTest {
 protected:
  // Chooses TEXT from the menu that a tap (or a hold, for the view area) at (x, y) opens.
  void choose(int x, int y, const std::wstring& text, bool hold = false) {
    std::optional<ShownMenu> menu;
    if (hold)
      holdItem(x, y);
    else
      tapItem(x, y);
    catchMenu(&menu, text);
    run();
    ASSERT_TRUE(menu.has_value());
  }
  std::vector<std::string> addedSince(size_t before) const {
    std::vector<std::string> log = eventLog();
    return std::vector<std::string>(log.begin() + static_cast<long>(before), log.end());
  }
  // Top of each of these task lines, in the order they show.
  std::vector<std::string> shownOrder(const std::vector<std::string>& lines) {
    std::vector<std::pair<int, std::string>> tops;
    for (const auto& line : lines)
      if (auto top = textTop(line)) tops.push_back({*top, line});
    std::sort(tops.begin(), tops.end());
    std::vector<std::string> order;
    for (const auto& [top, line] : tops) order.push_back(line);
    return order;
  }
};

// Every launch fills SHELLEXECUTEINFO with only the verb, file, parameters and directory of its row.
TEST_F(CommandsTest, LaunchTableForBothPimSettings) {
  const struct {
    DWORD usedPim;
    const wchar_t* command;
    const char* logged;
  } cases[] = {
      {0, L"Open Calendar", R"(launch verb "open" file "poutlook.exe" parameters "calendar" directory "\windows")"},
      {0, L"Open Tasks", R"(launch verb "open" file "poutlook.exe" parameters "tasks" directory "\windows")"},
      {0, L"Open Contacts", R"(launch verb "open" file "poutlook.exe" parameters "contacts" directory "\windows")"},
      {1, L"Open Calendar",
       R"(launch verb "" file "\Windows\Start Menu\Programs\Informant Utils\PICalendar.lnk" parameters "" directory "")"},
      {1, L"Open Tasks",
       R"(launch verb "" file "\Windows\Start Menu\Programs\Informant Utils\PITasks.lnk" parameters "" directory "")"},
      {1, L"Open Contacts",
       R"(launch verb "" file "\Windows\Start Menu\Programs\Informant Utils\PIContacts.lnk" parameters "" directory "")"},
  };
  for (DWORD usedPim : {0u, 1u}) {
    setSetting(L"dUsedPIM", usedPim);
    bootSettled();
    for (const auto& c : cases) {
      if (c.usedPim != usedPim) continue;
      SCOPED_TRACE(c.logged);
      const size_t before = eventLog().size();
      choose(60, kEmptyY, c.command, true);
      std::vector<std::string> added = addedSince(before);
      ASSERT_GE(added.size(), 2u);
      EXPECT_EQ(added[1].rfind(c.logged, 0), 0u) << added[1];
    }
    today::stop();
  }
}

TEST_F(CommandsTest, SearchProgramIsLookedForFirst) {
  bootSettled();
  user::popups::arrangeMessageBoxAnswers({IDOK});
  size_t before = eventLog().size();
  choose(kToolsX, kIconY, L"NV Search");
  std::vector<std::string> added = addedSince(before);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1],
            "message box \"It looks like you don't have \"Norvane Solution\" installed. For more information on how to "
            "enjoy all features of Norvane check our web-site http://www.example.com/norvane\" caption \"NV Solution "
            "missing\" style 0x00000000 answer IDOK (arranged)");

  std::ofstream(deviceDir / "Windows" / "Norvane.exe") << "not a program of this device";
  before = eventLog().size();
  choose(kToolsX, kIconY, L"NV Search");
  added = addedSince(before);
  ASSERT_GE(added.size(), 2u);
  EXPECT_EQ(added[1], R"(launch verb "open" file "norvane.exe" parameters "search" directory "\windows")");
}

// "Settings" runs the options dialog over the item (closed with Escape, which changes nothing).
TEST_F(CommandsTest, SettingsOpensTheOptionsDialog) {
  bootSettled();
  const size_t before = eventLog().size();
  std::optional<ShownMenu> menu;
  bool shown = false;
  tapItem(kToolsX, kIconY);
  catchMenu(&menu, L"Settings");
  steps.add([&shown] {
    std::vector<HWND> windows = user::visibleTopLevelWindows();
    WCHAR title[32] = {};
    if (!windows.empty()) GetWindowTextW(windows.front(), title, 32);
    shown = std::wstring(title) == L"Settings";
    ui_tests::key(VK_ESCAPE);
  });
  run();
  EXPECT_TRUE(shown);
  std::vector<std::string> added = addedSince(before);
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(added[1], "dialog opened \"Settings\"");
  EXPECT_EQ(added[2], "dialog closed \"Settings\" result 0");
}

// Each key of the sort menu reorders the tasks and names itself in the header; the direction stays.
TEST_F(CommandsTest, SortKeysReorderTheTasks) {
  addTask(L"Zebra", "2026-01-16");
  addTask(L"Apple", "2026-01-18");
  addTask(L"Mango", "2026-01-17");
  bootSettled();
  showTab(kTasksIconX);
  const std::vector<std::string> lines = {"Zebra", "Apple", "Mango"};
  EXPECT_EQ(shownOrder(lines), (std::vector<std::string>{"Zebra", "Mango", "Apple"}));
  choose(100, kIconY, L"Subject");
  EXPECT_TRUE(showsText("Subject"));
  EXPECT_EQ(shownOrder(lines), (std::vector<std::string>{"Apple", "Mango", "Zebra"}));
  tapItem(137, kIconY);  // the direction arrow
  run();
  EXPECT_EQ(shownOrder(lines), (std::vector<std::string>{"Zebra", "Mango", "Apple"}));
  choose(100, kIconY, L"Due date ");
  EXPECT_TRUE(showsText("Due date"));
  EXPECT_EQ(shownOrder(lines), (std::vector<std::string>{"Apple", "Mango", "Zebra"}));
  for (const wchar_t* key : {L"Importance", L"Complete", L"Sensitivity"}) {
    choose(100, kIconY, key);
    EXPECT_EQ(shownOrder(lines).size(), 3u);
  }
}

TEST_F(CommandsTest, CategoryFilterOfTheShownTabOnly) {
  addTask(L"File taxes", "2026-01-16", L"Work");
  addTask(L"Buy milk", "2026-01-17", L"Home");
  bootSettled();
  showTab(kTasksIconX);
  choose(60, kIconY, L"Work");
  EXPECT_TRUE(showsText("File taxes"));
  EXPECT_FALSE(showsText("Buy milk"));
  EXPECT_TRUE(showsText("Work"));
  // The calendar shows its due tasks unfiltered.
  showTab(kCalendarIconX);
  EXPECT_TRUE(showsText("All"));
  EXPECT_TRUE(showsText("Buy milk"));
  showTab(kEventsIconX);
  EXPECT_TRUE(showsText("All"));
  showTab(kTasksIconX);
  EXPECT_TRUE(showsText("Work"));
  EXPECT_FALSE(showsText("Buy milk"));
  choose(60, kIconY, L"All");
  EXPECT_TRUE(showsText("Buy milk"));
  EXPECT_TRUE(showsText("File taxes"));
}

// Only IDYES deletes, an appointment or a task; the line goes when the store's notification comes back.
TEST_F(CommandsTest, DeleteAsksFirst) {
  const CEOID standup = addAppointment(L"Standup", "2026-01-15 11:00", "2026-01-15 11:15");
  const CEOID taxes = addTask(L"File taxes", "2026-01-16");
  bootSettled();
  const struct {
    int iconX;
    const char* line;
    const wchar_t* command;
    std::string deleted;
  } cases[] = {
      {kCalendarIconX, "Standup", L"Delete Appointment", "pim delete appointment " + std::to_string(standup)},
      {kTasksIconX, "File taxes", L"Delete Task", "pim delete task " + std::to_string(taxes)},
  };
  for (const auto& c : cases) {
    showTab(c.iconX);
    const POINT line = lineContaining(c.line);
    for (int answer : {IDNO, IDYES}) {
      SCOPED_TRACE(testing::Message() << c.line << " answered " << answer);
      user::popups::arrangeMessageBoxAnswers({answer});
      const size_t before = eventLog().size();
      choose(line.x, line.y, c.command, true);
      std::vector<std::string> added = addedSince(before);
      ASSERT_GE(added.size(), 2u);
      EXPECT_EQ(added[1].rfind("message box \"Are you sure you want to delete this item?\" caption \"Delete Item\" "
                               "style 0x00000004",
                               0),
                0u);
      const bool deleted = added.size() > 2 && added[2].rfind(c.deleted, 0) == 0;
      EXPECT_EQ(deleted, answer == IDYES);
      EXPECT_EQ(showsText(c.line), answer == IDNO);
    }
  }
}

// An item deleted elsewhere while its menu is open: opening it finds nothing and does nothing.
TEST_F(CommandsTest, ItemGoneMeanwhileDoesNothing) {
  const CEOID standup = addAppointment(L"Standup", "2026-01-15 11:00", "2026-01-15 11:15");
  bootSettled();
  const POINT line = lineContaining("Standup");
  holdItem(line.x, line.y);
  steps.add([standup] {
    std::string error;
    EXPECT_TRUE(pim::deleteItem(pim::Kind::Appointment, standup, &error)) << error;
  });
  std::optional<ShownMenu> menu;
  catchMenu(&menu, L"Open Appointment");
  run();
  ASSERT_TRUE(menu.has_value());
  EXPECT_TRUE(logLines("pim display").empty());
  EXPECT_FALSE(showsText("Standup"));
}

}  // namespace
}  // namespace item_testing
