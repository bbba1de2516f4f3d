// The font calls of the API: CreateFontIndirectW, GetTextMetricsW and the text extent calls.
#include <cwchar>

#include "gdi/font_text.h"
#include "gdi/gdi_internal.h"
#include "windows.h"

extern "C" HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
  return device::guarded<HFONT>(nullptr, [&]() -> HFONT {
    if (!lplf) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    auto font = std::make_unique<gdi::FontObject>();
    font->logFont = *lplf;
    font->logFont.lfFaceName[LF_FACESIZE - 1] = L'\0';
    // The rasteriser is made when the font is first used in a DC.
    return static_cast<HFONT>(gdi::addObject(std::move(font)));
  });
}

extern "C" BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    gdi::DeviceContext* dc = gdi::dcOrFail(hdc);
    if (!dc) return FALSE;
    if (!lptm) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const gdi::FontFace* face = gdi::selectedFaceOrFail(*dc);
    if (!face) return FALSE;
    *lptm = face->metrics();
    return TRUE;
  });
}

extern "C" BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent,
                                             LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    gdi::DeviceContext* dc = gdi::dcOrFail(hdc);
    if (!dc) return FALSE;
    if (!lpSize || cchString < 0 || (!lpszString && cchString > 0)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const gdi::FontFace* face = gdi::selectedFaceOrFail(*dc);
    if (!face) return FALSE;
    // The pen positions after each character: no kerning, as the device's text output does.
    int extent = 0;
    int fit = 0;
    for (int i = 0; i < cchString; ++i) {
      extent += face->advance(lpszString[i]);
      if (extent <= nMaxExtent && fit == i) fit = i + 1;
      if (lpnDx) lpnDx[i] = extent;
    }
    if (lpnFit) *lpnFit = fit;
    lpSize->cx = extent;
    lpSize->cy = face->metrics().tmHeight;
    return TRUE;
  });
}

extern "C" BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize) {
  return GetTextExtentExPointW(hdc, lpString, c, 0, nullptr, nullptr, lpSize);
}
