// Loading the store from the device's Pocket Outlook: the day window, tasks, special events, the day
// shift and removal, against a small fixture with the clock set.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <objbase.h>

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "objstore/record.h"
#include "local_dates.h"
#include "pim/item_store.h"
#include "pim/schema.h"
#include "pim/writer.h"
#include "support/device_fixture.h"

namespace {

std::string timeText(DATE date) {
  SYSTEMTIME st{};
  VariantTimeToSystemTime(date, &st);
  char text[32];
  snprintf(text, sizeof text, "%02d-%02d %02d:%02d", st.wMonth, st.wDay, st.wHour, st.wMinute);
  return text;
}

using Lines = std::vector<std::string>;

Lines describe(const EntryList<AppointmentEntry>& day) {
  Lines lines;
  for (AppointmentEntry* e = day.head(); e; e = e->next) {
    lines.push_back(device::narrow(e->subject.c_str()) + "@" + timeText(e->start));
  }
  return lines;
}

Lines describe(const EntryList<TaskEntry>& tasks) {
  Lines lines;
  for (TaskEntry* t = tasks.head(); t; t = t->next) lines.push_back(device::narrow(t->subject.c_str()));
  return lines;
}

// "First kind days/years" of each special event in list order.
Lines describe(const EntryList<SpecialEventEntry>& events) {
  Lines lines;
  for (SpecialEventEntry* e = events.head(); e; e = e->next) {
    lines.push_back(device::narrow(e->firstName.c_str()) + (e->kind == kBirthday ? " birthday " : " anniversary ") +
                    std::to_string(e->daysUntil) + "/" + std::to_string(e->years));
  }
  return lines;
}

Lines describe(const EntryList<DayCaptionEntry>& captions) {
  Lines lines;
  for (DayCaptionEntry* c = captions.head(); c; c = c->next) lines.push_back(device::narrow(c->text.c_str()));
  return lines;
}

class PimLoadingTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    addFixture();
    store.setNumDays(7);
  }
  void TearDown() override {
    CoUninitialize();
    DeviceTest::TearDown();
  }

  CEOID save(pim::Kind kind, const objstore::Record& record) {
    std::string error;
    CEOID oid = pim::saveItem(kind, 0, record, {}, &error);
    EXPECT_NE(oid, 0u) << error;
    return oid;
  }
  CEOID appointment(const std::wstring& subject, DATE start, DATE end, objstore::Record more = {}) {
    more.push_back(objstore::textProperty(pim::kSubject, subject));
    more.push_back(objstore::realProperty(pim::kStart, start));
    more.push_back(objstore::realProperty(pim::kEnd, end));
    return save(pim::Kind::Appointment, more);
  }
  CEOID contact(const std::wstring& first, objstore::Record more) {
    more.push_back(objstore::textProperty(pim::kFirstName, first));
    more.push_back(objstore::textProperty(pim::kLastName, first + L"son"));
    return save(pim::Kind::Contact, more);
  }

  // Today is Thursday 15 January 2026; the window is 15 to 21 January.
  void addFixture() {
    lateShow = appointment(L"Late show", localDate(2026, 1, 15, 22), localDate(2026, 1, 16, 1),
                           {objstore::textProperty(pim::kLocation, std::wstring(600, L'L'))});
    standup = appointment(L"Standup", localDate(2026, 1, 10, 9), localDate(2026, 1, 10, 9, 15),
                          {objstore::textProperty(pim::kRecurrenceRule, L"FREQ=DAILY")});
    untitled = appointment(L"", localDate(2026, 1, 17, 14), localDate(2026, 1, 17, 15),
                           {objstore::textProperty(pim::kLocation, L"Room 4"),
                            objstore::textProperty(pim::kCategories, L"Work"),
                            objstore::numberProperty(pim::kReminderSet, 1),
                            objstore::numberProperty(pim::kSensitivity, 2)});
    appointment(L"Holiday", localDate(2026, 1, 19), localDate(2026, 1, 19, 23, 59),
                {objstore::numberProperty(pim::kAllDay, 1)});
    appointment(L"Dentist", localDate(2026, 1, 14, 10), localDate(2026, 1, 14, 11));   // yesterday
    appointment(L"Concert", localDate(2026, 1, 25, 20), localDate(2026, 1, 25, 22));   // beyond the window

    save(pim::Kind::Task, {objstore::textProperty(pim::kSubject, L"Pay rent"),
                           objstore::realProperty(pim::kDueDate, localDate(2026, 1, 20)),
                           objstore::numberProperty(pim::kImportance, 2)});
    save(pim::Kind::Task, {objstore::textProperty(pim::kSubject, L""), objstore::numberProperty(pim::kComplete, 1),
                           objstore::numberProperty(pim::kImportance, 0)});
    callMom = save(pim::Kind::Task, {objstore::textProperty(pim::kSubject, std::wstring(800, L'C')),
                                     objstore::realProperty(pim::kDueDate, localDate(2026, 1, 15)),
                                     objstore::numberProperty(pim::kSensitivity, 2),
                                     objstore::textProperty(pim::kCategories, L"Personal")});

    ann = contact(L"Ann", {objstore::realProperty(pim::kBirthday, localDate(1990, 1, 20)),
                           objstore::realProperty(pim::kAnniversary, localDate(2015, 6, 1))});
    bob = contact(L"Bob", {objstore::realProperty(pim::kBirthday, localDate(2000, 2, 29))});
    contact(L"Cy", {objstore::realProperty(pim::kBirthday, localDate(1985, 1, 14))});   // yesterday
    contact(L"Dee", {objstore::realProperty(pim::kBirthday, localDate(1995, 1, 15))});  // today
    contact(L"Eve", {});
  }

  DATE now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    DATE date = 0.0;
    SystemTimeToVariantTime(&st, &date);
    return date;
  }

  LONG sortDirection = 1;
  LONG sortKey = 0;
  ItemStore store{sortDirection, sortKey};
  CEOID lateShow = 0, standup = 0, untitled = 0, callMom = 0, ann = 0, bob = 0;
};

