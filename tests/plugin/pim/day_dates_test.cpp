// Dates of the day window on a device: today, captions and short dates, yearly occurrences.
#include <gtest/gtest.h>

#include <string>

#include "pim/day_window.h"
#include "pim/days_until.h"
#include "local_dates.h"
#include "support/device_fixture.h"

namespace {

class DayDatesTest : public testing_support::DeviceTest {};

TEST_F(DayDatesTest, TodayIsTheLocalDateAtMidnight) {
  setLocalTime(2026, 1, 15, 23, 59, 59);
  EXPECT_EQ(todayAtMidnight(), localDate(2026, 1, 15));
}

TEST_F(DayDatesTest, CaptionsAndShortDatesFollowTheDeviceLocale) {
  DATE day = 0.0;
  SYSTEMTIME st{};
  ASSERT_TRUE(dayAfter(todayAtMidnight(), 0, &day, &st));
  WCHAR text[kDateTextChars];
  ASSERT_TRUE(formatDayCaption(st, true, text));
  EXPECT_STREQ(text, L"Today, Thursday, Jan 15 2026");
  ASSERT_TRUE(dayAfter(todayAtMidnight(), 17, &day, &st));
  EXPECT_EQ(day, localDate(2026, 2, 1));
  ASSERT_TRUE(formatDayCaption(st, false, text));
  EXPECT_STREQ(text, L"Sunday, Feb 01 2026");
  ASSERT_TRUE(formatShortDate(st, text));
  EXPECT_STREQ(text, L"2/1/2026");
}

struct OccurrenceCase {
  int today[3];
  DATE stored;
  LONG daysUntil;
  LONG years;
};

TEST_F(DayDatesTest, DaysUntilTheNextOccurrenceAndYearsThenCompleted) {
  const OccurrenceCase cases[] = {
      {{2026, 1, 15}, localDate(1990, 1, 15), 0, 36},             // today: the age reached today
      {{2026, 1, 15}, localDate(1990, 1, 14), 364, 37},           // yesterday: next year
      {{2026, 1, 15}, localDate(1990, 1, 16), 1, 36},
      {{2026, 1, 15}, localDate(1990, 6, 1, 15, 30), 137, 36},    // the stored time of day plays no part
      {{2027, 1, 1}, localDate(1980, 12, 31), 364, 47},
      {{2028, 1, 1}, localDate(1980, 12, 31), 365, 48},           // through a leap day
      {{2026, 1, 15}, localDate(2026, 1, 20), 5, 0},              // a date of this year
      // 29 February counts on 28 February in a year without it.
      {{2027, 2, 27}, localDate(2000, 2, 29), 1, 27},
      {{2027, 2, 28}, localDate(2000, 2, 29), 0, 27},
      {{2027, 3, 1}, localDate(2000, 2, 29), 365, 28},
      {{2028, 2, 28}, localDate(2000, 2, 29), 1, 28},
      {{2028, 2, 29}, localDate(2000, 2, 29), 0, 28},
      {{2028, 3, 1}, localDate(2000, 2, 29), 364, 29},
  };
  for (const OccurrenceCase& c : cases) {
    setLocalTime(c.today[0], c.today[1], c.today[2], 18, 45, 0);
    YearlyOccurrence next = daysUntilNext(c.stored);
    std::string label = std::to_string(c.today[0]) + "-" + std::to_string(c.today[1]) + "-" +
                        std::to_string(c.today[2]) + " stored " + std::to_string(c.stored);
    EXPECT_EQ(next.daysUntil, c.daysUntil) << label;
    EXPECT_EQ(next.years, c.years) << label;
  }
}

}  // namespace
