// Windows CE functions and constants that desktop Win32 headers lack.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
