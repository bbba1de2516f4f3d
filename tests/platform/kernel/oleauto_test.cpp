// OLE Automation dates both ways, their failures and rounding, and BSTR allocation.
#include <windows.h>

#include <cmath>
#include <string>

#include "kernel/bstr.h"
#include "support/device_fixture.h"

namespace {

using testing_support::DeviceTest;
using testing_support::makeSystemTime;

// Checks date conversion in both directions against one table of calendar times and day numbers,
// then string allocation against the device's accounting. A date counts days from 1899-12-30 in
// its whole part and holds the time of day in its fraction, so expected values are built from
// kSecond, one second as a part of a day. The date tests run without a device, while the BSTR
// tests need the fixture's, whose string count they compare before and after. Strings made between
// the two readings have to be freed first, or the comparison reports them.
constexpr double kSecond = 1.0 / 86400.0;

// dayOfWeek counts from Sunday as 0, so the epoch, a Saturday, has 6. It stands apart from time
// because the way back from a date has to compute it.
struct DateRow {
  SYSTEMTIME time;
  double date;
  int dayOfWeek;
};

// The whole part picks the day and the size of the fraction the time after midnight, below zero
// too: -1.25 is day -1, 1899-12-29, plus a quarter of a day, 06:00. The last two rows are the ends
// of the range.
const DateRow kDates[] = {
    {makeSystemTime(1899, 12, 30), 0.0, 6},
    {makeSystemTime(1900, 1, 1, 12), 2.5, 1},
    {makeSystemTime(1900, 1, 2, 6), 3.25, 2},
    {makeSystemTime(1899, 12, 29, 6), -1.25, 5},  // before the epoch the fraction still counts forward
    {makeSystemTime(1899, 12, 29, 18), -1.75, 5},
    {makeSystemTime(2026, 1, 15), 46037.0, 4},
    {makeSystemTime(2026, 1, 15, 10, 30, 15), 46037.0 + (10 * 3600 + 30 * 60 + 15) * kSecond, 4},
    {makeSystemTime(100, 1, 1), -657434.0, 5},
    {makeSystemTime(9999, 12, 31, 23, 59, 59), 2958466.0 - kSecond, 5},
};

TEST(VariantTime, SystemTimeToDate) {
  for (const auto& row : kDates) {
    SYSTEMTIME in = row.time;
    // No row falls on a Wednesday, so 3 is wrong for each of them and a conversion that used the
    // field would show.
    in.wDayOfWeek = 3;  // ignored
    double date = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&in, &date)) << row.date;
    // 1e-9 of a day is under 0.1 ms, far below one second, yet wider than the gap between
    // neighbouring doubles near the largest date, about 5e-10.
    EXPECT_NEAR(date, row.date, 1e-9) << row.time.wYear << "-" << row.time.wMonth << "-" << row.time.wDay;
  }
}

TEST(VariantTime, DateToSystemTime) {
  for (const auto& row : kDates) {
    SYSTEMTIME out{};
    ASSERT_TRUE(VariantTimeToSystemTime(row.date, &out)) << row.date;
    EXPECT_EQ(out.wYear, row.time.wYear) << row.date;
    EXPECT_EQ(out.wMonth, row.time.wMonth) << row.date;
    EXPECT_EQ(out.wDay, row.time.wDay) << row.date;
    EXPECT_EQ(out.wHour, row.time.wHour) << row.date;
    EXPECT_EQ(out.wMinute, row.time.wMinute) << row.date;
    EXPECT_EQ(out.wSecond, row.time.wSecond) << row.date;
    // A time such as 10:30:15 has no exact double, so cutting the fraction instead of rounding it
    // could leave 14 seconds and 999 ms here.
    EXPECT_EQ(out.wMilliseconds, 0) << row.date;
    EXPECT_EQ(out.wDayOfWeek, row.dayOfWeek) << row.date;
  }
}

TEST(VariantTime, ResolvesToTheSecond) {
  // Milliseconds going in are dropped, not rounded.
  SYSTEMTIME in = makeSystemTime(2026, 1, 15, 10, 0, 0, 999);
  double date = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&in, &date));
  // Rounding the 999 ms up would give 10:00:01, about 1.2e-5 of a day away and thousands of times
  // the tolerance.
  EXPECT_NEAR(date, 46037.0 + 10 * 3600 * kSecond, 1e-9);

  // Coming out, the time is rounded to the nearest second, carrying into the next day.
  struct Row {
    // 3.0 less 0.2 s is 23:59:59.8 on 1900-01-01 and becomes midnight of the 2nd. The last row is
    // -2 plus 0.2 s, whose whole part is -1, so it starts from the 29th and carries forward to the
    // 30th.
    double date;
    int day, hour, minute, second;
  } rows[] = {
      {2.5 + 0.4 * kSecond, 1, 12, 0, 0},
      {2.5 + 0.6 * kSecond, 1, 12, 0, 1},
      {3.0 - 0.7 * kSecond, 1, 23, 59, 59},
      {3.0 - 0.2 * kSecond, 2, 0, 0, 0},
      {-1.0 - (1.0 - 0.2 * kSecond), 30, 0, 0, 0},  // 1899-12-29 23:59:59.8 is 12-30 00:00:00
  };
  for (const auto& row : rows) {
    SYSTEMTIME out{};
    ASSERT_TRUE(VariantTimeToSystemTime(row.date, &out)) << row.date;
    EXPECT_EQ(out.wDay, row.day) << row.date;
    EXPECT_EQ(out.wHour, row.hour) << row.date;
    EXPECT_EQ(out.wMinute, row.minute) << row.date;
    EXPECT_EQ(out.wSecond, row.second) << row.date;
  }
}

