// OLE Automation of the device: DATE conversions and length-prefixed strings (BSTR).
#pragma once
#include "windef.h"
#include "winbase.h"

#ifdef __cplusplus
extern "C" {
#endif

// Days since 1899-12-30 00:00, the time of day as the fraction.
typedef double DATE;
typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;

INT WINAPI SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime);
INT WINAPI VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime);

BSTR WINAPI SysAllocString(const OLECHAR* psz);
BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
void WINAPI SysFreeString(BSTR bstrString);
UINT WINAPI SysStringLen(BSTR bstr);

#ifdef __cplusplus
}
#endif
