// Copies between surfaces: BitBlt, StretchBlt (nearest neighbour), TransparentImage, DrawIconEx.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "gdi/gdi_internal.h"
#include "gdi/raster.h"
#include "wingdi.h"
#include "ce_extras.h"

using namespace gdi;

namespace {

constexpr Pixel kWhitePixel = 0xFFFFFF;

// One side of a blit: [start, start + extent), or [start + extent, start) for a negative extent, which
// mirrors a stretching blit when the other side runs forwards.
struct Span {
  int start;
  int extent;
  int low() const { return extent < 0 ? start + extent : start; }
  int size() const { return std::abs(extent); }
};

struct BlitSource {
  const Surface* surface;
  POINT origin;      // the source DC's origin, (0, 0) for a bitmap
  COLORREF bkColor;  // colour pixels equal to it turn white on a monochrome destination
};

struct BlitRequest {
  Span destX, destY, sourceX, sourceY;
  DWORD rop = SRCCOPY;
  std::optional<Pixel> transparentKey;  // TransparentImage: source pixels of this value are left out
};

// Source index for destination index I of a span of DEST pixels taking SOURCE pixels (nearest neighbour).
int sampleIndex(int i, int dest, int source, bool mirrored) {
  int j = static_cast<int>((2LL * i + 1) * source / (2LL * dest));
  return mirrored ? source - 1 - j : j;
}

Pixel convert(Pixel s, const Surface& from, const BlitSource& source, const DeviceContext& dest) {
  bool fromMono = from.bitsPerPixel == 1, toMono = dest.surface->bitsPerPixel == 1;
  if (fromMono && !toMono) return s == 0 ? toPixel(dest.textColor) : toPixel(dest.bkColor);
  if (!fromMono && toMono) return s == toPixel(source.bkColor) ? kWhitePixel : 0;
  return s;
}

// ROWS rows of BYTES (PIECE to 2 x PIECE) each, as a move of PIECE bytes from each end.
template <size_t Piece>
void copyShortRows(Pixel* out, const Pixel* in, size_t bytes, int rows, size_t outStride, size_t inStride) {
  for (int y = 0; y < rows; ++y, out += outStride, in += inStride) {
    unsigned char* to = reinterpret_cast<unsigned char*>(out);
    const unsigned char* from = reinterpret_cast<const unsigned char*>(in);
    std::memcpy(to, from, Piece);
    std::memcpy(to + bytes - Piece, from + bytes - Piece, Piece);
  }
}

// The rows of R that the source holds, each a move from the source row (DX, DY) above and to the left of it.
void copyRect(Surface& target, const Surface& from, const RECT& r, int dx, int dy) {
  const int left = std::max<int>(r.left, dx), right = std::min<int>(r.right, from.width + dx);
  const int top = std::max<int>(r.top, dy), bottom = std::min<int>(r.bottom, from.height + dy);
  if (left >= right || top >= bottom) return;
  // Row pointers held in locals: each memcpy could otherwise have changed the surfaces' fields, which would be
  // read again for every row.
  const size_t targetStride = static_cast<size_t>(target.width), sourceStride = static_cast<size_t>(from.width);
  const size_t bytes = static_cast<size_t>(right - left) * sizeof(Pixel);
  Pixel* out = target.pixels.data() + static_cast<size_t>(top) * targetStride + left;
  const Pixel* in = from.pixels.data() + static_cast<size_t>(top - dy) * sourceStride + (left - dx);
  // Rows of 4 to 16 pixels (a busy sign, an icon, a corner of a header) are two moves of a fixed size that
  // overlap, made in place instead of a call for each row.
  if (bytes >= 16 && bytes <= 64) {
    if (bytes >= 32)
      copyShortRows<32>(out, in, bytes, bottom - top, targetStride, sourceStride);
    else
      copyShortRows<16>(out, in, bytes, bottom - top, targetStride, sourceStride);
    return;
  }
  for (int y = top; y < bottom; ++y, out += targetStride, in += sourceStride) std::memcpy(out, in, bytes);
}

// A copy of the same format at the same size: the rows of AREA that the source holds.
void copyRows(Surface& target, const Surface& from, const Region& area, int dx, int dy) {
  for (const RECT& r : area.rects()) copyRect(target, from, r, dx, dy);
}

// A same-format copy at the same size that leaves out the source pixels of KEY (TransparentImage).
void copyKeyedRows(Surface& target, const Surface& from, const Region& area, int dx, int dy, Pixel key) {
  for (const RECT& r : area.rects()) {
    const int left = std::max<int>(r.left, dx), right = std::min<int>(r.right, from.width + dx);
    const int top = std::max<int>(r.top, dy), bottom = std::min<int>(r.bottom, from.height + dy);
    for (int y = top; y < bottom; ++y) {
      Pixel* out = &target.pixels[static_cast<size_t>(y) * target.width];
      const Pixel* in = &from.pixels[static_cast<size_t>(y - dy) * from.width - dx];
      int x = left;
      // Four pixels at a time without a branch: the compiler makes one vector select of them.
      for (; x + 4 <= right; x += 4) {
        Pixel taken[4], kept[4];
        for (int i = 0; i < 4; ++i) {
          taken[i] = in[x + i];
          kept[i] = out[x + i];
        }
        for (int i = 0; i < 4; ++i) out[x + i] = taken[i] != key ? taken[i] : kept[i];
      }
      for (; x < right; ++x)
        if (in[x] != key) out[x] = in[x];
    }
  }
}

// The same within one surface: the rows of AREA taken from (DX, DY) above and to the left of them.
void moveRows(Surface& surface, const RECT& area, int dx, int dy) {
  const int left = std::max<int>(area.left, dx), right = std::min<int>(area.right, surface.width + dx);
  const int top = std::max<int>(area.top, dy), bottom = std::min<int>(area.bottom, surface.height + dy);
  if (left >= right || top >= bottom) return;
  // Whole rows lie one after another: one move takes them all.
  if (dx == 0 && left == 0 && right == surface.width) {
    std::memmove(&surface.pixels[static_cast<size_t>(top) * surface.width],
                 &surface.pixels[static_cast<size_t>(top - dy) * surface.width],
                 static_cast<size_t>(bottom - top) * surface.width * sizeof(Pixel));
    return;
  }
  auto move = [&](int y) {
    std::memmove(&surface.pixels[static_cast<size_t>(y) * surface.width + left],
                 &surface.pixels[static_cast<size_t>(y - dy) * surface.width + (left - dx)],
                 static_cast<size_t>(right - left) * sizeof(Pixel));
  };
  if (dy > 0) {
    for (int y = bottom - 1; y >= top; --y) move(y);
  } else {
    for (int y = top; y < bottom; ++y) move(y);
  }
}

const BrushObject* selectedBrush(const DeviceContext& dc) {
  GdiObject* object = findObject(dc.brush);
  return object && object->kind == GdiObject::Kind::Brush ? static_cast<const BrushObject*>(object) : nullptr;
}

// BitBlt's usual copy: SRCCOPY between two surfaces of one format through a clip of one rectangle, when no text
// of the source lies in what is copied (a busy sign into its header, the header's corner onto the screen, an
// icon). It does what blit does for such a copy without the region, snapshot and text gathering that cost more
// than the pixels. False, with nothing done, for any other copy.
bool copyQuickly(DeviceContext& dest, const BlitSource& source, int x, int y, int width, int height, int sourceX,
                 int sourceY) {
  Surface& target = *dest.surface;
  const Surface& from = *source.surface;
  if (&from == &target || from.bitsPerPixel != target.bitsPerPixel || dest.clip.rects().size() != 1) return false;
  const RECT destRect = toSurface(dest, RECT{x, y, x + width, y + height});
  RECT onSurface, area;
  if (!intersectRect(onSurface, destRect, RECT{0, 0, target.width, target.height}) ||
      !intersectRect(area, dest.clip.rects().front(), onSurface))
    return true;  // nothing of it is painted, nor any text moved
  const int sourceLeft = sourceX + source.origin.x, sourceTop = sourceY + source.origin.y;
  const int dx = destRect.left - sourceLeft, dy = destRect.top - sourceTop;
  // The part of the source that the clip lets through: a text there comes along, which blit does.
  const RECT shown{std::max<LONG>(sourceLeft, area.left - dx), std::max<LONG>(sourceTop, area.top - dy),
                   std::min<LONG>(sourceLeft + width, area.right - dx),
                   std::min<LONG>(sourceTop + height, area.bottom - dy)};
  if (from.texts.mayReach(shown)) return false;
  copyRect(target, from, area, dx, dy);
  target.texts.erase(area);
  return true;
}

void blit(DeviceContext& dest, const BlitSource* source, const BlitRequest& request) {
  int destWidth = request.destX.size(), destHeight = request.destY.size();
  if (destWidth == 0 || destHeight == 0) return;
  bool usesSource = source && ropUsesSource(request.rop);
  int sourceWidth = usesSource ? request.sourceX.size() : destWidth;
  int sourceHeight = usesSource ? request.sourceY.size() : destHeight;
  if (sourceWidth == 0 || sourceHeight == 0) return;
  bool mirrorX = usesSource && ((request.destX.extent < 0) != (request.sourceX.extent < 0));
  bool mirrorY = usesSource && ((request.destY.extent < 0) != (request.sourceY.extent < 0));

  Pixel pattern = 0;
  if (ropUsesPattern(request.rop)) {
    const BrushObject* brush = selectedBrush(dest);
    if (!brush || brush->hollow) return;  // a hollow pattern paints nothing
    pattern = colorOn(*dest.surface, brush->color);
  }

  Surface& target = *dest.surface;
  RECT destRect = toSurface(dest, RECT{request.destX.low(), request.destY.low(), request.destX.low() + destWidth,
                                       request.destY.low() + destHeight});
  // The clip is cut to the copy's rectangle on the surface in one pass.
  RECT onSurface;
  if (!intersectRect(onSurface, destRect, RECT{0, 0, target.width, target.height})) return;
  Region area = dest.clip;
  area.intersect(onSurface);
  if (area.empty()) return;

  const Surface* from = usesSource ? source->surface : nullptr;
  int sourceLeft = usesSource ? request.sourceX.low() + source->origin.x : 0;
  int sourceTop = usesSource ? request.sourceY.low() + source->origin.y : 0;

  uint8_t rop = ropIndex(request.rop);
  const bool sameFormatCopy = usesSource && rop == ropIndex(SRCCOPY) && !mirrorX && !mirrorY &&
                              destWidth == sourceWidth && destHeight == sourceHeight &&
                              from->bitsPerPixel == target.bitsPerPixel;
  const bool plainCopy = sameFormatCopy && !request.transparentKey;
  // A copy within one surface reads what was there before the copy began: one rectangle is moved row by row
  // in the order that reads each row before it is overwritten, anything else works from a snapshot.
  std::optional<Surface> snapshot;
  if (from == &target && plainCopy && area.rects().size() == 1) {
    const int dx = destRect.left - sourceLeft, dy = destRect.top - sourceTop;
    moveRows(target, area.rects().front(), dx, dy);
    target.texts.moveWithin(RECT{sourceLeft, sourceTop, sourceLeft + sourceWidth, sourceTop + sourceHeight}, dx, dy,
                            area);
    return;
  }
  if (plainCopy) {
    if (from == &target) from = &snapshot.emplace(target);
    copyRows(target, *from, area, destRect.left - sourceLeft, destRect.top - sourceTop);
  } else if (sameFormatCopy && from != &target) {
    copyKeyedRows(target, *from, area, destRect.left - sourceLeft, destRect.top - sourceTop, *request.transparentKey);
  } else {
    if (from == &target) from = &snapshot.emplace(target);
    for (const RECT& r : area.rects())
      for (int y = r.top; y < r.bottom; ++y) {
        int sy = 0;
        if (usesSource) {
          sy = sourceTop + sampleIndex(y - destRect.top, destHeight, sourceHeight, mirrorY);
          if (sy < 0 || sy >= from->height) continue;  // nothing is copied from outside the source surface
        }
        for (int x = r.left; x < r.right; ++x) {
          Pixel s = 0;
          if (usesSource) {
            int sx = sourceLeft + sampleIndex(x - destRect.left, destWidth, sourceWidth, mirrorX);
            if (sx < 0 || sx >= from->width) continue;
            s = from->get(sx, sy);
            if (request.transparentKey && s == *request.transparentKey) continue;
            s = convert(s, *from, *source, dest);
          }
          target.set(x, y, applyRop(rop, pattern, s, target.get(x, y)));
        }
      }
  }

  // Texts: a copy carries the source's texts; painting that ignores what was there hides the texts below.
  TextMap carried;
  if (usesSource) {
    RECT sourceRect{sourceLeft, sourceTop, sourceLeft + sourceWidth, sourceTop + sourceHeight};
    // Unscaled, only the part of the source that the clip lets through can carry a text: a repaint of a busy
    // sign copies a corner of a header whose text lies elsewhere.
    RECT shown = sourceRect;
    if (destWidth == sourceWidth && destHeight == sourceHeight) {
      const RECT reached = area.bounds();
      const LONG dx = destRect.left - sourceLeft, dy = destRect.top - sourceTop;
      shown = RECT{std::max(sourceRect.left, reached.left - dx), std::max(sourceRect.top, reached.top - dy),
                   std::min(sourceRect.right, reached.right - dx), std::min(sourceRect.bottom, reached.bottom - dy)};
    }
    if (from->texts.mayReach(shown)) carried.copyScaled(from->texts, sourceRect, destRect, area);
  }
  if (!ropUsesDestination(request.rop) && !request.transparentKey) target.texts.erase(area);
  target.texts.addCopies(carried);
}

// The source of a blit from a DC; ERROR_INVALID_HANDLE when the ROP needs one and it is not a DC.
bool sourceFromDC(HDC hdc, DWORD rop, std::optional<BlitSource>& source) {
  if (!ropUsesSource(rop)) return true;
  DeviceContext* dc = dcOrFail(hdc);
  if (!dc) return false;
  source = BlitSource{dc->surface.get(), dc->origin, dc->bkColor};
  return true;
}

}  // namespace

