// GetDateFormatW: a date in the words and order of a device locale or a picture string.
#include <cstring>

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
  auto fail = [](DWORD error) {
    SetLastError(error);
    return 0;
  };
  if (cchDate < 0 || (cchDate > 0 && !lpDateStr)) return fail(ERROR_INVALID_PARAMETER);
  const device::DateLocale* locale = device::dateLocaleForLcid(Locale);
  if (!locale) return fail(ERROR_INVALID_PARAMETER);
  // A picture takes no flags; short and long exclude each other.
  if ((dwFlags & ~kKnownFlags) != 0 || (lpFormat && dwFlags != 0) ||
      (dwFlags & (DATE_SHORTDATE | DATE_LONGDATE)) == (DATE_SHORTDATE | DATE_LONGDATE))
    return fail(ERROR_INVALID_FLAGS);
  SYSTEMTIME date = lpDate ? *lpDate : device::clock().localTime();
  if (!device::isValidDate(date.wYear, date.wMonth, date.wDay)) return fail(ERROR_INVALID_PARAMETER);

  std::wstring_view picture = lpFormat ? std::wstring_view(lpFormat)
                              : (dwFlags & DATE_LONGDATE) ? locale->longDate
                                                          : locale->shortDate;
  std::wstring text = device::formatDate(*locale, picture, date);
  int needed = static_cast<int>(text.size()) + 1;
  if (cchDate == 0) return needed;
  if (needed > cchDate) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(lpDateStr, text.c_str(), needed * sizeof(WCHAR));
  return needed;
}
