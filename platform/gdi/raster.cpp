// Clipping, colour mapping, area fills, pen strokes and raster operations on surfaces.
#include "gdi/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gdi {

namespace {

constexpr Pixel kWhitePixel = 0xFFFFFF;
constexpr Pixel kColorBits = 0xFFFFFF;
// The dash pattern of PS_DASH, in pixels; the device documents none, this follows the desktop's 18 on, 6 off.
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;

// COUNT pixels of VALUE from AT, four to a store: fill_n stores one pixel at a time, and a row of the result
// list is 230 of them.
void fillRow(Pixel* at, size_t count, Pixel value) {
  const Pixel four[4] = {value, value, value, value};
  size_t i = 0;
  for (; i + 4 <= count; i += 4) std::memcpy(at + i, four, sizeof(four));
  for (; i < count; ++i) at[i] = value;
}

}  // namespace

Region drawingClip(const DeviceContext& dc) {
  Region clip = dc.clip;
  clip.intersect(RECT{0, 0, dc.surface->width, dc.surface->height});
  return clip;
}

RECT toSurface(const DeviceContext& dc, const RECT& logical) {
  return RECT{logical.left + dc.origin.x, logical.top + dc.origin.y, logical.right + dc.origin.x,
              logical.bottom + dc.origin.y};
}

Pixel colorOn(const Surface& surface, COLORREF color) {
  Pixel p = toPixel(color);
  if (surface.bitsPerPixel != 1) return p;
  int luminance = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
  return luminance >= 128 ? kWhitePixel : 0;
}

void fillArea(Surface& surface, const Region& area, Pixel value) {
  for (const RECT& r : area.rects()) {
    if (r.right <= r.left || r.bottom <= r.top) continue;
    Pixel* row = surface.pixels.data() + static_cast<size_t>(r.top) * surface.width + r.left;
    const size_t span = static_cast<size_t>(r.right - r.left);
    const size_t rows = static_cast<size_t>(r.bottom - r.top);
    // One row is filled; the others are copies of it (memcpy moves whole vectors).
    fillRow(row, span, value);
    if (span == static_cast<size_t>(surface.width)) {
      // Whole rows are one run of pixels, copied in doubling pieces.
      const size_t total = span * rows;
      for (size_t done = span; done < total;) {
        const size_t piece = std::min(done, total - done);
        std::memcpy(row + done, row, piece * sizeof(Pixel));
        done += piece;
      }
      continue;
    }
    const size_t stride = static_cast<size_t>(surface.width);
    for (size_t y = 1; y < rows; ++y) std::memcpy(row + y * stride, row, span * sizeof(Pixel));
  }
}

PenStroke::PenStroke(DeviceContext& dc, const PenObject& pen)
    : dc_(dc),
      clip_(drawingClip(dc)),
      color_(colorOn(*dc.surface, pen.color)),
      gapColor_(colorOn(*dc.surface, dc.bkColor)),
      dashed_(pen.style == PS_DASH && pen.width <= 1),  // a wide dashed pen draws solid
      fillGaps_(dc.bkMode == OPAQUE),
      width_(pen.width < 1 ? 1 : pen.width) {}

void PenStroke::plot(int x, int y) {
  Pixel value = color_;
  if (dashed_) {
    bool on = (step_++ % kDashPeriod) < kDashOn;
    if (!on && !fillGaps_) return;
    if (!on) value = gapColor_;
  }
  int low = -(width_ - 1) / 2;
  for (int dy = low; dy < low + width_; ++dy)
    for (int dx = low; dx < low + width_; ++dx)
      if (clip_.contains(x + dx, y + dy)) dc_.surface->set(x + dx, y + dy, value);
}

void PenStroke::line(POINT a, POINT b) {
  int x = a.x + dc_.origin.x, y = a.y + dc_.origin.y;
  int endX = b.x + dc_.origin.x, endY = b.y + dc_.origin.y;
  int dx = std::abs(endX - x), dy = -std::abs(endY - y);
  int stepX = x < endX ? 1 : -1, stepY = y < endY ? 1 : -1;
  int error = dx + dy;
  while (x != endX || y != endY) {
    plot(x, y);
    int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

// Bit i of the index is the result for P = bit 2 of i, S = bit 1, D = bit 0.
bool ropUsesSource(DWORD rop) {
  uint8_t i = ropIndex(rop);
  return ((i >> 2) & 0x33) != (i & 0x33);
}

bool ropUsesPattern(DWORD rop) {
  uint8_t i = ropIndex(rop);
  return ((i >> 4) & 0x0F) != (i & 0x0F);
}

bool ropUsesDestination(DWORD rop) {
  uint8_t i = ropIndex(rop);
  return ((i >> 1) & 0x55) != (i & 0x55);
}

Pixel applyRop(uint8_t index, Pixel p, Pixel s, Pixel d) {
  switch (index) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return kColorBits;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return ~d & kColorBits;
    default: break;
  }
  Pixel result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(index & (1 << i))) continue;
    Pixel term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    result |= term;
  }
  return result & kColorBits;
}

}  // namespace gdi
