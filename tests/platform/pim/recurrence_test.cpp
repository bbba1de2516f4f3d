// Recurring appointments: occurrences as items of their own, exceptions, spans over midnight, range bounds.
#include <gtest/gtest.h>

#include "pim/recurrence.h"
#include "pim/writer.h"
#include "pim_fixture.h"

using namespace pim_tests;
using pim::Kind;
using Names = std::vector<std::string>;

namespace {

class RecurrenceTest : public PimTest {
 protected:
  CEOID daily(const std::wstring& subject, const std::string& start, const std::string& end,
              const std::wstring& rule = L"FREQ=DAILY", const std::wstring& exdates = L"") {
    objstore::Record more{objstore::textProperty(pim::kRecurrenceRule, rule)};
    if (!exdates.empty()) more.push_back(objstore::textProperty(pim::kExceptionDates, exdates));
    return appointment(subject, start, end, more);
  }
};

TEST_F(RecurrenceTest, DailyOverASevenDayWindowGivesSevenOccurrencesInStartOrder) {
  daily(L"Standup", "2026-01-10 09:00", "2026-01-10 09:15");
  appointment(L"Single", "2026-01-17 08:00", "2026-01-17 08:30");
  Names expected;
  for (int day = 15; day <= 21; ++day) {
    expected.push_back("Standup@2026-01-" + std::to_string(day) + " 09:00");
    if (day == 17) expected.insert(expected.end() - 1, "Single@2026-01-17 08:00");
  }
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 1/21/2026 AND [End] >= 1/15/2026", true), expected);
  for (int day = 15; day <= 21; ++day) {
    std::wstring date = L"1/" + std::to_wstring(day) + L"/2026";
    auto found = find(Kind::Appointment, L"[Start] <= " + date + L" AND [End] >= " + date + L" AND [Subject] = 'Standup'", true);
    EXPECT_EQ(found, Names{"Standup@2026-01-" + std::to_string(day) + " 09:00"});
  }
  // Without recurrences the series comes once, as its first occurrence.
  EXPECT_EQ(find(Kind::Appointment, L"[Subject] = 'Standup'"), Names{"Standup@2026-01-10 09:00"});
}

TEST_F(RecurrenceTest, ExceptionDateRemovesThatOccurrence) {
  daily(L"Gym", "2026-01-10 18:00", "2026-01-10 19:00", L"FREQ=DAILY", L"2026-01-17 18:00");
  auto found = find(Kind::Appointment, L"[Start] <= 1/21/2026 AND [End] >= 1/15/2026", true);
  EXPECT_EQ(found.size(), 6u);
  EXPECT_EQ(std::count(found.begin(), found.end(), "Gym@2026-01-17 18:00"), 0);
}

TEST_F(RecurrenceTest, OccurrenceSpanningMidnightTouchesBothDays) {
  daily(L"Night shift", "2026-01-10 23:00", "2026-01-11 01:00");
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 1/16/2026 AND [End] >= 1/16/2026", true),
            (Names{"Night shift@2026-01-15 23:00", "Night shift@2026-01-16 23:00"}));
}

TEST_F(RecurrenceTest, RuleEndsAndExtraDates) {
  daily(L"Course", "2026-01-12 10:00", "2026-01-12 11:00", L"FREQ=WEEKLY;COUNT=3");
  appointment(L"Extra", "2026-01-13 10:00", "2026-01-13 11:00",
              {objstore::textProperty(pim::kRecurrenceRule, L"FREQ=MONTHLY;UNTIL=20260301T000000"),
               objstore::textProperty(pim::kExtraDates, L"2026-01-20 10:00")});
  EXPECT_EQ(find(Kind::Appointment, L"[Start] >= 1/1/2026 AND [Start] <= 12/31/2026", true),
            (Names{"Course@2026-01-12 10:00", "Extra@2026-01-13 10:00", "Course@2026-01-19 10:00",
                   "Extra@2026-01-20 10:00", "Course@2026-01-26 10:00", "Extra@2026-02-13 10:00"}));
}

