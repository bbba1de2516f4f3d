// Windows CE functions and constants that desktop Win32 headers lack.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Copies a memory DC's or a bitmap's rectangle (hSrc is either), stretched, leaving TransparentColor out.
BOOL WINAPI TransparentImage(HDC hdcDest, LONG DstX, LONG DstY, LONG DstCx, LONG DstCy, HANDLE hSrc, LONG SrcX,
                             LONG SrcY, LONG SrcCx, LONG SrcCy, COLORREF TransparentColor);

#ifdef __cplusplus
}
#endif
