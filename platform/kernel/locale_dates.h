// Dates in a locale's words and order: the pictures of GetDateFormatW, formatting and parsing them.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"
#include "winbase.h"

namespace device {

struct DateLocale {
  std::string_view name;  // "en-US"
  LANGID language;        // the LCID's language part, e.g. 0x0409
  std::wstring_view shortDate;
  std::wstring_view longDate;
  std::array<std::wstring_view, 7> dayNames;  // Sunday first
  std::array<std::wstring_view, 7> abbreviatedDayNames;
  std::array<std::wstring_view, 12> monthNames;
  std::array<std::wstring_view, 12> abbreviatedMonthNames;
};

// A locale by name ("de-DE", case-insensitive, '_' accepted); nullptr when the device carries none.
const DateLocale* findDateLocale(std::string_view name);
// The locale of DeviceSettings::locale; an unknown name falls back to en-US.
const DateLocale& deviceDateLocale();
// LOCALE_USER_DEFAULT/LOCALE_SYSTEM_DEFAULT mean the device locale; otherwise by language. nullptr: unknown.
const DateLocale* dateLocaleForLcid(LCID locale);

// The locale of a GetDateFormatW or GetTimeFormatW call writing into BUFFER of SIZE characters; nullptr, with
// ERROR_INVALID_PARAMETER set, when the size is negative, a sized buffer is missing or the locale is unknown.
const DateLocale* formattingLocale(LCID locale, LPCWSTR buffer, int size);
// What those calls return for TEXT: the characters it takes with its terminator when SIZE is 0; else TEXT
// copied into BUFFER, or 0 with ERROR_INSUFFICIENT_BUFFER set when it does not fit.
int answerFormatted(const std::wstring& text, LPWSTR buffer, int size);
// How those calls fail: 0, with ERROR set.
int formattingFailure(DWORD error);

// A picture split into runs of one repeated letter of LETTERS (LETTER set, LENGTH its count) and literal text
// (LETTER 0): quoted text is copied, '' is one quote inside or outside quotes.
struct PictureRun {
  wchar_t letter;
  int length;
  std::wstring literal;
};
std::vector<PictureRun> splitPicture(std::wstring_view picture, std::wstring_view letters);
// VALUE in decimal, with leading zeros up to MINIMUMDIGITS (the pictures' dd, MM, HH, mm, ss).
std::wstring zeroPadded(int value, int minimumDigits);

// PICTURE with d/dd/ddd/dddd, M/MM/MMM/MMMM, y/yy/yyyy and 'quoted' text; other characters are copied.
std::wstring formatDate(const DateLocale& locale, std::wstring_view picture, const SYSTEMTIME& date);
// The same appended to OUT.
void appendDate(std::wstring& out, const DateLocale& locale, std::wstring_view picture, const SYSTEMTIME& date);
// Reads TEXT written with PICTURE: numbers of one or two digits for d/M, names for MMM/MMMM (either
// length), day names skipped, two-digit years in 1930..2029. Only the date fields are set.
std::optional<SYSTEMTIME> parseDate(const DateLocale& locale, std::wstring_view picture, std::wstring_view text);

// The device locale's short date picture, and formatting/parsing with it.
std::wstring shortDatePattern();
std::wstring formatShortDate(const SYSTEMTIME& date);
std::optional<SYSTEMTIME> parseShortDate(std::wstring_view text);

}  // namespace device
