// Restrictions: each form, day comparison at midnight, unset properties, locale dates and malformed texts.
#include <gtest/gtest.h>

#include <limits>

#include <sqlite3.h>

#include "objstore/service.h"
#include "pim_fixture.h"

using namespace pim_tests;
using pim::Kind;
using Names = std::vector<std::string>;

namespace {

class RestrictionTest : public PimTest {
 protected:
  void SetUp() override {
    PimTest::SetUp();
    appointment(L"Multi", "2026-01-14 08:00", "2026-01-17 18:00");
    appointment(L"Morning", "2026-01-15 09:00", "2026-01-15 10:00",
                {objstore::textProperty(pim::kLocation, L"Office")});
    late = appointment(L"Late", "2026-01-15 22:00", "2026-01-16 00:00");
    appointment(L"Overnight", "2026-01-15 23:00", "2026-01-16 01:00");
    appointment(L"Tomorrow", "2026-01-16 12:00", "2026-01-16 13:00");
  }
  CEOID late = 0;
};

TEST_F(RestrictionTest, AppointmentConditions) {
  struct Row {
    std::wstring restriction;
    Names expected;
  } rows[] = {
      {L"[Start] <= 1/15/2026 AND [End] >= 1/15/2026",
       {"Multi@2026-01-14 08:00", "Morning@2026-01-15 09:00", "Late@2026-01-15 22:00", "Overnight@2026-01-15 23:00"}},
      // Ending at 00:00 of the next day touches that day too.
      {L"[Start] <= 1/16/2026 AND [End] >= 1/16/2026",
       {"Multi@2026-01-14 08:00", "Late@2026-01-15 22:00", "Overnight@2026-01-15 23:00",
        "Tomorrow@2026-01-16 12:00"}},
      {L"[Start] <= 1/13/2026 AND [End] >= 1/13/2026", {}},
      {L"[Start] >= 1/16/2026 12:00", {"Tomorrow@2026-01-16 12:00"}},
      {L"[Start] < 1/15/2026 10:00", {"Multi@2026-01-14 08:00", "Morning@2026-01-15 09:00"}},
      {L"[End] = 1/16/2026 00:00", {"Late@2026-01-15 22:00"}},
      {L"[Start] > 1/15/2026", {"Tomorrow@2026-01-16 12:00"}},
      {L"[Subject] = \"morning\"", {"Morning@2026-01-15 09:00"}},
      {L"[Subject] = 'Late' OR [Subject] = 'Tomorrow' AND [Location] = 'x'", {"Late@2026-01-15 22:00"}},
      {L"([Subject] = \"Late\" OR [Subject] = \"Tomorrow\") AND [Start] >= 1/16/2026", {"Tomorrow@2026-01-16 12:00"}},
      {L"[subject] <> \"Multi\" and [START] <= 1/15/2026 and [End] >= 1/15/2026",
       {"Morning@2026-01-15 09:00", "Late@2026-01-15 22:00", "Overnight@2026-01-15 23:00"}},
      // An unset location fails every comparison, <> included.
      {L"[Location] <> \"x\"", {"Morning@2026-01-15 09:00"}},
      {L"[Location] = \"x\" OR [Location] <> \"x\"", {"Morning@2026-01-15 09:00"}},
  };
  for (const Row& row : rows) EXPECT_EQ(find(Kind::Appointment, row.restriction), row.expected) << device::narrow(row.restriction);
}

// Day queries after the index was built follow moves, deletions, a new series and a long appointment.
TEST_F(RestrictionTest, DayQueriesFollowChangesAfterTheFirstQuery) {
  const std::wstring day15 = L"[Start] <= 1/15/2026 AND [End] >= 1/15/2026";
  const std::wstring day20 = L"[Start] <= 1/20/2026 AND [End] >= 1/20/2026";
  ASSERT_EQ(find(Kind::Appointment, day15).size(), 4u);
  std::string error;
  ASSERT_NE(pim::saveItem(Kind::Appointment, late,
                          {objstore::realProperty(pim::kStart, at("2026-01-20 22:00")),
                           objstore::realProperty(pim::kEnd, at("2026-01-20 23:00"))},
                          {}, &error), 0u) << error;
  CEOID weekly = appointment(L"Weekly", "2026-01-08 07:00", "2026-01-08 07:30",
                             {objstore::textProperty(pim::kRecurrenceRule, L"FREQ=WEEKLY")});
  appointment(L"Trip", "2026-01-19 06:00", "2026-01-23 20:00");
  EXPECT_EQ(find(Kind::Appointment, day15, true),
            (Names{"Multi@2026-01-14 08:00", "Weekly@2026-01-15 07:00", "Morning@2026-01-15 09:00",
                   "Overnight@2026-01-15 23:00"}));
  EXPECT_EQ(find(Kind::Appointment, day20), (Names{"Trip@2026-01-19 06:00", "Late@2026-01-20 22:00"}));
  ASSERT_TRUE(pim::deleteItem(Kind::Appointment, weekly, &error)) << error;
  ASSERT_TRUE(pim::deleteItem(Kind::Appointment, late, &error)) << error;
  EXPECT_EQ(find(Kind::Appointment, day15, true).size(), 3u);
  EXPECT_EQ(find(Kind::Appointment, day20), Names{"Trip@2026-01-19 06:00"});
}

TEST_F(RestrictionTest, OidFindsThatItemOnly) {
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] = " + std::to_wstring(late)), Names{"Late@2026-01-15 22:00"});
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] = " + std::to_wstring(late) +
                                        L" AND [Start] <= 1/22/2026 AND [End] >= 1/15/2026"),
            Names{"Late@2026-01-15 22:00"});
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] = 12345"), Names{});
  EXPECT_EQ(find(Kind::Task, L"[Oid] = " + std::to_wstring(late)), Names{});
}

