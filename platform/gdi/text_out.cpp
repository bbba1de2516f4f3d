// ExtTextOutW: one line of text at a point, with an optional opaque or clipping rectangle.
#include <algorithm>

#include "gdi/font_text.h"
#include "gdi/gdi_internal.h"
#include "gdi/raster.h"
#include "windows.h"

extern "C" BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString,
                                   UINT c, const INT* lpDx) {
  return gdi::guarded<BOOL>(FALSE, [&]() -> BOOL {
    gdi::DeviceContext* dc = gdi::dcOrFail(hdc);
    if (!dc) return FALSE;
    if ((!lpString && c > 0) || (!lprect && (options & (ETO_OPAQUE | ETO_CLIPPED)))) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const gdi::FontFace* face = gdi::selectedFaceOrFail(*dc);
    if (!face) return FALSE;
    // Characters step by lpDx when given, otherwise by their advances.
    gdi::TextLine line;
    line.text.assign(lpString ? lpString : L"", c);
    line.x.reserve(c);
    int pen = 0;
    for (UINT i = 0; i < c; ++i) {
      line.x.push_back(pen);
      pen += lpDx ? lpDx[i] : face->advance(line.text[i]);
    }
    line.width = pen;
    if (!dc->surface) return TRUE;

    gdi::Surface& surface = *dc->surface;
    RECT area = lprect ? gdi::toSurface(*dc, *lprect) : RECT{0, 0, 0, 0};
    gdi::Region allowed = gdi::drawingClip(*dc);
    gdi::Region clip = allowed;
    if (options & ETO_CLIPPED) clip.intersect(area);
    gdi::Pixel bkColor = gdi::colorOn(surface, dc->bkColor);
    if (options & ETO_OPAQUE) fillOpaque(surface, allowed, area, bkColor);

    int left = x + dc->origin.x;
    int top = y + dc->origin.y;
    RECT cell{left, top, left + line.width, top + face->metrics().tmHeight};
    if (dc->bkMode == OPAQUE) fillOpaque(surface, clip, cell, bkColor);
    paintLine(surface, clip, *face, line, left, top, gdi::colorOn(surface, dc->textColor), false);
    RECT shown = gdi::clippedBounds(clip, cell);
    if (!line.text.empty() && !gdi::isEmptyRect(shown)) surface.texts.add(line.text, shown);
    return TRUE;
  });
}
