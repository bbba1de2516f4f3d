// National language support of the device: locale identifiers and date formatting.
#pragma once
#include "windef.h"
#include "winbase.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800

#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002

int WINAPI GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat,
                          LPWSTR lpDateStr, int cchDate);
#define GetDateFormat GetDateFormatW

#ifdef __cplusplus
}
#endif