const Lines kEventsOnTheFifteenth = {"Dee birthday 0/31", "Ann birthday 5/36", "Bob birthday 44/26",
                                     "Ann anniversary 137/11", "Cy birthday 364/42"};

TEST_F(PimLoadingTest, LoadsTheDayWindowTasksAndSpecialEvents) {
  device::Accounting::Snapshot before = device::accounting().snapshot();
  ASSERT_TRUE(store.loadDays(7));
  EXPECT_EQ(device::accounting().differences(before), "") << "every object and string released";

  EXPECT_EQ(describe(store.dayCaptions()),
            (Lines{"Today, Thursday, Jan 15 2026", "Friday, Jan 16 2026", "Saturday, Jan 17 2026",
                   "Sunday, Jan 18 2026", "Monday, Jan 19 2026", "Tuesday, Jan 20 2026", "Wednesday, Jan 21 2026"}));
  LONG dayNumber = static_cast<LONG>(localDate(2026, 1, 15));
  for (DayCaptionEntry* c = store.dayCaptions().head(); c; c = c->next) EXPECT_EQ(c->dayNumber, dayNumber++);

  const Lines expectedDays[] = {
      {"Standup@01-15 09:00", "Late show@01-15 22:00"},
      {"Late show@01-15 22:00", "Standup@01-16 09:00"},
      {"Standup@01-17 09:00", "No Subject@01-17 14:00"},
      {"Standup@01-18 09:00"},
      {"Holiday@01-19 00:00", "Standup@01-19 09:00"},
      {"Standup@01-20 09:00"},
      {"Standup@01-21 09:00"},
  };
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(describe(store.dayList(slot)), expectedDays[slot]) << slot;
  for (int slot = 7; slot < kMaxDays; ++slot) EXPECT_TRUE(store.dayList(slot).empty());

  AppointmentEntry* late = store.dayList(0).head()->next;
  EXPECT_EQ(late->oid, lateShow);
  EXPECT_EQ(late->end, localDate(2026, 1, 16, 1));
  EXPECT_EQ(late->location.length(), 499u);
  EXPECT_EQ(late->bandTop, kEntryNotDrawn);
  AppointmentEntry* noSubject = store.dayList(2).head()->next;
  EXPECT_EQ(noSubject->oid, untitled);
  EXPECT_STREQ(noSubject->location.c_str(), L"Room 4");
  EXPECT_STREQ(noSubject->categories.c_str(), L"Work");
  EXPECT_EQ(noSubject->reminderSet, -1);
  EXPECT_EQ(noSubject->isPrivate, 1);
  EXPECT_EQ(noSubject->allDay, 0);
  EXPECT_EQ(store.dayList(4).head()->allDay, 1);
  EXPECT_EQ(store.dayList(3).head()->start, localDate(2026, 1, 18, 9));
  EXPECT_EQ(store.dayList(3).head()->end, localDate(2026, 1, 18, 9, 15));

  // Due date order: the task without one first, the empty subject kept empty.
  EXPECT_EQ(describe(store.tasks()), (Lines{"", std::string(699, 'C'), "Pay rent"}));
  TaskEntry* undated = store.tasks().head();
  EXPECT_EQ(undated->dueDate, 0.0);
  EXPECT_EQ(undated->complete, -1);
  EXPECT_EQ(undated->importance, 0);
  TaskEntry* call = undated->next;
  EXPECT_EQ(call->oid, callMom);
  EXPECT_EQ(call->isPrivate, 1);
  EXPECT_EQ(call->complete, 0);
  EXPECT_EQ(call->importance, 1);
  EXPECT_STREQ(call->categories.c_str(), L"Personal");
  EXPECT_EQ(call->next->importance, 2);
  EXPECT_EQ(call->next->dueDate, localDate(2026, 1, 20));

  EXPECT_EQ(describe(store.specialEvents()), kEventsOnTheFifteenth);
  SpecialEventEntry* annBirthday = store.specialEvents().head()->next;
  EXPECT_EQ(annBirthday->contactOid, ann);
  EXPECT_EQ(annBirthday->next->next->contactOid, ann);
  EXPECT_STREQ(annBirthday->lastName.c_str(), L"Annson");
  EXPECT_EQ(annBirthday->date, localDate(1990, 1, 20));
}