extern "C" {

BOOL WINAPI BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
                   DWORD dwRop) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dest = dcOrFail(hdcDest);
    if (!dest) return FALSE;
    std::optional<BlitSource> source;
    if (!sourceFromDC(hdcSrc, dwRop, source)) return FALSE;
    if (nWidth <= 0 || nHeight <= 0) return TRUE;
    if (dwRop == SRCCOPY && copyQuickly(*dest, *source, nXDest, nYDest, nWidth, nHeight, nXSrc, nYSrc)) return TRUE;
    BlitRequest request{{nXDest, nWidth}, {nYDest, nHeight}, {nXSrc, nWidth}, {nYSrc, nHeight}, dwRop, {}};
    blit(*dest, source ? &*source : nullptr, request);
    return TRUE;
  });
}

BOOL WINAPI StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                       HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc, DWORD dwRop) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dest = dcOrFail(hdcDest);
    if (!dest) return FALSE;
    std::optional<BlitSource> source;
    if (!sourceFromDC(hdcSrc, dwRop, source)) return FALSE;
    BlitRequest request{{nXOriginDest, nWidthDest},
                        {nYOriginDest, nHeightDest},
                        {nXOriginSrc, nWidthSrc},
                        {nYOriginSrc, nHeightSrc},
                        dwRop,
                        {}};
    blit(*dest, source ? &*source : nullptr, request);
    return TRUE;
  });
}