TEST(VariantTime, InvalidFieldsAndOutOfRangeDatesFail) {
  SYSTEMTIME invalid[] = {
      makeSystemTime(2026, 0, 1),        makeSystemTime(2026, 13, 1),          makeSystemTime(2026, 1, 32),
      makeSystemTime(2026, 2, 29),       makeSystemTime(2026, 1, 0),           makeSystemTime(2026, 1, 1, 24),
      makeSystemTime(2026, 1, 1, 0, 60), makeSystemTime(2026, 1, 1, 0, 0, 60), makeSystemTime(99, 12, 31),
      makeSystemTime(10000, 1, 1)};
  for (auto& st : invalid) {
    double date = 123;
    EXPECT_FALSE(SystemTimeToVariantTime(&st, &date)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
  }
  // These are the day before 0100-01-01, the day after 9999-12-31, and a moment still in 9999 that
  // rounds up to midnight of year 10000: the upper limit has to hold after rounding too.
  double outside[] = {-657435.0, 2958466.0, 2958466.0 - 0.2 * kSecond, HUGE_VAL};
  for (double date : outside) {
    SYSTEMTIME out{};
    EXPECT_FALSE(VariantTimeToSystemTime(date, &out)) << date;
  }
  SYSTEMTIME ok{};
  // Less than -657434.0 and still valid, because the whole part is the first day and the .5 counts
  // forward. A plain comparison with the lowest date would refuse it.
  EXPECT_TRUE(VariantTimeToSystemTime(-657434.5, &ok));  // noon of the first day
  EXPECT_EQ(ok.wHour, 12);
}

class BstrTest : public DeviceTest {};

TEST_F(BstrTest, StringsAreLengthPrefixedAndCounted) {
  auto before = dev->accounting().snapshot();
  BSTR hello = SysAllocString(L"hello");
  ASSERT_NE(hello, nullptr);
  EXPECT_STREQ(hello, L"hello");
  EXPECT_EQ(SysStringLen(hello), 5u);
  EXPECT_EQ(reinterpret_cast<const DWORD*>(hello)[-1], 5 * sizeof(OLECHAR));  // the byte length before the text

  // A length may cut a text or keep embedded nulls; NULL text gives that many zeros.
  BSTR cut = SysAllocStringLen(L"hello", 3);
  BSTR zeros = SysAllocStringLen(nullptr, 4);
  // The explicit 3 carries the text past its inner NUL, and SysStringLen has to report the stored
  // length instead of searching for a terminator.
  BSTR embedded = SysAllocStringLen(L"a\0b", 3);
  EXPECT_STREQ(cut, L"hel");
  EXPECT_EQ(SysStringLen(zeros), 4u);
  EXPECT_EQ(zeros[0], 0);
  EXPECT_EQ(zeros[4], 0);
  EXPECT_EQ(SysStringLen(embedded), 3u);
  EXPECT_EQ(embedded[2], L'b');
  EXPECT_EQ(dev->accounting().count(device::Counted::String) - before[static_cast<size_t>(device::Counted::String)], 4);

  for (BSTR s : {hello, cut, zeros, embedded}) SysFreeString(s);
  EXPECT_EQ(dev->accounting().differences(before), "");

  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  // Empty text gives a real string of length 0, unlike NULL text, so it has to be freed for the
  // count to balance.
  BSTR empty = SysAllocString(L"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
  EXPECT_EQ(dev->accounting().differences(before), "");
}

}  // namespace

TEST_F(BstrTest, StoredTextWidensUpToItsFirstNul) {
  // Every length up to past the short forms, each as plain ASCII, with a NUL, and with a non-ASCII letter at
  // either end: the short forms test and widen both ends of the text in words.
  auto before = dev->accounting().snapshot();
  for (size_t size = 0; size <= 40; ++size) {
    std::string ascii;
    for (size_t i = 0; i < size; ++i) ascii += char('a' + i % 26);
    struct Case {
      std::string text;
      std::wstring expected;
    };
    std::vector<Case> cases{{ascii, std::wstring(ascii.begin(), ascii.end())}};
    if (size > 0) {
      // First, middle and last byte; at sizes 1 and 2 some coincide and merely repeat a case. Size
      // 5 cut at 2 turns abcde into ab, NUL, de, and ab is expected.
      for (size_t at : {size_t(0), size / 2, size - 1}) {
        std::string cut = ascii;
        cut[at] = '\0';
        cases.push_back({cut, std::wstring(ascii.begin(), ascii.begin() + at)});
      }
    }
    if (size >= 2) {
      // The letter is two bytes in UTF-8 and replaces two ASCII letters, so the byte size stays
      // while the result is one character shorter: size 5 gives four characters.
      std::string first = "\xc3\xa9" + ascii.substr(2), last = ascii.substr(0, size - 2) + "\xc3\xa9";
      cases.push_back({first, L"\u00e9" + std::wstring(ascii.begin() + 2, ascii.end())});
      cases.push_back({last, std::wstring(ascii.begin(), ascii.end() - 2) + L"\u00e9"});
    }
    for (const Case& c : cases) {
      BSTR made = device::bstrFromUtf8(c.text);
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(std::wstring(made, SysStringLen(made)), c.expected) << size;
      EXPECT_EQ(made[c.expected.size()], 0) << size;
      SysFreeString(made);
    }
  }
  EXPECT_EQ(dev->accounting().differences(before), "");
}