TEST_F(RestrictionTest, AnUnboundedQueryYieldsStartOrderWithTiesInIdentifierOrder) {
  // Made after the others, yet earlier or at the same start: they take their places by start, then identifier.
  appointment(L"Earliest", "2026-01-10 09:00", "2026-01-10 10:00");
  appointment(L"Also morning", "2026-01-15 09:00", "2026-01-15 09:30");
  appointment(L"Morning too", "2026-01-15 09:00", "2026-01-15 11:00");
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] <> 0"),
            (Names{"Earliest@2026-01-10 09:00", "Multi@2026-01-14 08:00", "Morning@2026-01-15 09:00",
                   "Also morning@2026-01-15 09:00", "Morning too@2026-01-15 09:00", "Late@2026-01-15 22:00",
                   "Overnight@2026-01-15 23:00", "Tomorrow@2026-01-16 12:00"}));
}

// Every appointment in start order as the index keeps it, through changes after it was built: what a query that
// tests each item yields ("[Oid] <> 0" holds for every one), field for field.
TEST_F(RestrictionTest, EveryAppointmentComesInTheOrderOfAnyQuery) {
  std::string error;
  auto tested = pim::Restriction::parse(Kind::Appointment, L"[Oid] <> 0", &error);
  ASSERT_TRUE(tested) << error;
  auto expectSame = [&](const char* when) {
    auto every = pim::query(Kind::Appointment, nullptr, false);
    auto each = pim::query(Kind::Appointment, &*tested, false);
    ASSERT_EQ(every.size(), each.size()) << when;
    for (size_t i = 0; i < every.size(); ++i) {
      EXPECT_EQ(every[i].oid, each[i].oid) << when << " " << i;
      EXPECT_EQ(every[i].isRecurring, each[i].isRecurring) << when << " " << i;
      EXPECT_EQ(every[i].start, each[i].start) << when << " " << i;
      EXPECT_EQ(every[i].end, each[i].end) << when << " " << i;
      EXPECT_EQ(every[i].stored, each[i].stored) << when << " " << i;
    }
  };
  expectSame("before any index");
  ASSERT_EQ(find(Kind::Appointment, L"[Start] <= 1/15/2026 AND [End] >= 1/15/2026").size(), 4u);
  expectSame("with the index");
  // The first appointment moves to the start of the last made (it comes first of the two), one is deleted,
  // a series and an earlier one are added.
  auto all = pim::query(Kind::Appointment, nullptr, false);
  const CEOID multi = all.front().oid, tomorrow = all.back().oid;
  ASSERT_NE(pim::saveItem(Kind::Appointment, multi,
                          {objstore::realProperty(pim::kStart, at("2026-01-16 12:00")),
                           objstore::realProperty(pim::kEnd, at("2026-01-16 12:30"))},
                          {}, &error), 0u) << error;
  ASSERT_TRUE(pim::deleteItem(Kind::Appointment, late, &error)) << error;
  appointment(L"Weekly", "2026-01-15 09:00", "2026-01-15 09:30",
              {objstore::textProperty(pim::kRecurrenceRule, L"FREQ=WEEKLY")});
  appointment(L"Earliest", "2026-01-02 09:00", "2026-01-02 10:00");
  expectSame("after changes");
  all = pim::query(Kind::Appointment, nullptr, false);
  EXPECT_EQ(all[all.size() - 2].oid, multi);
  EXPECT_EQ(all.back().oid, tomorrow);
  // The last moves before all others, and then by a minute.
  for (const char* start : {"2026-01-01 08:00", "2026-01-01 08:01"}) {
    ASSERT_NE(pim::saveItem(Kind::Appointment, tomorrow,
                            {objstore::realProperty(pim::kStart, at(start)), objstore::realProperty(pim::kEnd, at(start))},
                            {}, &error), 0u) << error;
    expectSame(start);
    EXPECT_EQ(pim::query(Kind::Appointment, nullptr, false).front().oid, tomorrow) << start;
  }
}

