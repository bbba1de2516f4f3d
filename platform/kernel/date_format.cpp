// GetDateFormatW: a date in the words and order of a device locale or a picture string.
#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/locale_dates.h"
#include "winerror.h"
#include "winnls.h"

namespace {
// The device keeps no user overrides of its locales, so LOCALE_NOUSEROVERRIDE formats as without it.
constexpr DWORD kKnownFlags = DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE;
}

extern "C" int WINAPI GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat,
                                     LPWSTR lpDateStr, int cchDate) {
  return device::guarded<int>(0, [&]() -> int {
    const device::DateLocale* locale = device::formattingLocale(Locale, lpDateStr, cchDate);
    if (!locale) return 0;
    // A picture takes no flags; short and long exclude each other.
    if ((dwFlags & ~kKnownFlags) != 0 || (lpFormat && dwFlags != 0) ||
        (dwFlags & (DATE_SHORTDATE | DATE_LONGDATE)) == (DATE_SHORTDATE | DATE_LONGDATE))
      return device::formattingFailure(ERROR_INVALID_FLAGS);
    SYSTEMTIME date = lpDate ? *lpDate : device::clock().localTime();
    if (!device::isValidDate(date.wYear, date.wMonth, date.wDay))
      return device::formattingFailure(ERROR_INVALID_PARAMETER);

    std::wstring_view picture = lpFormat ? std::wstring_view(lpFormat)
                                : (dwFlags & DATE_LONGDATE) ? locale->longDate
                                                            : locale->shortDate;
    // Formatting calls nothing that formats again, so one text serves every call (a search formats thousands).
    thread_local std::wstring text;
    text.clear();
    device::appendDate(text, *locale, picture, date);
    return device::answerFormatted(text, lpDateStr, cchDate);
  });
}
