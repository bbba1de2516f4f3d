// Drawing with brushes and pens: FillRect, Rectangle, Polyline, MoveToEx/LineTo, SetPixel/GetPixel, PatBlt.
#include <algorithm>
#include <utility>

#include "gdi/gdi_internal.h"
#include "gdi/raster.h"
#include "wingdi.h"

using namespace gdi;

namespace {

// Paints a logical rectangle of DC with BRUSH through the DC's clip; an opaque paint hides the texts below.
void paintRect(DeviceContext& dc, const RECT& logical, const BrushObject& brush) {
  if (brush.hollow) return;
  Region area = drawingClip(dc);
  area.intersect(toSurface(dc, logical));
  fillArea(*dc.surface, area, colorOn(*dc.surface, brush.color));
  dc.surface->texts.erase(area);
}

const PenObject* selectedPen(const DeviceContext& dc) {
  GdiObject* object = findObject(dc.pen);
  return object && object->kind == GdiObject::Kind::Pen ? static_cast<const PenObject*>(object) : nullptr;
}

const BrushObject* selectedBrush(const DeviceContext& dc) {
  GdiObject* object = findObject(dc.brush);
  return object && object->kind == GdiObject::Kind::Brush ? static_cast<const BrushObject*>(object) : nullptr;
}

bool drawsLines(const PenObject* pen) { return pen && pen->style != PS_NULL; }

bool isPatternRop(DWORD rop) { return !ropUsesSource(rop); }

}  // namespace

extern "C" {

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return device::guarded<int>(0, [&]() -> int {
    DeviceContext* dc = dcOrFail(hDC);
    if (!dc) return 0;
    auto* brush = objectOrFail<BrushObject>(hbr, GdiObject::Kind::Brush);
    if (!brush) return 0;
    if (!lprc) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    paintRect(*dc, *lprc, *brush);
    return 1;
  });
}

BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return FALSE;
    int left = std::min(nLeftRect, nRightRect), right = std::max(nLeftRect, nRightRect);
    int top = std::min(nTopRect, nBottomRect), bottom = std::max(nTopRect, nBottomRect);
    if (right - left < 2 || bottom - top < 2) return TRUE;  // nothing inside the pen's frame
    const PenObject* pen = selectedPen(*dc);
    const BrushObject* brush = selectedBrush(*dc);
    if (!drawsLines(pen)) {
      // Without a pen the figure is a pixel smaller in width and height, as documented.
      if (brush) paintRect(*dc, RECT{left, top, right - 1, bottom - 1}, *brush);
      return TRUE;
    }
    if (brush) paintRect(*dc, RECT{left + 1, top + 1, right - 1, bottom - 1}, *brush);
    PenStroke stroke(*dc, *pen);
    POINT corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    for (int i = 0; i < 4; ++i) stroke.line(corners[i], corners[(i + 1) % 4]);
    return TRUE;
  });
}

BOOL WINAPI Polyline(HDC hdc, const POINT* lppt, int cPoints) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return FALSE;
    if (!lppt || cPoints < 2) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const PenObject* pen = selectedPen(*dc);
    if (!drawsLines(pen)) return TRUE;
    PenStroke stroke(*dc, *pen);
    for (int i = 1; i < cPoints; ++i) stroke.line(lppt[i - 1], lppt[i]);
    return TRUE;
  });
}

BOOL WINAPI MoveToEx(HDC hdc, int X, int Y, LPPOINT lpPoint) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return FALSE;
    if (lpPoint) *lpPoint = dc->penPosition;
    dc->penPosition = POINT{X, Y};
    return TRUE;
  });
}

BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return FALSE;
    POINT end{nXEnd, nYEnd};
    const PenObject* pen = selectedPen(*dc);
    if (drawsLines(pen)) PenStroke(*dc, *pen).line(dc->penPosition, end);
    dc->penPosition = end;
    return TRUE;
  });
}

COLORREF WINAPI SetPixel(HDC hdc, int X, int Y, COLORREF crColor) {
  return device::guarded<COLORREF>(CLR_INVALID, [&]() -> COLORREF {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return CLR_INVALID;
    int x = X + dc->origin.x, y = Y + dc->origin.y;
    if (!dc->surface->inside(x, y) || !dc->clip.contains(x, y)) return CLR_INVALID;
    Pixel value = colorOn(*dc->surface, crColor);
    dc->surface->set(x, y, value);
    return toColorRef(value);
  });
}

COLORREF WINAPI GetPixel(HDC hdc, int nXPos, int nYPos) {
  return device::guarded<COLORREF>(CLR_INVALID, [&]() -> COLORREF {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return CLR_INVALID;
    int x = nXPos + dc->origin.x, y = nYPos + dc->origin.y;
    if (!dc->surface->inside(x, y) || !dc->clip.contains(x, y)) return CLR_INVALID;
    return toColorRef(dc->surface->get(x, y));
  });
}

BOOL WINAPI PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD dwRop) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return FALSE;
    if (!isPatternRop(dwRop)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const BrushObject* brush = selectedBrush(*dc);
    if (ropUsesPattern(dwRop) && (!brush || brush->hollow)) return TRUE;  // a hollow pattern paints nothing
    RECT logical{nXLeft, nYLeft, nXLeft + nWidth, nYLeft + nHeight};
    if (logical.right < logical.left) std::swap(logical.left, logical.right);
    if (logical.bottom < logical.top) std::swap(logical.top, logical.bottom);
    Region area = drawingClip(*dc);
    area.intersect(toSurface(*dc, logical));
    Surface& surface = *dc->surface;
    Pixel pattern = brush ? colorOn(surface, brush->color) : 0;
    uint8_t rop = ropIndex(dwRop);
    for (const RECT& r : area.rects())
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) surface.set(x, y, applyRop(rop, pattern, 0, surface.get(x, y)));
    if (!ropUsesDestination(dwRop)) surface.texts.erase(area);
    return TRUE;
  });
}

}  // extern "C"
