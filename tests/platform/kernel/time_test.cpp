// Last error, the clock API, Sleep and FILETIME conversions.
#include <windows.h>

#include <ctime>
#include <fstream>
#include <vector>

#include "kernel/clock.h"

#include "support/device_fixture.h"
#include "support/last_error.h"

using testing_support::setLastErrorSentinel;

namespace {

using testing_support::DeviceTest;
using testing_support::makeSystemTime;

// Tests the last error value, the clock calls and the conversions between SYSTEMTIME, FILETIME and
// local time. The fixture starts the device on a manual clock at 2026-01-15 10:00 UTC, which lets
// the tests expect exact fields and exact tick differences. A time zone is changed by writing
// device.conf and restarting the device, in that order. FILETIME values are compared as single
// 64-bit counts of 100 ns since 1601, joined from their two halves here.
uint64_t ticks(const FILETIME& ft) { return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime; }

class TimeTest : public DeviceTest {};

TEST_F(TimeTest, LastErrorIsOneValueKeptUntilSetAgain) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(TimeTest, LocalAndSystemTimeFollowTheFrozenClockInTheDeviceZone) {
  SYSTEMTIME local{}, utc{};
  GetLocalTime(&local);
  GetSystemTime(&utc);
  EXPECT_EQ(local.wYear, 2026);
  EXPECT_EQ(local.wMonth, 1);
  EXPECT_EQ(local.wDay, 15);
  EXPECT_EQ(local.wDayOfWeek, 4);  // a Thursday
  EXPECT_EQ(local.wHour, 10);
  EXPECT_EQ(utc.wHour, 10);  // the fixture's device runs in UTC

  // The zone takes effect with the restart, which leaves the clock at 10:00 UTC. New York is five
  // hours behind in January, hence the local hour 5.
  std::ofstream(deviceDir / "device.conf") << "locale=en-US\ntimezone=America/New_York\n";
  restartDevice();
  GetLocalTime(&local);
  GetSystemTime(&utc);
  EXPECT_EQ(utc.wHour, 10);
  EXPECT_EQ(local.wHour, 5);
}

TEST_F(TimeTest, SleepAdvancesAManualClock) {
  DWORD before = GetTickCount();
  Sleep(1500);
  EXPECT_EQ(GetTickCount() - before, 1500u);
  SYSTEMTIME local{};
  GetLocalTime(&local);
  // The clock began at 10:00:00.000, so 1500 ms more reads as second 1 and 500 ms, and the
  // calendar moves together with the tick count.
  EXPECT_EQ(local.wSecond, 1);
  EXPECT_EQ(local.wMilliseconds, 500);
}

// Notes the requested sleeps and moves no time, which separates what Sleep asks for from what a
// clock does with it.
struct RecordingScheduler : device::Scheduler {
  std::vector<uint32_t> sleeps;
  void advance(int64_t) override {}
  void sleep(uint32_t ms) override { sleeps.push_back(ms); }
};

TEST_F(TimeTest, SleepGoesThroughTheSchedulerWhenOneIsInstalled) {
  RecordingScheduler scheduler;
  dev->setScheduler(&scheduler);
  DWORD before = GetTickCount();
  Sleep(50);
  // The scheduler is a local that the device knows by address, so it is taken out before it goes
  // out of scope.
  dev->setScheduler(nullptr);
  EXPECT_EQ(scheduler.sleeps, std::vector<uint32_t>{50});
  EXPECT_EQ(GetTickCount(), before);  // moving time is the scheduler's job
}

TEST_F(TimeTest, FileTimeRoundTripsThroughSystemTime) {
  struct Row {
    SYSTEMTIME time;
    // Ticks are 100 ns, so 250 ms adds 2,500,000: the third value ends in 2500000. The second is
    // the 11,644,473,600 seconds from 1601 to 1970 times ten million.
    uint64_t ticks;
  } rows[] = {
      {makeSystemTime(1601, 1, 1), 0},
      {makeSystemTime(1970, 1, 1), 116444736000000000ull},
      {makeSystemTime(2026, 1, 15, 10, 0, 0, 250), 134129448002500000ull},
      {makeSystemTime(2024, 2, 29, 23, 59, 59, 999), 133537247999990000ull},
  };
  for (const auto& row : rows) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&row.time, &ft)) << row.time.wYear;
    EXPECT_EQ(ticks(ft), row.ticks) << row.time.wYear;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, row.time.wYear);
    EXPECT_EQ(back.wMonth, row.time.wMonth);
    EXPECT_EQ(back.wDay, row.time.wDay);
    EXPECT_EQ(back.wHour, row.time.wHour);
    EXPECT_EQ(back.wSecond, row.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, row.time.wMilliseconds);
  }
  SYSTEMTIME leapDay{};
  FILETIME ft{};
  SystemTimeToFileTime(&rows[3].time, &ft);
  FileTimeToSystemTime(&ft, &leapDay);
  EXPECT_EQ(leapDay.wDayOfWeek, 4);  // computed, 2024-02-29 was a Thursday
}

