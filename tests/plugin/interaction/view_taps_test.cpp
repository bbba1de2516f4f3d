// Taps and holds in the view area: what each "OnClick" does on an item and on an empty part, the item menus
// with the selected item's commands, the completion box, and the open commands greyed for Pocket Informant.
#include <gtest/gtest.h>

#include "gdi/gdi_state.h"
#include "plugin/interaction/tap_fixture.h"
#include "today/today_screen.h"

namespace item_testing {
namespace {

const std::vector<std::string> kAppointmentMenu = {"Open Appointment", "Delete Appointment", "Open Calendar",
                                                   "Open Tasks", "Open Contacts"};
const std::vector<std::string> kTaskMenu = {"Open Task", "Delete Task", "Open Calendar", "Open Tasks",
                                            "Open Contacts"};
const std::vector<std::string> kContactMenu = {"Open Contact", "Open Calendar", "Open Tasks", "Open Contacts"};
const std::vector<std::string> kEmptyAreaMenu = {"Open Calendar", "Open Tasks", "Open Contacts"};

class ViewTapsTest : public TapTest {
 protected:
  void SetUp() override {
    TapTest::SetUp();
    appointment = addAppointment(L"Standup", "2026-01-15 11:00", "2026-01-15 11:15");
    task = addTask(L"File taxes", "2026-01-16");
    contact = addContact(L"Ann", L"Lee", "1980-01-17");
  }
  void boot(DWORD onClick, DWORD usedPim = 0) {
    setSetting(L"OnClick", onClick);
    setSetting(L"dUsedPIM", usedPim);
    setSetting(L"HideCompletedTasks", 0);
    setSetting(L"Cleartype", 1);
    bootSettled();
  }
  // Pocket Outlook shows an item on a card over the Today screen until its OK (the taskbar's, on a device
  // with a shell).
  void closeDisplayedItem() {
    std::vector<HWND> shown = user::visibleTopLevelWindows();
    ASSERT_FALSE(shown.empty());
    PostMessageW(shown.front(), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    run();
  }
  size_t logged(const std::string& part) const { return logLines(part).size(); }

  CEOID appointment = 0, task = 0, contact = 0;
};

TEST_F(ViewTapsTest, HoldOpensTheMenuOfTheItemOrOfTheEmptyAreaAtTheTap) {
  boot(0);
  const struct {
    int iconX;
    const char* line;  // nullptr: the empty area
    const std::vector<std::string>* items;
  } cases[] = {
      {kCalendarIconX, "Standup", &kAppointmentMenu},   {kTasksIconX, "File taxes", &kTaskMenu},
      {kEventsIconX, "Ann Lee", &kContactMenu}, {kCalendarIconX, nullptr, &kEmptyAreaMenu},
      {kTasksIconX, nullptr, &kEmptyAreaMenu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "empty area");
    showTab(c.iconX);
    const POINT at = c.line ? lineContaining(c.line) : POINT{60, kEmptyY};
    std::optional<ShownMenu> menu;
    holdItem(at.x, at.y);
    catchMenu(&menu);
    run();
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->items, *c.items);
    EXPECT_EQ(menu->topLeft.x, at.x);
    EXPECT_EQ(menu->topLeft.y, at.y);
  }
}

// "Open ..." of an item menu acts on the item the menu was opened on.
TEST_F(ViewTapsTest, ItemMenuCommandsActOnTheHeldItem) {
  boot(0);
  const struct {
    int iconX;
    std::string line;
    const wchar_t* command;
    std::string logged;
  } cases[] = {
      {kCalendarIconX, "Standup", L"Open Appointment", "pim display appointment " + std::to_string(appointment)},
      {kTasksIconX, "File taxes", L"Open Task", "pim display task " + std::to_string(task)},
      {kEventsIconX, "Ann Lee", L"Open Contact", "pim display contact " + std::to_string(contact)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    showTab(c.iconX);
    const POINT at = lineContaining(c.line);
    std::optional<ShownMenu> menu;
    holdItem(at.x, at.y);
    catchMenu(&menu, c.command);
    run();
    EXPECT_EQ(logged(c.logged), 1u);
    closeDisplayedItem();
  }
}

TEST_F(ViewTapsTest, PlainTapFollowsOnClick) {
  const struct {
    DWORD onClick;
    bool onItem;
    const char* logged;  // nullptr: nothing happens
  } cases[] = {
      {0, true, nullptr},
      {0, false, nullptr},
      {1, true, "pim display appointment"},
      {1, false, nullptr},
      {2, true, "launch verb \"open\" file \"poutlook.exe\" parameters \"calendar\" directory \"\\windows\""},
      {2, false, "launch verb \"open\" file \"poutlook.exe\" parameters \"calendar\" directory \"\\windows\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "OnClick " << c.onClick << (c.onItem ? " on the item" : " on the empty area"));
    boot(c.onClick);
    const size_t before = eventLog().size();
    std::optional<ShownMenu> menu;
    catchMenu(&menu);
    POINT at = c.onItem ? lineContaining("Standup") : POINT{60, kEmptyY};
    tapItem(at.x, at.y);
    run();
    EXPECT_FALSE(menu.has_value());
    std::vector<std::string> log = eventLog();
    std::vector<std::string> added(log.begin() + static_cast<long>(before), log.end());
    if (c.logged) {
      ASSERT_EQ(added.size(), 1u);
      EXPECT_NE(added[0].find(c.logged), std::string::npos) << added[0];
    } else {
      EXPECT_TRUE(added.empty()) << added.front();
    }
    if (c.onClick == 1 && c.onItem) closeDisplayedItem();
    today::stop();
  }
}

TEST_F(ViewTapsTest, OpenSoftwareStartsTheProgramOfTheShownTab) {
  boot(2);
  const struct {
    int iconX;
    const char* parameter;
  } cases[] = {{kTasksIconX, "tasks"}, {kEventsIconX, "contacts"}, {kCalendarIconX, "calendar"}};
  for (const auto& c : cases) {
    showTab(c.iconX);
    tapItem(100, kEmptyY);
    run();
    EXPECT_EQ(logged(std::string("file \"poutlook.exe\" parameters \"") + c.parameter + "\""), 1u) << c.parameter;
  }
}

// The box of a task line toggles its completion, drawn struck through, whatever "OnClick" (but 2) says.
TEST_F(ViewTapsTest, CompletionBoxTogglesTheTask) {
  for (DWORD onClick : {0u, 1u}) {
    SCOPED_TRACE(onClick);
    boot(onClick);
    showTab(kTasksIconX);
    POINT line = lineContaining("File taxes");
    const std::string completed = "pim complete task " + std::to_string(task) + " 1";
    const std::string reopened = "pim complete task " + std::to_string(task) + " 0";
    const size_t doneBefore = logged(completed), openBefore = logged(reopened);
    tapItem(34, line.y + 1);
    run();
    EXPECT_EQ(logged(completed), doneBefore + 1);
    EXPECT_TRUE(struckThrough("File taxes"));
    tapItem(34, line.y + 1);
    run();
    EXPECT_EQ(logged(reopened), openBefore + 1);
    EXPECT_FALSE(struckThrough("File taxes"));
    EXPECT_EQ(logged("pim display"), 0u);
    today::stop();
  }
}

TEST_F(ViewTapsTest, PocketInformantGreysTheOpenCommandsOnly) {
  boot(0, 1);
  const struct {
    int iconX;
    const char* line;
    const wchar_t* open;
    const wchar_t* other;
  } cases[] = {
      {kCalendarIconX, "Standup", L"Open Appointment", L"Delete Appointment"},
      {kTasksIconX, "File taxes", L"Open Task", L"Delete Task"},
      {kEventsIconX, "Ann Lee", L"Open Contact", L"Open Contacts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    showTab(c.iconX);
    const POINT at = lineContaining(c.line);
    bool openEnabled = true, otherEnabled = false;
    holdItem(at.x, at.y);
    catchMenuItemState(c.open, &openEnabled);
    run();
    holdItem(at.x, at.y);
    catchMenuItemState(c.other, &otherEnabled);
    run();
    EXPECT_FALSE(openEnabled);
    EXPECT_TRUE(otherEnabled);
  }
}

}  // namespace
}  // namespace item_testing