TEST_F(PimLoadingTest, TasksTakeTheCurrentOrder) {
  sortKey = 1;  // importance
  sortDirection = 1;
  ASSERT_TRUE(store.loadDays(7));
  EXPECT_EQ(describe(store.tasks()), (Lines{"Pay rent", std::string(699, 'C'), ""}));
  for (TaskEntry* t = store.tasks().head(); t; t = t->next) EXPECT_EQ(t->sortKey, 1);
}

TEST_F(PimLoadingTest, AnEmptyWindowStillLoadsTasksAndSpecialEvents) {
  store.setNumDays(0);
  ASSERT_TRUE(store.loadDays(0));
  EXPECT_TRUE(store.dayCaptions().empty());
  EXPECT_TRUE(store.dayList(0).empty());
  EXPECT_EQ(store.tasks().count(), 3);
  EXPECT_EQ(store.specialEvents().count(), 5);
}

TEST_F(PimLoadingTest, WithoutPocketOutlookTheStoreStaysAsItWas) {
  ASSERT_TRUE(store.loadDays(7));
  CoUninitialize();  // CoCreateInstance now fails
  EXPECT_FALSE(store.loadDays(7));
  EXPECT_EQ(store.dayList(0).count(), 2);
  EXPECT_EQ(store.dayCaptions().count(), 7);
  EXPECT_EQ(store.tasks().count(), 3);
  store.clearAll();
  EXPECT_FALSE(store.loadDays(7));
  EXPECT_TRUE(store.dayCaptions().empty());
  EXPECT_TRUE(store.tasks().empty());
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
}

TEST_F(PimLoadingTest, ADayLaterTheSlotsMoveAndOnlyTheNewDayIsLoaded) {
  ASSERT_TRUE(store.loadDays(7));
  DATE lastRefresh = now();
  store.shiftDays(lastRefresh, lastRefresh + 0.25);  // the same day: nothing moves
  EXPECT_EQ(describe(store.dayCaptions()).front(), "Today, Thursday, Jan 15 2026");
  EXPECT_EQ(store.dayList(0).count(), 2);
  // A mark on a moved entry shows it was taken over, not loaded again.
  store.dayList(1).head()->bandTop = 55;
  setLocalTime(2026, 1, 16, 8, 30);
  device::Accounting::Snapshot before = device::accounting().snapshot();
  store.shiftDays(lastRefresh, now());
  EXPECT_EQ(device::accounting().differences(before), "");

  EXPECT_EQ(describe(store.dayCaptions()),
            (Lines{"Today, Friday, Jan 16 2026", "Saturday, Jan 17 2026", "Sunday, Jan 18 2026", "Monday, Jan 19 2026",
                   "Tuesday, Jan 20 2026", "Wednesday, Jan 21 2026", "Thursday, Jan 22 2026"}));
  EXPECT_EQ(store.dayList(0).head()->bandTop, 55);
  EXPECT_EQ(describe(store.dayList(0)), (Lines{"Late show@01-15 22:00", "Standup@01-16 09:00"}));
  EXPECT_EQ(describe(store.dayList(1)), (Lines{"Standup@01-17 09:00", "No Subject@01-17 14:00"}));
  EXPECT_EQ(describe(store.dayList(6)), (Lines{"Standup@01-22 09:00"}));
  EXPECT_TRUE(store.dayList(7).empty());
  EXPECT_EQ(store.tasks().count(), 3);
  // Every special event is a day nearer, and today's of yesterday is a year away.
  EXPECT_EQ(describe(store.specialEvents()), (Lines{"Ann birthday 4/36", "Bob birthday 43/26", "Ann anniversary 136/11",
                                                    "Cy birthday 363/42", "Dee birthday 364/32"}));
}