TEST_F(RecurrenceTest, SeriesOutsideTheRangeAreLeftOutAndFollowEdits) {
  CEOID ended = daily(L"Ended", "2025-12-01 09:00", "2025-12-01 10:00", L"FREQ=DAILY;COUNT=3");
  daily(L"Until", "2025-11-01 09:00", "2025-11-01 10:00", L"FREQ=WEEKLY;UNTIL=20260114T000000");
  daily(L"Future", "2026-02-01 09:00", "2026-02-01 10:00");
  daily(L"Spanning", "2025-06-01 09:00", "2025-06-01 10:00", L"FREQ=WEEKLY;UNTIL=20270101T000000");
  const std::wstring week = L"[Start] <= 1/21/2026 AND [End] >= 1/15/2026";
  EXPECT_EQ(find(Kind::Appointment, week, true), Names{"Spanning@2026-01-18 09:00"});
  // A longer count reaches the range once the series is saved again.
  std::string error;
  ASSERT_NE(pim::saveItem(Kind::Appointment, ended,
                          {objstore::textProperty(pim::kRecurrenceRule, L"FREQ=DAILY;COUNT=60")}, {}, &error), 0u)
      << error;
  EXPECT_EQ(find(Kind::Appointment, week + L" AND [Subject] = 'Ended'", true).size(), 7u);
}

TEST_F(RecurrenceTest, TheSameRangeAskedAgainFollowsAnEditOfTheSeries) {
  CEOID gym = daily(L"Gym", "2026-01-10 18:00", "2026-01-10 19:00");
  daily(L"Walk", "2026-01-10 07:00", "2026-01-10 08:00");
  const std::wstring day = L"[Start] <= 1/16/2026 AND [End] >= 1/16/2026";
  const Names both{"Walk@2026-01-16 07:00", "Gym@2026-01-16 18:00"};
  EXPECT_EQ(find(Kind::Appointment, day, true), both);
  EXPECT_EQ(find(Kind::Appointment, day, true), both);
  std::string error;
  ASSERT_NE(pim::saveItem(Kind::Appointment, gym,
                          {objstore::textProperty(pim::kExceptionDates, L"2026-01-16 18:00")}, {}, &error), 0u)
      << error;
  EXPECT_EQ(find(Kind::Appointment, day, true), Names{"Walk@2026-01-16 07:00"});
  ASSERT_TRUE(pim::deleteItem(Kind::Appointment, gym, &error)) << error;
  daily(L"Gym", "2026-01-10 19:00", "2026-01-10 20:00");
  EXPECT_EQ(find(Kind::Appointment, day, true), (Names{"Walk@2026-01-16 07:00", "Gym@2026-01-16 19:00"}));
}

TEST_F(RecurrenceTest, UnboundedQueryExpandsOverTheHorizon) {
  daily(L"Forever", "2020-01-01 07:00", "2020-01-01 07:30", L"FREQ=YEARLY");
  auto found = find(Kind::Appointment, L"[Subject] = 'Forever'", true);
  // Today is 2026-01-15: one year back to two years ahead.
  EXPECT_EQ(found, (Names{"Forever@2026-01-01 07:00", "Forever@2027-01-01 07:00", "Forever@2028-01-01 07:00"}));
}

TEST_F(RecurrenceTest, RuleValidation) {
  std::string error;
  EXPECT_TRUE(pim::validRule("FREQ=WEEKLY;BYDAY=MO,WE", &error));
  EXPECT_FALSE(pim::validRule("FREQ=SOMETIMES", &error));
  EXPECT_FALSE(pim::validRule("", &error));
  EXPECT_FALSE(pim::validRule(std::string(100000, 'F'), &error));
  EXPECT_EQ(error, "'" + std::string(40, 'F') + "...' is not a recurrence rule");
}