BOOL WINAPI TransparentImage(HDC hdcDest, LONG DstX, LONG DstY, LONG DstCx, LONG DstCy, HANDLE hSrc, LONG SrcX,
                             LONG SrcY, LONG SrcCx, LONG SrcCy, COLORREF TransparentColor) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dest = dcOrFail(hdcDest);
    if (!dest) return FALSE;
    // The source is a DC or a bitmap, as the device accepts both.
    std::optional<BlitSource> source;
    if (DeviceContext* dc = findDC(static_cast<HDC>(hSrc))) {
      source = BlitSource{dc->surface.get(), dc->origin, dc->bkColor};
    } else if (GdiObject* object = findObject(hSrc); object && object->kind == GdiObject::Kind::Bitmap) {
      source = BlitSource{static_cast<BitmapObject*>(object)->surface.get(), POINT{0, 0}, dest->bkColor};
    } else {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (DstCx < 0 || DstCy < 0 || SrcCx < 0 || SrcCy < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    BlitRequest request{{DstX, DstCx}, {DstY, DstCy}, {SrcX, SrcCx}, {SrcY, SrcCy}, SRCCOPY,
                        toPixel(TransparentColor)};
    blit(*dest, &*source, request);
    return TRUE;
  });
}

BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
  (void)istepIfAniCur;  // icons have a single frame
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return FALSE;
    IconObject* icon = findIcon(hIcon);
    if (!icon) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    const BrushObject* background = nullptr;
    if (hbrFlickerFreeDraw && !(background = objectOrFail<BrushObject>(hbrFlickerFreeDraw, GdiObject::Kind::Brush)))
      return FALSE;
    if ((diFlags & DI_NORMAL) == 0 || cxWidth < 0 || cyWidth < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    int width = cxWidth ? cxWidth : icon->width, height = cyWidth ? cyWidth : icon->height;
    Surface& target = *dc->surface;
    RECT destRect = toSurface(*dc, RECT{xLeft, yTop, xLeft + width, yTop + height});
    Region area = drawingClip(*dc);
    area.intersect(destRect);
    // With a brush the icon is composed over that background, so the brush shows where the icon is clear.
    Pixel backgroundPixel = background && !background->hollow ? colorOn(target, background->color) : 0;
    bool paintBackground = background && !background->hollow;
    bool useMask = diFlags & DI_MASK, useImage = diFlags & DI_IMAGE;
    for (const RECT& r : area.rects())
      for (int y = r.top; y < r.bottom; ++y) {
        int iy = sampleIndex(y - destRect.top, height, icon->height, false);
        for (int x = r.left; x < r.right; ++x) {
          int ix = sampleIndex(x - destRect.left, width, icon->width, false);
          size_t i = static_cast<size_t>(iy) * icon->width + ix;
          Pixel d = paintBackground ? backgroundPixel : target.get(x, y);
          Pixel image = colorOn(target, toColorRef(icon->color[i]));
          bool clear = icon->mask[i];
          // The mask ANDs the destination (clear pixels keep it), then the image XORs over it.
          if (useMask) d = clear ? d : 0;
          if (useImage) d = useMask ? (d ^ image) : image;
          target.set(x, y, d);
        }
      }
    target.texts.erase(area);
    return TRUE;
  });
}

}  // extern "C"
