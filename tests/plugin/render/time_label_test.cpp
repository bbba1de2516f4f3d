// Time labels in 24 and 12 hours, across midnight and over several days.
#include <gtest/gtest.h>

#include <string>

#include "render/time_label.h"
#include "support/case_name.h"
#include "view_fixture.h"

namespace {

constexpr DATE kDay = 46037.0;  // 15 January 2026

DATE time(int dayOffset, int hour, int minute) { return kDay + dayOffset + (hour * 60 + minute) / 1440.0; }

struct LabelCase {
  const char* name;
  DATE start;
  DATE end;
  int shownDay;  // offset from kDay of the day the line is shown under
  const wchar_t* hours24;
  const wchar_t* hours12;
};

const LabelCase kCases[] = {
    {"morning", time(0, 9, 0), time(0, 10, 30), 0, L"9:00-10:30:", L"9:00a-10:30a:"},
    {"afternoon", time(0, 13, 5), time(0, 14, 0), 0, L"13:05-14:00:", L"1:05p-2:00p:"},
    {"noon_and_midnight_hours", time(0, 0, 15), time(0, 12, 0), 0, L"0:15-12:00:", L"0:15a-12:00p:"},
    {"into_tomorrow_under_today", time(0, 22, 0), time(1, 1, 0), 0, L"22:00-Multiday:", L"10:00p-Multiday:"},
    {"into_tomorrow_under_tomorrow", time(0, 22, 0), time(1, 1, 0), 1, L"Multiday-1:00:", L"Multiday-1:00a:"},
    {"ends_at_midnight", time(0, 10, 0), time(1, 0, 0), 0, L"10:00-Multiday:", L"10:00a-Multiday:"},
    {"middle_of_three_days", time(-1, 8, 0), time(1, 18, 0), 0, L"Multiday:", L"Multiday:"},
    {"last_of_three_days", time(-2, 8, 0), time(0, 18, 45), 0, L"Multiday-18:45:", L"Multiday-6:45p:"},
};

class TimeLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(TimeLabelTest, BothFormats) {
  const LabelCase& c = GetParam();
  WCHAR label[kTimeLabelChars];
  FormatTimeLabelForDay(c.start, c.end, 0, kDay + c.shownDay, label);
  EXPECT_EQ(std::wstring(label), c.hours24);
  FormatTimeLabelForDay(c.start, c.end, 1, kDay + c.shownDay, label);
  EXPECT_EQ(std::wstring(label), c.hours12);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeLabelTest, testing::ValuesIn(kCases),
                         testing_support::CaseName());

class TimeLabelClockTest : public render_tests::ViewTest {};

// The day index counts from the device's today.
TEST_F(TimeLabelClockTest, DayIndexCountsFromToday) {
  WCHAR label[kTimeLabelChars];
  FormatTimeLabel(at(0, 22), at(1, 1), 0, 1, label);
  EXPECT_EQ(std::wstring(label), L"Multiday-1:00:");
  FormatTimeLabel(at(0, 22), at(1, 1), 0, 0, label);
  EXPECT_EQ(std::wstring(label), L"22:00-Multiday:");
}

}  // namespace