// Another process's changes taken in by reloading the whole store, a reload that stops at a damaged record: the
// index made of the records loaded at boot is not taken for current afterwards (day and unbounded queries alike).
TEST_F(RestrictionTest, AReloadThatFailsPartWayRebuildsTheIndex) {
  restartDevice();
  const std::wstring day14 = L"[Start] <= 1/14/2026 AND [End] >= 1/14/2026";
  ASSERT_EQ(find(Kind::Appointment, day14), Names{"Multi@2026-01-14 08:00"});
  const CEOID appointments = pim::itemDatabase(Kind::Appointment)->oid;

  // Another process that keeps one row of the change log: its two changes leave this process behind the log.
  std::string error;
  auto other = objstore::Store::open(deviceDir / objstore::kStoreFile, &error, 1);
  ASSERT_TRUE(other) << error;
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open((deviceDir / objstore::kStoreFile).c_str(), &file), SQLITE_OK);
  const std::string damaged = "INSERT INTO records(oid, db, props) VALUES(4000000000, " +
                              std::to_string(appointments) + ", x'01')";
  EXPECT_EQ(sqlite3_exec(file, damaged.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(file);
  std::vector<objstore::Change> batch(2);
  batch[0].database = batch[1].database = appointments;
  batch[0].record = late;
  batch[0].properties = {objstore::realProperty(pim::kStart, at("2026-01-14 12:00")),
                         objstore::realProperty(pim::kEnd, at("2026-01-14 13:00"))};
  batch[1].properties = {objstore::textProperty(pim::kSubject, L"Added"),
                         objstore::realProperty(pim::kStart, at("2026-01-20 09:00")),
                         objstore::realProperty(pim::kEnd, at("2026-01-20 10:00"))};
  std::vector<CEOID> oids;
  std::vector<objstore::ChangeEvent> events;
  ASSERT_TRUE(other->apply(batch, &oids, &events, &error)) << error;

  EXPECT_EQ(find(Kind::Appointment, day14), (Names{"Multi@2026-01-14 08:00", "Late@2026-01-14 12:00"}));
  std::vector<std::string> every;
  for (const pim::Found& f : pim::query(Kind::Appointment, nullptr, false))
    every.push_back(device::narrow(f.stored->property(pim::kSubject)->text) + "@" + pim::formatDateTime(f.start));
  EXPECT_EQ(every, (Names{"Multi@2026-01-14 08:00", "Late@2026-01-14 12:00", "Morning@2026-01-15 09:00",
                          "Overnight@2026-01-15 23:00", "Tomorrow@2026-01-16 12:00", "Added@2026-01-20 09:00"}));
}

TEST_F(RestrictionTest, ContactsWithBirthdaysAndAnniversariesAndAllTasks) {
  contact(L"Ann", {objstore::realProperty(pim::kBirthday, at("1980-05-02"))});
  contact(L"Bob", {objstore::realProperty(pim::kAnniversary, at("2001-06-10"))});
  contact(L"Cid", {objstore::realProperty(pim::kBirthday, at("1990-12-31")),
                   objstore::realProperty(pim::kAnniversary, at("2015-08-01"))});
  contact(L"Dee");
  EXPECT_EQ(find(Kind::Contact, L"[Birthday] <> 1/1/1900 OR [Birthday] = 1/1/1900"), (Names{"Ann", "Cid"}));
  EXPECT_EQ(find(Kind::Contact, L"[Anniversary] <> 1/1/1900 OR [Anniversary] = 1/1/1900 "), (Names{"Bob", "Cid"}));
  EXPECT_EQ(find(Kind::Contact, L"[Birthday] > 1/1/1900 AND [Birthday] < 1/1/1985"), Names{"Ann"});

  task(L"open");
  task(L"done", {objstore::numberProperty(pim::kComplete, 1), objstore::realProperty(pim::kDueDate, at("2026-01-20"))});
  EXPECT_EQ(find(Kind::Task, L"[Oid] <> 1 OR [Oid] = 1"), (Names{"open", "done"}));
  EXPECT_EQ(find(Kind::Task, L"[Complete] = 1"), Names{"done"});
  EXPECT_EQ(find(Kind::Task, L"[DueDate] <= 1/20/2026"), Names{"done"});
}

// Only comparisons of [Oid] and [IsRecurring] that no identifier or recurrence escapes hold for every item; a
// property may be unset, and then fails.
TEST_F(RestrictionTest, WhatHoldsForEveryItem) {
  struct Row {
    const wchar_t* restriction;
    bool holds;
  } rows[] = {
      {L"[Oid] <> 0 OR [Oid] = 0", true},
      {L"[Oid] >= 5 OR [Oid] < 5", true},
      {L"[Oid] > -1", true},
      {L"[Oid] <= 4294967295", true},
      {L"([Oid] < 10 OR [Oid] >= 10) AND ([Oid] <> 3 OR [Oid] = 3)", true},
      {L"[IsRecurring] = 1 OR [IsRecurring] = 0", true},
      {L"[Oid] <> 0", false},
      {L"[Oid] > 5 OR [Oid] < 5", false},
      {L"[Oid] < 4294967295", false},
      {L"[Oid] <> 7 OR [Oid] < 7", false},
      {L"[IsRecurring] = 1 OR [Oid] <> 0", false},
      {L"[Subject] = 'a' OR [Subject] <> 'a'", false},
  };
  for (const Row& row : rows) {
    std::string error;
    auto parsed = pim::Restriction::parse(Kind::Appointment, row.restriction, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->holdsForEvery(), row.holds) << device::narrow(row.restriction);
  }
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] <> 0 OR [Oid] = 0"), find(Kind::Appointment, L"[Oid] <> 0"));
}

