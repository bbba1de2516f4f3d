// GetTimeFormatW: the locales' pictures, the flags that leave fields out, pictures of the caller, errors.
#include <windows.h>

#include <string>

#include "support/device_fixture.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using testing_support::DeviceTest;
using testing_support::makeSystemTime;

// Runs GetTimeFormatW through one helper that turns each outcome into a string, so that results,
// sizes and errors fit the same kind of table. One test passes no picture and lets the device's
// locale choose it, the other passes pictures of its own. The helper also checks the last error
// and the returned length on every successful call.
class TimeFormatTest : public DeviceTest {
 protected:
  // Gives the text on success, <n> for a size query and <error n> on failure. The buffer holds 64
  // characters, so size must not exceed that.
  std::wstring format(DWORD flags, const SYSTEMTIME* time, const wchar_t* picture, int size = 64) {
    wchar_t buffer[64];
    setLastErrorSentinel();
    int written = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, time, picture, size ? buffer : nullptr, size);
    if (written == 0) return L"<error " + std::to_wstring(GetLastError()) + L">";
    // A successful call must leave the sentinel in place, for a size query as well.
    EXPECT_EQ(GetLastError(), kLeftUnchanged);
    if (size == 0) return L"<" + std::to_wstring(written) + L">";
    // The returned count includes the terminator, which wcslen leaves out.
    EXPECT_EQ(static_cast<size_t>(written), std::wcslen(buffer) + 1);
    return buffer;
  }
};

TEST_F(TimeFormatTest, LocalesAndFlags) {
  SYSTEMTIME morning = makeSystemTime(2026, 3, 5, 9, 5, 7), evening = makeSystemTime(2026, 3, 5, 21, 45, 0);
  SYSTEMTIME midnight = makeSystemTime(2026, 3, 5, 0, 30, 0);
  struct Row {
    const char* locale;
    DWORD flags;
    const SYSTEMTIME* time;
    const wchar_t* expected;
  } rows[] = {
      {"en-US", 0, &morning, L"9:05:07 AM"},
      {"en-US", TIME_NOSECONDS, &evening, L"9:45 PM"},
      {"en-US", TIME_NOSECONDS, &midnight, L"12:30 AM"},
      {"en-US", TIME_NOMINUTESORSECONDS, &evening, L"9 PM"},
      {"en-US", TIME_NOTIMEMARKER | TIME_NOSECONDS, &evening, L"9:45"},
      {"en-US", TIME_FORCE24HOURFORMAT | TIME_NOSECONDS, &evening, L"21:45"},
      {"en-GB", TIME_NOSECONDS, &morning, L"09:05"},
      {"de-DE", 0, &evening, L"21:45:00"},
      {"es-ES", TIME_NOSECONDS, &morning, L"9:05"},
  };
  for (const Row& row : rows) {
    // The locale has to be set before the call, since a null picture under LOCALE_USER_DEFAULT
    // takes the one of the current locale.
    useLocale(row.locale);
    EXPECT_EQ(format(row.flags, row.time, nullptr), row.expected) << row.locale << " " << row.flags;
  }
}

TEST_F(TimeFormatTest, PicturesSizesAndErrors) {
  SYSTEMTIME time = makeSystemTime(2026, 3, 5, 14, 3, 9);
  struct Row {
    // At 14:03:09, h:mm tt gives 2:03 PM, seven characters and a terminator: a query answers 8 and
    // a buffer of 7 is one short. Inside quotes, a doubled quote stands for one.
    const wchar_t* picture;
    DWORD flags;
    int size;
    const wchar_t* expected;
  } rows[] = {
      {L"hh'h'mm t", 0, 64, L"02h03 P"},
      {L"HH:mm:ss 'o''clock'", 0, 64, L"14:03:09 o'clock"},
      {L"H.mm", TIME_NOSECONDS, 64, L"14.03"},
      {L"''H", 0, 64, L"'14"},
      {L"h:mm tt", 0, 0, L"<8>"},        // the size needed, terminator included
      {L"h:mm tt", 0, 7, L"<error 122>"},  // ERROR_INSUFFICIENT_BUFFER
      {L"h:mm", 0x100, 64, L"<error 1004>"},  // ERROR_INVALID_FLAGS
  };
  for (const Row& row : rows) EXPECT_EQ(format(row.flags, &time, row.picture, row.size), row.expected) << row.expected;
  SYSTEMTIME invalid = makeSystemTime(2026, 3, 5, 24, 0, 0);
  EXPECT_EQ(format(0, &invalid, nullptr), L"<error 87>");
  // A null buffer is accepted with size 0 alone; here it comes with room for 5.
  EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, nullptr, 5), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
