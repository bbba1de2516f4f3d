// Pixel surfaces: the device screen and memory bitmaps, 32-bit RGB, each with its text map.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "gdi/text_map.h"
#include "windef.h"

namespace gdi {

using Pixel = uint32_t;  // 0x00RRGGBB

inline Pixel toPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline COLORREF toColorRef(Pixel p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// Zeroed pixel memory for COUNT pixels, and its return. A large buffer given back is kept for the next one
// of about its size: a 3000-row scratch surface is made, filled and dropped again and again, and memory the
// process has already touched costs one pass to clear where fresh memory costs a page fault per 4 KiB.
Pixel* takePixels(size_t count);
void givePixels(Pixel* pixels, size_t count);

// The pixel buffer's allocator: a new bitmap is black without a pass of its own over fresh memory. Elements are
// left as allocated unless given a value, so a buffer is made at its size and never resized (a surface of another
// size is a new surface).
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    static_assert(std::is_same_v<T, Pixel>, "pixel buffers hold pixels");
    return takePixels(n);
  }
  void deallocate(T* p, size_t n) { givePixels(p, n); }
  template <typename U>
  void construct(U*) {}  // value-initialised: the zeros stand
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};
using PixelBuffer = std::vector<Pixel, ZeroedAllocator<Pixel>>;

struct Surface {
  Surface(int w, int h, Pixel fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {
    if (fill != 0) std::fill(pixels.begin(), pixels.end(), fill);
  }
  int width;
  int height;
  PixelBuffer pixels;
  TextMap texts;
  int bitsPerPixel = 32;  // 1 for the stock monochrome bitmap of a new memory DC

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel get(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void set(int x, int y, Pixel p) { pixels[static_cast<size_t>(y) * width + x] = p; }
};

}  // namespace gdi
