// GetDateFormatW (pictures, locales, sizes, errors) and the internal short-date parser.
#include <windows.h>

#include <string>

#include "kernel/locale_dates.h"
#include "support/device_fixture.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using testing_support::DeviceTest;
using testing_support::makeSystemTime;

// Turns a GetDateFormatW call into one string, so that tables can compare results directly.
class DateFormatTest : public DeviceTest {
 protected:
  std::wstring format(LCID locale, DWORD flags, const SYSTEMTIME* date, const wchar_t* picture) {
    wchar_t buffer[254];
    setLastErrorSentinel();
    int written = GetDateFormatW(locale, flags, date, picture, buffer, 254);
    // A failure becomes text holding its error code, so a failed comparison shows the reason. An
    // empty result is no failure: the call then returns 1 for the terminator.
    if (written == 0) return L"<error " + std::to_wstring(GetLastError()) + L">";
    // The returned count includes the terminator, and a successful call must leave the last error
    // alone.
    EXPECT_EQ(static_cast<size_t>(written), std::wcslen(buffer) + 1);
    EXPECT_EQ(GetLastError(), kLeftUnchanged);
    return buffer;
  }
};

TEST_F(DateFormatTest, PictureElements) {
  SYSTEMTIME date = makeSystemTime(2026, 3, 5);  // a Thursday
  date.wDayOfWeek = 0;                     // ignored: the weekday comes from the date
  // Runs of more than four "d" act like four. Quoted text is copied as it is, two quotes in a row
  // give one quote both inside and outside a quoted part, and a quote that is never closed runs to
  // the end. Characters that are not picture elements, such as "(x)", pass through.
  struct Row {
    const wchar_t* picture;
    const wchar_t* expected;
  } rows[] = {
      {L"d dd ddd dddd ddddd", L"5 05 Thu Thursday Thursday"},
      {L"M MM MMM MMMM", L"3 03 Mar March"},
      {L"y yy yyyy", L"26 26 2026"},
      {L"dddd',' MMM dd yyyy", L"Thursday, Mar 05 2026"},
      {L"'day' d 'of' MMMM", L"day 5 of March"},
      {L"'It''s' d", L"It's 5"},
      {L"d''M", L"5'3"},
      {L"yyyy-MM-dd (x)", L"2026-03-05 (x)"},
      {L"'unclosed d", L"unclosed d"},
      {L"", L""},
  };
  for (const auto& row : rows) EXPECT_EQ(format(LOCALE_USER_DEFAULT, 0, &date, row.picture), row.expected) << row.picture;

  // A year below ten within its century separates the two forms: "y" drops the leading zero of 05,
  // "yy" keeps it.
  SYSTEMTIME early = makeSystemTime(2005, 11, 9);
  EXPECT_EQ(format(LOCALE_USER_DEFAULT, 0, &early, L"y/yy"), L"5/05");
}

TEST_F(DateFormatTest, ShortAndLongDatesOfTheDeviceLocale) {
  SYSTEMTIME date = makeSystemTime(2026, 3, 5);
  struct Row {
    const char* locale;
    const wchar_t* shortDate;
    const wchar_t* longDate;
  } rows[] = {
      {"en-US", L"3/5/2026", L"Thursday, March 05, 2026"},
      {"en-GB", L"05/03/2026", L"05 March 2026"},
      {"de-DE", L"05.03.2026", L"Donnerstag, 5. M\u00e4rz 2026"},
      {"fr-FR", L"05/03/2026", L"jeudi 5 mars 2026"},
      {"es-ES", L"05/03/2026", L"jueves, 5 de marzo de 2026"},
      {"xx-XX", L"3/5/2026", L"Thursday, March 05, 2026"},  // unknown: en-US
  };
  for (const auto& row : rows) {
    // Switches the device locale before the calls, so the user, system and neutral locales must
    // all follow it.
    useLocale(row.locale);
    EXPECT_EQ(format(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr), row.shortDate) << row.locale;
    EXPECT_EQ(format(LOCALE_SYSTEM_DEFAULT, DATE_LONGDATE, &date, nullptr), row.longDate) << row.locale;
    EXPECT_EQ(format(LOCALE_USER_DEFAULT, 0, &date, nullptr), row.shortDate) << row.locale;  // the default
    // The language-neutral locale is the device's; the device keeps no user overrides to leave out.
    EXPECT_EQ(format(LOCALE_NEUTRAL, DATE_LONGDATE, &date, nullptr), row.longDate) << row.locale;
    EXPECT_EQ(format(LOCALE_NEUTRAL, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, &date, nullptr), row.shortDate)
        << row.locale;
    EXPECT_EQ(format(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &date, nullptr), row.shortDate) << row.locale;
  }
  useLocale("de-DE");
  // The short names come from the locale's own tables: "Do" and "Mrz" are not simply the first
  // three letters of the long names.
  EXPECT_EQ(format(LOCALE_USER_DEFAULT, 0, &date, L"ddd MMM"), L"Do Mrz");
  EXPECT_EQ(format(0x0409, DATE_SHORTDATE, &date, nullptr), L"3/5/2026");  // an explicit locale wins
  EXPECT_EQ(format(0x040C, 0, &date, L"dddd d MMMM"), L"jeudi 5 mars");
}

TEST_F(DateFormatTest, NullDateIsTodayInTheDeviceZone) {
  EXPECT_EQ(format(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr), L"Thursday, January 15, 2026");
  // One second before midnight: the Sleep has to carry the device clock into the 16th, which shows
  // that a null date is read from that clock at each call.
  setLocalTime(2026, 1, 15, 23, 59, 59);
  Sleep(1000);
  EXPECT_EQ(format(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr), L"1/16/2026");
}

