// Pixel surfaces: the device screen and memory bitmaps, 32-bit RGB, each with its text map.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "gdi/text_map.h"
#include "windef.h"

namespace gdi {

using Pixel = uint32_t;  // 0x00RRGGBB

inline Pixel toPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline COLORREF toColorRef(Pixel p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

struct Surface {
  Surface(int w, int h, Pixel fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  int width;
  int height;
  std::vector<Pixel> pixels;
  TextMap texts;
  int bitsPerPixel = 32;  // 1 for the stock monochrome bitmap of a new memory DC

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel get(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void set(int x, int y, Pixel p) { pixels[static_cast<size_t>(y) * width + x] = p; }
};

}  // namespace gdi
