// The soft input panel of Windows CE: SipShowIM.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001

BOOL WINAPI SipShowIM(DWORD dwFlag);

#ifdef __cplusplus
}
#endif