// The device repeats at most once a day, in the Gregorian calendar.
TEST_F(RecurrenceTest, RulesTheDeviceCannotHold) {
  struct Row {
    const char* rule;
    const char* why;
  } rows[] = {
      {"FREQ=DAILY", ""},
      {"FREQ=WEEKLY;BYDAY=MO,TU;BYHOUR=9", ""},
      {"RSCALE=GREGORIAN;FREQ=MONTHLY", ""},
      {"FREQ=HOURLY", "FREQ=HOURLY is finer than daily"},
      {"FREQ=MINUTELY;COUNT=5", "FREQ=MINUTELY is finer than daily"},
      {"FREQ=SECONDLY", "FREQ=SECONDLY is finer than daily"},
      {"FREQ=DAILY;BYHOUR=9,17", "a rule with several BYHOUR, BYMINUTE or BYSECOND values is finer than daily"},
      {"RSCALE=CHINESE;FREQ=YEARLY", "RSCALE=CHINESE is not the Gregorian calendar"},
      {"FREQ=OFTEN", ""},  // not a rule at all: validRule says so
  };
  for (const Row& row : rows) EXPECT_EQ(pim::unsupportedRule(row.rule), row.why) << row.rule;
  // One held anyway (written through the database API) expands as its first occurrence only.
  daily(L"Ticking", "2026-01-15 09:00", "2026-01-15 09:01", L"FREQ=SECONDLY");
  EXPECT_EQ(find(Kind::Appointment, L"[Subject] = 'Ticking'", true), Names{"Ticking@2026-01-15 09:00"});
}

// A walk of at most four times the limit: a series from 1990 asked for one day in 2026 must start at that day,
// whether its rule is open, ends with UNTIL or counts its occurrences.
TEST_F(RecurrenceTest, ExpansionStartsAtTheRangeNotAtTheFirstOccurrence) {
  double first = at("1990-01-01 09:00"), from = at("2026-06-15 00:00"), until = at("2026-06-16 00:00");
  for (const char* rule : {"FREQ=DAILY", "FREQ=DAILY;UNTIL=20300101T000000", "FREQ=DAILY;COUNT=20000",
                           "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;COUNT=2000"}) {
    pim::RecurrenceSet set{rule, {}, {}, ""};
    auto last = pim::ruleLastStart(first, set, false);
    bool cut = true;
    auto starts = pim::expandStarts(first, set, from, until, false, 1, &cut, last);
    std::vector<std::string> shown;
    for (double s : starts) shown.push_back(pim::formatDateTime(s));
    EXPECT_EQ(shown, std::vector<std::string>{"2026-06-15 09:00"}) << rule;
    EXPECT_FALSE(cut) << rule;
  }
  // COUNT still ends the series where it ends: the 20 000th day from 1990-01-01 is 2044-10-03.
  pim::RecurrenceSet counted{"FREQ=DAILY;COUNT=20000", {}, {}, ""};
  auto last = pim::ruleLastStart(first, counted, false);
  ASSERT_TRUE(last);
  EXPECT_EQ(pim::formatDateTime(*last), "2044-10-03 09:00");
  EXPECT_EQ(pim::expandStarts(first, counted, at("2044-10-01 00:00"), at("2045-01-01 00:00"), false, 100, nullptr, last)
                .size(),
            3u);
}

TEST_F(RecurrenceTest, AResultCutAtTheExpansionLimitSaysSo) {
  daily(L"Daily", "1990-01-01 09:00", "1990-01-01 09:30");
  bool cut = false;
  std::string error;
  auto wide = pim::Restriction::parse(Kind::Appointment, L"[Start] >= 1/1/1990 AND [Start] < 1/1/2100", &error);
  EXPECT_EQ(pim::query(Kind::Appointment, &*wide, true, &cut).size(), pim::kExpansionLimit);
  EXPECT_TRUE(cut);
  auto narrow = pim::Restriction::parse(Kind::Appointment, L"[Start] >= 1/1/2026 AND [Start] < 1/1/2027", &error);
  EXPECT_EQ(pim::query(Kind::Appointment, &*narrow, true, &cut).size(), 365u);
  EXPECT_FALSE(cut);
}

}  // namespace