TEST_F(RestrictionTest, DatesFollowTheDeviceLocale) {
  dev->settings().locale = "de-DE";
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 16.01.2026 AND [Start] >= 16.01.2026"),
            Names{"Tomorrow@2026-01-16 12:00"});
  // The fixed 1/1/1900 of the contact restrictions reads the same in every locale.
  contact(L"Ann", {objstore::realProperty(pim::kBirthday, at("1980-05-02"))});
  EXPECT_EQ(find(Kind::Contact, L"[Birthday] <> 1/1/1900"), Names{"Ann"});
}

TEST_F(RestrictionTest, MalformedTextsFailWithAReason) {
  const wchar_t* malformed[] = {
      L"",
      L"[Start]",
      L"[Start] <=",
      L"[Nope] = 1",
      L"Start <= 1/15/2026",
      L"[Start] = \"text\"",
      L"[Subject] = 5",
      L"([Subject] = \"a\"",
      L"[Subject] = \"a",
      L"[Start] <= 13/45/2026",
      L"[Start] <= 1/15/2026 25:00",
      L"[Subject] = \"a\" AND",
      L"[Subject] == \"a\"",
      L"[Subject] = \"a\" )",
      L"[Birthday] <> 1/1/1900 OR",
  };
  for (const wchar_t* text : malformed) {
    std::string error;
    EXPECT_FALSE(pim::Restriction::parse(Kind::Appointment, text, &error)) << device::narrow(text);
    EXPECT_FALSE(error.empty()) << device::narrow(text);
  }
}

// Parentheses nest at most 64 deep; a chain of conditions, however long, is one level.
TEST_F(RestrictionTest, DeepNestingIsRefusedAndLongChainsAreFine) {
  auto nested = [](int depth) {
    return std::wstring(size_t(depth), L'(') + L"[Subject] = 'Tomorrow'" + std::wstring(size_t(depth), L')');
  };
  struct Row {
    int depth;
    bool parses;
  } rows[] = {{1, true}, {64, true}, {65, false}, {10000, false}, {30000, false}};
  for (const Row& row : rows) {
    std::string error;
    EXPECT_EQ(pim::Restriction::parse(Kind::Appointment, nested(row.depth), &error).has_value(), row.parses)
        << row.depth;
    EXPECT_EQ(error, row.parses ? "" : "parentheses nested more than 64 deep") << row.depth;
  }
  EXPECT_EQ(find(Kind::Appointment, nested(64)), Names{"Tomorrow@2026-01-16 12:00"});

  std::wstring chain = L"[Subject] = 'Tomorrow'";
  for (int i = 0; i < 100000; ++i) chain += i % 2 ? L" AND [Oid] <> 0" : L" OR [Subject] = 'none'";
  EXPECT_EQ(find(Kind::Appointment, chain), Names{"Tomorrow@2026-01-16 12:00"});
}

}  // namespace

namespace {

// Records written through the database API need not hold dates; they fail date conditions and break nothing.
TEST_F(RestrictionTest, ValuesThatAreNotDatesFailDateConditions) {
  add(pim::Kind::Appointment, {objstore::textProperty(pim::kSubject, L"Broken"),
                               objstore::realProperty(pim::kStart, std::numeric_limits<double>::quiet_NaN()),
                               objstore::realProperty(pim::kEnd, 1e300)});
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 1/15/2026 AND [End] >= 1/15/2026").size(), 4u);
  EXPECT_EQ(find(Kind::Appointment, L"[Subject] = 'Broken'").size(), 1u);
}

}  // namespace
