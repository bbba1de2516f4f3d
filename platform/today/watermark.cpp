// The background picture: a pale blue sky fading to white, crossed by faint diagonal bands.
#include "today/watermark.h"

#include <algorithm>
#include <vector>

#include "gdi/gdi_state.h"
#include "kernel/device.h"
#include "today/today_screen.h"

namespace today {
namespace {

constexpr int kBandWidth = 12;  // pixels of each diagonal band

// Selects a bitmap into a memory DC for one copy and puts the DC's own bitmap back afterwards.
class MemoryBitmap {
 public:
  MemoryBitmap(HDC compatible, HBITMAP bitmap) : bitmap_(bitmap) {
    if (bitmap_) dc_ = CreateCompatibleDC(compatible);
    if (dc_) previous_ = SelectObject(dc_, bitmap_);
  }
  ~MemoryBitmap() {
    if (dc_) {
      SelectObject(dc_, previous_);
      DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
  }
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;
  HDC dc() const { return dc_; }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// The fade runs over the screen's height, at least 2 rows.
int fadeHeight() { return std::max(2, device::current().settings().screenHeight); }

uint32_t pixelAt(int x, int y, int height) {
  int t = std::clamp(y, 0, height - 1) * 255 / (height - 1);
  int red = 190 + 65 * t / 255;
  int green = 214 + 41 * t / 255;
  int blue = 255;
  // Floor division keeps the bands regular left of and above the screen too.
  int band = (x + y) >= 0 ? (x + y) / kBandWidth : ((x + y) - kBandWidth + 1) / kBandWidth;
  if (band % 2 == 0) {
    red -= 8;
    green -= 6;
    blue -= 2;
  }
  return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
}

}  // namespace

uint32_t watermarkPixel(int x, int y) { return pixelAt(x, y, fadeHeight()); }

bool paintWatermark(HDC dc, const RECT& rect, POINT offset) {
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return true;
  const int fade = fadeHeight();
  std::vector<gdi::Pixel> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = pixelAt(rect.left + offset.x + x, rect.top + offset.y + y, fade);
  MemoryBitmap picture(dc, gdi::createBitmapFromPixels(width, height, pixels.data()));
  if (!picture.dc()) return false;
  return BitBlt(dc, rect.left, rect.top, width, height, picture.dc(), 0, 0, SRCCOPY) != FALSE;
}

}  // namespace today
