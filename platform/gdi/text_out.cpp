// ExtTextOutW: one line of text at a reference point placed by the text alignment, with an optional opaque or
// clipping rectangle; SetTextAlign/GetTextAlign.
#include <algorithm>
#include <utility>

#include "gdi/font_text.h"
#include "gdi/gdi_internal.h"
#include "gdi/raster.h"
#include "windows.h"

namespace {

constexpr UINT kHorizontalAlign = TA_CENTER;  // TA_LEFT, TA_RIGHT or TA_CENTER
constexpr UINT kVerticalAlign = TA_BASELINE;  // TA_TOP, TA_BOTTOM or TA_BASELINE

// The top left of the text's cell for the reference point (x, y) of width WIDTH.
POINT cellOrigin(UINT align, int x, int y, int width, const TEXTMETRICW& tm) {
  switch (align & kHorizontalAlign) {
    case TA_RIGHT: x -= width; break;
    case TA_CENTER: x -= width / 2; break;
    default: break;
  }
  switch (align & kVerticalAlign) {
    case TA_BOTTOM: y -= tm.tmHeight; break;
    case TA_BASELINE: y -= tm.tmAscent; break;
    default: break;
  }
  return POINT{x, y};
}

}  // namespace

extern "C" BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString,
                                   UINT c, const INT* lpDx) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    gdi::DeviceContext* dc = gdi::dcOrFail(hdc);
    if (!dc) return FALSE;
    if (!lpString && c > 0) {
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
    // With TA_UPDATECP the text starts at the current position and moves it past the text in the direction the
    // alignment writes (left: to its end; right: to its start; centred: it stays).
    if (dc->textAlign & TA_UPDATECP) {
      x = dc->penPosition.x;
      y = dc->penPosition.y;
      UINT horizontal = dc->textAlign & kHorizontalAlign;
      if (horizontal == TA_LEFT) dc->penPosition.x += line.width;
      else if (horizontal == TA_RIGHT) dc->penPosition.x -= line.width;
    }
    if (!dc->surface) return TRUE;

    // The rectangle is optional: without one, ETO_OPAQUE fills nothing and ETO_CLIPPED clips nothing.
    gdi::Surface& surface = *dc->surface;
    gdi::Region allowed = gdi::drawingClip(*dc);
    gdi::Region clip = allowed;
    gdi::Pixel bkColor = gdi::colorOn(surface, dc->bkColor);
    if (lprect) {
      RECT area = gdi::toSurface(*dc, *lprect);
      if (options & ETO_CLIPPED) clip.intersect(area);
      if (options & ETO_OPAQUE) fillOpaque(surface, allowed, area, bkColor);
    }

    const TEXTMETRICW& tm = face->metrics();
    POINT cell = cellOrigin(dc->textAlign, x, y, line.width, tm);
    int left = cell.x + dc->origin.x;
    int top = cell.y + dc->origin.y;
    RECT box{left, top, left + line.width, top + tm.tmHeight};
    if (dc->bkMode == OPAQUE) fillOpaque(surface, clip, box, bkColor);
    paintLine(surface, clip, *face, line, left, top, gdi::colorOn(surface, dc->textColor), false);
    RECT shown = gdi::clippedBounds(clip, box);
    if (!line.text.empty() && !gdi::isEmptyRect(shown)) surface.texts.add(std::move(line.text), shown);
    return TRUE;
  });
}

extern "C" UINT WINAPI SetTextAlign(HDC hdc, UINT fmode) {
  return device::guarded<UINT>(GDI_ERROR, [&]() -> UINT {
    gdi::DeviceContext* dc = gdi::dcOrFail(hdc);
    if (!dc) return GDI_ERROR;
    // One value of each group; the device's text never reads right to left.
    UINT horizontal = fmode & kHorizontalAlign, vertical = fmode & kVerticalAlign;
    bool known = (fmode & ~(kHorizontalAlign | kVerticalAlign | TA_UPDATECP)) == 0;
    if (!known || horizontal == (TA_CENTER & ~TA_RIGHT) || vertical == (TA_BASELINE & ~TA_BOTTOM)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return GDI_ERROR;
    }
    UINT previous = dc->textAlign;
    dc->textAlign = fmode;
    return previous;
  });
}

extern "C" UINT WINAPI GetTextAlign(HDC hdc) {
  return gdi::dcSetting(hdc, &gdi::DeviceContext::textAlign, GDI_ERROR);
}