TEST_F(DateFormatTest, SizesAndBuffers) {
  SYSTEMTIME date = makeSystemTime(2026, 12, 25);  // "12/25/2026": 10 characters
  // A size of 0 asks for the required length and needs no buffer. The answer counts the
  // terminator: 10 + 1 = 11.
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, nullptr, 0), 11);

  wchar_t exact[11];
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, exact, 11), 11);
  EXPECT_STREQ(exact, L"12/25/2026");

  // Room for the ten characters but not for the terminator, so the call must fail and not return a
  // cut-off string.
  wchar_t small[10];
  setLastErrorSentinel();
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, small, 10), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(DateFormatTest, Errors) {
  SYSTEMTIME good = makeSystemTime(2026, 1, 15);
  // Each field looks plausible by itself in the second date; only the length of February rules out
  // the 30th.
  SYSTEMTIME badMonth = makeSystemTime(2026, 13, 1), badDay = makeSystemTime(2026, 2, 30);
  wchar_t buffer[64];
  // Each row breaks a single rule. The short and long flags exclude each other, and a picture
  // allows neither of them. A null buffer is refused here because its size is 64; with size 0 it
  // would be a length query.
  struct Row {
    LCID locale;
    DWORD flags;
    const SYSTEMTIME* date;
    const wchar_t* picture;
    wchar_t* out;
    int size;
    DWORD error;
  } rows[] = {
      {LOCALE_USER_DEFAULT, DATE_SHORTDATE | DATE_LONGDATE, &good, nullptr, buffer, 64, ERROR_INVALID_FLAGS},
      {LOCALE_USER_DEFAULT, DATE_SHORTDATE, &good, L"d", buffer, 64, ERROR_INVALID_FLAGS},
      {LOCALE_NEUTRAL, LOCALE_NOUSEROVERRIDE, &good, L"d", buffer, 64, ERROR_INVALID_FLAGS},  // a picture: no flags
      {LOCALE_USER_DEFAULT, 0x100, &good, nullptr, buffer, 64, ERROR_INVALID_FLAGS},
      {LOCALE_USER_DEFAULT, 0, &badMonth, nullptr, buffer, 64, ERROR_INVALID_PARAMETER},
      {LOCALE_USER_DEFAULT, 0, &badDay, nullptr, buffer, 64, ERROR_INVALID_PARAMETER},
      {LOCALE_USER_DEFAULT, 0, &good, nullptr, nullptr, 64, ERROR_INVALID_PARAMETER},
      {LOCALE_USER_DEFAULT, 0, &good, nullptr, buffer, -1, ERROR_INVALID_PARAMETER},
      {0x0401, 0, &good, nullptr, buffer, 64, ERROR_INVALID_PARAMETER},  // a locale the device lacks
  };
  for (const auto& row : rows) {
    setLastErrorSentinel();
    EXPECT_EQ(GetDateFormatW(row.locale, row.flags, row.date, row.picture, row.out, row.size), 0) << row.error;
    EXPECT_EQ(GetLastError(), row.error);
  }
}

TEST_F(DateFormatTest, ShortDatesParseBackInTheDeviceLocale) {
  // Day and month are both below 13, so reading them in the wrong order would still give a valid
  // date, 3 May. The separate month and day checks catch that.
  SYSTEMTIME date = makeSystemTime(2026, 3, 5);
  for (const char* locale : {"en-US", "en-GB", "de-DE"}) {
    useLocale(locale);
    auto parsed = device::parseShortDate(device::formatShortDate(date));
    ASSERT_TRUE(parsed) << locale;
    EXPECT_EQ(parsed->wYear, 2026);
    EXPECT_EQ(parsed->wMonth, 3);
    EXPECT_EQ(parsed->wDay, 5);
  }
  useLocale("en-US");
  EXPECT_EQ(device::shortDatePattern(), L"M/d/yyyy");
  // Blanks around the date and leading zeros are accepted. Two-digit years fall into a window: 26
  // becomes 2026, but 30 becomes 1930. Refused are impossible dates such as 29 February 2026, a
  // separator other than the locale's, a missing part and trailing text.
  struct Row {
    const wchar_t* text;
    int year, month, day;  // year 0: refused
  } rows[] = {
      {L"1/1/1900", 1900, 1, 1},  {L" 12/31/2026 ", 2026, 12, 31}, {L"03/05/2026", 2026, 3, 5},
      {L"3/5/26", 2026, 3, 5},    {L"3/5/30", 1930, 3, 5},         {L"2/29/2024", 2024, 2, 29},
      {L"2/29/2026", 0, 0, 0},    {L"13/1/2026", 0, 0, 0},         {L"3-5-2026", 0, 0, 0},
      {L"3/5", 0, 0, 0},          {L"3/5/2026x", 0, 0, 0},         {L"", 0, 0, 0},
  };
  for (const auto& row : rows) {
    auto parsed = device::parseShortDate(row.text);
    // Handled before the ASSERT below, since a refused text yields no value to read.
    if (row.year == 0) {
      EXPECT_FALSE(parsed) << row.text;
      continue;
    }
    ASSERT_TRUE(parsed) << row.text;
    EXPECT_EQ(parsed->wYear, row.year) << row.text;
    EXPECT_EQ(parsed->wMonth, row.month) << row.text;
    EXPECT_EQ(parsed->wDay, row.day) << row.text;
  }
  // The month is written with a small "m" to show that names match without regard to case, even
  // beside a non-ASCII letter.
  auto named = device::parseDate(*device::findDateLocale("de-DE"), L"dddd, d. MMMM yyyy", L"Donnerstag, 5. m\u00e4rz 2026");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->wMonth, 3);
  // Weekdays count from Sunday as 0, so Thursday is 4.
  EXPECT_EQ(named->wDayOfWeek, 4);
}

}  // namespace
