// Reloading one item into the store after a notification, straight against the device's Pocket Outlook.
#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

#include "pim/notification_refresh.h"
#include "pim/ole_date.h"
#include "pim/schema.h"
#include "pim/writer.h"
#include "support/device_fixture.h"

namespace {

class ItemReloadTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    store.setNumDays(7);
  }
  void TearDown() override {
    store.clearAll();
    CoUninitialize();
    DeviceTest::TearDown();
  }
  CEOID save(pim::Kind kind, CEOID oid, objstore::Record properties) {
    std::string error;
    CEOID saved = pim::saveItem(kind, oid, properties, {}, &error);
    EXPECT_NE(saved, 0u) << error;
    return saved;
  }
  static objstore::Property date(CEPROPID id, const std::string& text) {
    return objstore::realProperty(id, *pim::parseIsoDate(text));
  }
  int entriesIn(int slot) { return store.dayList(slot).count(); }

  LONG direction = 1, key = 0;
  ItemStore store{direction, key};
};

// A daily appointment that began before the window: one entry on every day of it, again after a change.
TEST_F(ItemReloadTest, RecurringAppointmentFillsEveryDayOfTheWindow) {
  CEOID standup = save(pim::Kind::Appointment, 0,
                       {objstore::textProperty(pim::kSubject, L"Standup"), date(pim::kStart, "2026-01-10 09:00"),
                        date(pim::kEnd, "2026-01-10 09:15"), objstore::textProperty(pim::kRecurrenceRule, L"FREQ=DAILY")});
  EXPECT_TRUE(reloadItem(store, standup, kAppointmentItem));
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(entriesIn(slot), 1) << slot;
  EXPECT_TRUE(refreshItem(store, standup, kAppointmentItem));
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(entriesIn(slot), 1) << slot;
}

TEST_F(ItemReloadTest, AppointmentOutsideTheWindowAddsNothing) {
  CEOID later = save(pim::Kind::Appointment, 0,
                     {objstore::textProperty(pim::kSubject, L"Later"), date(pim::kStart, "2026-03-01 09:00"),
                      date(pim::kEnd, "2026-03-01 10:00")});
  EXPECT_FALSE(refreshItem(store, later, kAppointmentItem));
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(entriesIn(slot), 0);
}

// Both of a contact's entries go; the birthday that is left comes back alone.
TEST_F(ItemReloadTest, ContactKeepsOnlyTheDatesItStillHas) {
  CEOID ann = save(pim::Kind::Contact, 0,
                   {objstore::textProperty(pim::kFirstName, L"Ann"), date(pim::kBirthday, "1980-01-17 00:00"),
                    date(pim::kAnniversary, "2005-06-10 00:00")});
  EXPECT_TRUE(reloadItem(store, ann, kContactItem));
  ASSERT_EQ(store.specialEvents().count(), 2);
  std::string error;
  ASSERT_TRUE(pim::saveItem(pim::Kind::Contact, ann, {}, {pim::kAnniversary}, &error)) << error;
  EXPECT_TRUE(refreshItem(store, ann, kContactItem));
  ASSERT_EQ(store.specialEvents().count(), 1);
  EXPECT_EQ(store.specialEvents().head()->kind, kBirthday);
  EXPECT_EQ(store.specialEvents().head()->contactOid, ann);
}

// A task that cannot be found by its identifier makes a full reload of days, tasks and special events.
TEST_F(ItemReloadTest, MissingTaskReloadsEverything) {
  CEOID kept = save(pim::Kind::Task, 0, {objstore::textProperty(pim::kSubject, L"Kept")});
  CEOID gone = save(pim::Kind::Task, 0, {objstore::textProperty(pim::kSubject, L"Gone")});
  EXPECT_TRUE(reloadItem(store, gone, kTaskItem));
  ASSERT_EQ(store.tasks().count(), 1);
  std::string error;
  ASSERT_TRUE(pim::deleteItem(pim::Kind::Task, gone, &error)) << error;
  EXPECT_TRUE(reloadItem(store, gone, kTaskItem));
  ASSERT_EQ(store.tasks().count(), 1);
  EXPECT_EQ(store.tasks().head()->oid, kept);
  EXPECT_EQ(store.dayCaptions().count(), 7) << "the days were loaded again";
}

}  // namespace