TEST_F(PimLoadingTest, TenDaysOnOrADayBackReloadsEverything) {
  ASSERT_TRUE(store.loadDays(7));
  DATE lastRefresh = now();
  setLocalTime(2026, 1, 25, 7, 0);
  store.shiftDays(lastRefresh, now());
  EXPECT_EQ(describe(store.dayCaptions()).front(), "Today, Sunday, Jan 25 2026");
  EXPECT_EQ(store.dayCaptions().count(), 7);
  EXPECT_EQ(describe(store.dayList(0)), (Lines{"Standup@01-25 09:00", "Concert@01-25 20:00"}));
  EXPECT_EQ(store.tasks().count(), 3);
  EXPECT_EQ(store.specialEvents().count(), 5);

  lastRefresh = now();
  setLocalTime(2026, 1, 24, 7, 0);
  store.shiftDays(lastRefresh, now());
  EXPECT_EQ(describe(store.dayCaptions()).front(), "Today, Saturday, Jan 24 2026");
  EXPECT_EQ(describe(store.dayList(1)), (Lines{"Standup@01-25 09:00", "Concert@01-25 20:00"}));

  setLocalTime(2026, 1, 14, 12, 0);
  store.shiftDays(localDate(2026, 1, 24, 7), now());
  EXPECT_EQ(describe(store.dayList(0)), (Lines{"Standup@01-14 09:00", "Dentist@01-14 10:00"}));
  EXPECT_EQ(describe(store.specialEvents()).front(), "Cy birthday 0/41");
  EXPECT_EQ(store.tasks().count(), 3);
}

TEST_F(PimLoadingTest, RemoveItemOfEachKindAfterALoad) {
  ASSERT_TRUE(store.loadDays(7));
  EXPECT_TRUE(store.removeItem(standup, kAppointmentItem));
  for (int slot = 0; slot < 7; ++slot) {
    for (AppointmentEntry* e = store.dayList(slot).head(); e; e = e->next) EXPECT_NE(e->oid, standup);
  }
  EXPECT_TRUE(store.removeItem(lateShow, kAppointmentItem));
  EXPECT_TRUE(store.dayList(0).empty());
  EXPECT_TRUE(store.dayList(1).empty());
  EXPECT_FALSE(store.removeItem(lateShow, kAppointmentItem));
  EXPECT_TRUE(store.removeItem(callMom, kTaskItem));
  EXPECT_EQ(store.tasks().count(), 2);
  EXPECT_TRUE(store.removeItem(ann, kContactItem));
  EXPECT_TRUE(store.removeItem(bob, kContactItem));
  EXPECT_EQ(describe(store.specialEvents()), (Lines{"Dee birthday 0/31", "Cy birthday 364/42"}));
}

TEST_F(PimLoadingTest, RestrictionsAndCaptionsFollowTheDeviceLocale) {
  CoUninitialize();
  std::ofstream(deviceDir / "device.conf") << "screen=240x320\ndpi=96\nlocale=de-DE\ntimezone=UTC\n";
  restartDevice();
  setLocalTime(2026, 1, 15, 10, 0, 0);
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  ASSERT_TRUE(store.loadDays(7));
  EXPECT_EQ(describe(store.dayCaptions()).front(), "Today, Donnerstag, Jan 15 2026");
  EXPECT_EQ(describe(store.dayList(0)), (Lines{"Standup@01-15 09:00", "Late show@01-15 22:00"}));
  EXPECT_EQ(describe(store.dayList(4)), (Lines{"Holiday@01-19 00:00", "Standup@01-19 09:00"}));
}

}  // namespace
