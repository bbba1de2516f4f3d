// The item with Pocket Outlook data: a new day, passed appointments, and the store following each change.
#include <gtest/gtest.h>

#include <string>

#include "kernel/device.h"
#include "pim/ole_date.h"
#include "pim/schema.h"
#include "pim/writer.h"
#include "plugin/host/item_fixture.h"
#include "support/case_name.h"
#include "today/today_screen.h"
#include "user/input.h"

namespace item_testing {
namespace {

constexpr int kRefreshPeriodMs = 2000;
constexpr uint32_t kPassedGrey = 0x5A5A5A;
constexpr uint32_t kAlertRed = 0xE61414;

class ItemDataTest : public ItemTest {
 protected:
  CEOID save(pim::Kind kind, CEOID oid, objstore::Record properties) {
    std::string error;
    CEOID saved = pim::saveItem(kind, oid, properties, {}, &error);
    EXPECT_NE(saved, 0u) << error;
    return saved;
  }
  static double at(const std::string& text) { return *pim::parseIsoDate(text); }
  CEOID appointment(const std::wstring& subject, const std::string& start, const std::string& end,
                    objstore::Record more = {}) {
    more.push_back(objstore::textProperty(pim::kSubject, subject));
    more.push_back(objstore::realProperty(pim::kStart, at(start)));
    more.push_back(objstore::realProperty(pim::kEnd, at(end)));
    return save(pim::Kind::Appointment, 0, more);
  }
  CEOID task(const std::wstring& subject, const std::string& due) {
    return save(pim::Kind::Task, 0,
                {objstore::textProperty(pim::kSubject, subject), objstore::realProperty(pim::kDueDate, at(due))});
  }
  void rename(pim::Kind kind, CEOID oid, const std::wstring& subject) {
    save(kind, oid, {objstore::textProperty(pim::kSubject, subject)});
    user::pumpUntilIdle();
  }
  void remove(pim::Kind kind, CEOID oid) {
    std::string error;
    EXPECT_TRUE(pim::deleteItem(kind, oid, &error)) << error;
    user::pumpUntilIdle();
  }
  // Boots and lets the height report and the reload of the reset pass.
  void bootAndSettle() {
    boot();
    advance(kRefreshPeriodMs * 3);
  }
  void repaintItem() {
    InvalidateRect(itemWindow(), nullptr, TRUE);
    user::pumpUntilIdle();
  }
  int occurrences(const std::string& text) const {
    int n = 0;
    for (const auto& shown : screenTexts()) n += shown.text == text;
    return n;
  }
  const ScreenText* find(const std::string& text) const {
    static ScreenText found;
    for (const auto& shown : screenTexts())
      if (shown.text == text) return &(found = shown);
    return nullptr;
  }
};

TEST_F(ItemDataTest, NewDayMovesTheWindowAndRepaintsWithoutAHeightReport) {
  appointment(L"Dentist", "2026-01-16 09:00", "2026-01-16 09:30");
  bootAndSettle();
  ASSERT_TRUE(showsText("Today, Thursday, Jan 15 2026"));
  HWND window = itemWindow();

  setLocalTime(2026, 1, 16, 0, 0, 30);
  advance(kRefreshPeriodMs);
  EXPECT_TRUE(showsText("Today, Friday, Jan 16 2026"));
  EXPECT_FALSE(showsText("Today, Thursday, Jan 15 2026"));
  EXPECT_TRUE(showsText("Dentist"));
  EXPECT_FALSE(showsText("Updating...")) << "a new day reports no height";
  advance(kRefreshPeriodMs * 2);
  EXPECT_EQ(itemWindow(), window) << "no reload follows a new day";
}

struct PassedCase {
  const char* name;
  DWORD setting;
  bool shown;
  bool grey;
};

class PassedAppointmentTest : public ItemDataTest, public testing::WithParamInterface<PassedCase> {};

// The calendar is rebuilt when today's appointment ends, unless passed appointments are drawn as others.
TEST_P(PassedAppointmentTest, FollowsTheSetting) {
  const PassedCase& c = GetParam();
  setSetting(L"dAppoPassedToday", c.setting);
  appointment(L"Review", "2026-01-15 10:30", "2026-01-15 11:00");
  bootAndSettle();
  ASSERT_TRUE(showsText("Review"));
  setLocalTime(2026, 1, 15, 11, 5);
  advance(kRefreshPeriodMs);
  EXPECT_EQ(showsText("Review"), c.shown);
  bool grey = false;
  if (const ScreenText* text = find("Review")) {
    RECT item = itemRect();
    for (int y = text->rect.top; y < text->rect.bottom; ++y)
      for (int x = text->rect.left; x < text->rect.right; ++x)
        grey |= itemPixel(x - item.left, y - item.top) == kPassedGrey;
  }
  EXPECT_EQ(grey, c.grey);
}

INSTANTIATE_TEST_SUITE_P(DrawRegularGrayedHidden, PassedAppointmentTest,
                         testing::Values(PassedCase{"drawn", 0, true, false}, PassedCase{"greyed", 1, true, true},
                                         PassedCase{"hidden", 2, false, false}),
                         testing_support::CaseName());

TEST_F(ItemDataTest, ChangedAndDeletedAppointmentsShowAtOnceCreatedOnesAtTheNextPaint) {
  CEOID review = appointment(L"Review", "2026-01-15 14:00", "2026-01-15 15:00");
  CEOID lunch = appointment(L"Lunch", "2026-01-16 12:00", "2026-01-16 13:00");
  bootAndSettle();

  rename(pim::Kind::Appointment, review, L"Design review");
  EXPECT_TRUE(showsText("Design review"));
  EXPECT_FALSE(showsText("Review"));

  remove(pim::Kind::Appointment, lunch);
  EXPECT_FALSE(showsText("Lunch"));

  appointment(L"Call", "2026-01-15 16:00", "2026-01-15 16:30");
  user::pumpUntilIdle();
  EXPECT_FALSE(showsText("Call"));
  repaintItem();
  EXPECT_TRUE(showsText("Call"));
}

// Moving an appointment from the second day of the window to the fifth.
TEST_F(ItemDataTest, MovedAppointmentLeavesItsOldDay) {
  setSetting(L"dHeightLimit", 9);
  CEOID trip = appointment(L"Trip", "2026-01-16 08:00", "2026-01-16 09:00");
  bootAndSettle();
  const ScreenText* before = find("Trip");
  ASSERT_NE(before, nullptr);
  const LONG oldTop = before->rect.top;
  save(pim::Kind::Appointment, trip,
       {objstore::realProperty(pim::kStart, at("2026-01-19 08:00")), objstore::realProperty(pim::kEnd, at("2026-01-19 09:00"))});
  user::pumpUntilIdle();
  const ScreenText* after = find("Trip");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(occurrences("Trip"), 1);
  EXPECT_GT(after->rect.top, oldTop);
}

TEST_F(ItemDataTest, ChangedRecurringAppointmentIsReplacedOnEveryDay) {
  CEOID standup = appointment(L"Standup", "2026-01-14 09:00", "2026-01-14 09:15",
                              {objstore::textProperty(pim::kRecurrenceRule, L"FREQ=DAILY")});
  bootAndSettle();
  const int days = occurrences("9:00-9:15:");
  ASSERT_GE(days, 2);
  ASSERT_EQ(occurrences("Standup"), days);
  rename(pim::Kind::Appointment, standup, L"Daily");
  EXPECT_EQ(occurrences("Standup"), 0);
  EXPECT_EQ(occurrences("Daily"), days);
}

// A task change redraws the calendar off-screen; the calendar tab is not the tasks' tag, so no repaint.
TEST_F(ItemDataTest, TaskChangeWhileTheCalendarShowsWaitsForTheNextPaint) {
  CEOID taxes = task(L"File taxes", "2026-01-15");
  bootAndSettle();
  ASSERT_TRUE(showsText("File taxes"));
  rename(pim::Kind::Task, taxes, L"Pay taxes");
  EXPECT_TRUE(showsText("File taxes"));
  repaintItem();
  EXPECT_TRUE(showsText("Pay taxes"));
  EXPECT_FALSE(showsText("File taxes"));

  // A deleted task cannot be found by its identifier: a full reload.
  remove(pim::Kind::Task, taxes);
  repaintItem();
  EXPECT_FALSE(showsText("Pay taxes"));
}

// After a change an appointment from yesterday to tomorrow goes into the first two day slots.
TEST_F(ItemDataTest, ChangedAppointmentSpanningTodayFillsTheSlotsItTouches) {
  CEOID retreat = appointment(L"Retreat", "2026-01-14 10:00", "2026-01-16 10:00");
  bootAndSettle();
  rename(pim::Kind::Appointment, retreat, L"Offsite");
  EXPECT_EQ(occurrences("Offsite"), 2);
}

// A task due today marks the Tasks tab icon with the red exclamation mark (large icons).
TEST_F(ItemDataTest, TaskDueTodayMarksTheTasksIcon) {
  const int alertX = 187 + 11, alertY = 1 + 6;
  const struct {
    const char* due;
    bool marked;
  } cases[] = {{"2026-01-15", true}, {"2026-01-20", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.due);
    CEOID oid = task(L"Errand", c.due);
    bootAndSettle();
    EXPECT_EQ(itemPixel(alertX, alertY) == kAlertRed, c.marked);
    today::stop();
    remove(pim::Kind::Task, oid);
  }
}

TEST_F(ItemDataTest, NotificationsAndReloadCyclesLeaveNothingBehind) {
  CEOID review = appointment(L"Review", "2026-01-15 14:00", "2026-01-15 15:00");
  CEOID chore = task(L"Chore", "2026-01-20");
  CEOID ann = save(pim::Kind::Contact, 0,
                   {objstore::textProperty(pim::kFirstName, L"Ann"), objstore::realProperty(pim::kBirthday, at("1980-01-17 00:00"))});
  bootAndSettle();
  const auto before = device::accounting().snapshot();
  rename(pim::Kind::Appointment, review, L"Design review");
  rename(pim::Kind::Task, chore, L"Chores");
  save(pim::Kind::Contact, ann, {objstore::realProperty(pim::kAnniversary, at("2005-06-10 00:00"))});
  user::pumpUntilIdle();
  remove(pim::Kind::Contact, ann);
  remove(pim::Kind::Task, chore);
  // A new category name adds a record to the categories database: the category list and menu are rebuilt.
  save(pim::Kind::Appointment, review, {objstore::textProperty(pim::kCategories, L"Work")});
  user::pumpUntilIdle();
  for (int cycle = 0; cycle < 2; ++cycle) {
    SendMessageW(GetDesktopWindow(), WM_WININICHANGE, 0xF2, 0);
    advance(kRefreshPeriodMs);
  }
  const auto after = device::accounting().snapshot();
  for (size_t kind = 0; kind < before.size(); ++kind)
    EXPECT_EQ(after[kind], before[kind]) << device::countedName(static_cast<device::Counted>(kind));
}

}  // namespace
}  // namespace item_testing