TEST(CalendarArithmetic, UtcFieldsAgreeWithTheCLibraryFrom1601To9999) {
  // 1601-01-01 to 9999-12-31 in steps that reach every day of the week, month and leap rule.
  for (int64_t ms = -11644473600000LL; ms < 253402300800000LL; ms += 3'300'000'123LL) {
    // Division truncates toward zero, so a negative ms with a remainder needs one second less: -1
    // ms belongs to second -1, not 0. The steps are about 38 days long, some eighty thousand in
    // all.
    time_t seconds = static_cast<time_t>(ms / 1000 - (ms % 1000 < 0));
    std::tm t{};
    gmtime_r(&seconds, &t);
    SYSTEMTIME st = device::utcMsToSystemTime(ms);
    ASSERT_EQ((std::vector<int>{st.wYear, st.wMonth, st.wDay, st.wDayOfWeek, st.wHour, st.wMinute, st.wSecond}),
              (std::vector<int>{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec}))
        << ms;
    // Brings a negative remainder into 0 to 999, matching the lowered second: -1 ms gives 999.
    ASSERT_EQ(st.wMilliseconds, ((ms % 1000) + 1000) % 1000) << ms;
  }
}

TEST_F(TimeTest, InvalidSystemTimesAndFileTimesAreRefused) {
  // Each row has one field just outside its range, among them 29 February in a common year, 1000
  // ms, and the day before FILETIME begins.
  SYSTEMTIME rows[] = {
      makeSystemTime(2026, 0, 1),           makeSystemTime(2026, 13, 1),
      makeSystemTime(2026, 2, 29),          makeSystemTime(2026, 1, 32),
      makeSystemTime(2026, 1, 1, 24),       makeSystemTime(2026, 1, 1, 0, 60),
      makeSystemTime(2026, 1, 1, 0, 0, 60), makeSystemTime(2026, 1, 1, 0, 0, 0, 1000),
      makeSystemTime(1600, 12, 31)};
  for (const auto& row : rows) {
    FILETIME ft{};
    setLastErrorSentinel();
    EXPECT_FALSE(SystemTimeToFileTime(&row, &ft)) << row.wYear << "-" << row.wMonth << "-" << row.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // The low half comes first, so this sets the top bit of the 64-bit count, which is negative when
  // read as signed.
  FILETIME negative{0, 0x80000000u};
  SYSTEMTIME st{};
  setLastErrorSentinel();
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &st));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(TimeTest, LocalFileTimeUsesTheBiasInForceNow) {
  std::ofstream(deviceDir / "device.conf") << "timezone=Europe/Berlin\n";
  restartDevice();  // still 2026-01-15 10:00 UTC: winter, UTC+1
  SYSTEMTIME summer = makeSystemTime(2026, 7, 1, 12);
  FILETIME utc{}, local{}, back{};
  ASSERT_TRUE(SystemTimeToFileTime(&summer, &utc));
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  // The winter bias applies even to a summer instant, as the device documents.
  EXPECT_EQ(ticks(local) - ticks(utc), 36000000000ull);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
  EXPECT_EQ(ticks(back), ticks(utc));

  // Zero is local midnight at the start of 1601; taking off the hour for UTC+1 would lead below
  // zero, which a FILETIME cannot express.
  FILETIME start{0, 0};
  setLastErrorSentinel();
  EXPECT_FALSE(LocalFileTimeToFileTime(&start, &back));  // before 1601
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
