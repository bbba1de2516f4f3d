// The background picture: a pale blue sky fading to white, crossed by faint diagonal bands.
#include "today/watermark.h"

#include <algorithm>

#include "gdi/gdi_state.h"
#include "kernel/device.h"
#include "today/today_screen.h"
#include "unique_handle.h"

namespace today {
namespace {

constexpr int kBandWidth = 12;  // pixels of each diagonal band

// The fade runs over the screen's height, at least 2 rows.
int fadeHeight() { return std::max(2, device::current().settings().screenHeight); }

// The sky's two colours on row Y: outside a band and inside one.
struct RowColours {
  uint32_t plain;
  uint32_t banded;
};

RowColours rowColours(int y, int height) {
  int t = std::clamp(y, 0, height - 1) * 255 / (height - 1);
  int red = 190 + 65 * t / 255;
  int green = 214 + 41 * t / 255;
  int blue = 255;
  auto pack = [](int r, int g, int b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
  };
  return {pack(red, green, blue), pack(red - 8, green - 6, blue - 2)};
}

// Floor division keeps the bands regular left of and above the screen too.
int bandOf(int diagonal) {
  return diagonal >= 0 ? diagonal / kBandWidth : (diagonal - kBandWidth + 1) / kBandWidth;
}

uint32_t pixelAt(int x, int y, int height) {
  RowColours colours = rowColours(y, height);
  return bandOf(x + y) % 2 == 0 ? colours.banded : colours.plain;
}

}  // namespace

uint32_t watermarkPixel(int x, int y) { return pixelAt(x, y, fadeHeight()); }

bool paintWatermark(HDC dc, const RECT& rect, POINT offset) {
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return true;
  const int fade = fadeHeight();
  gdi::Pixel* pixels = nullptr;
  BitmapDC picture;
  // The picture is written straight into its bitmap.
  if (!picture.adopt(dc, gdi::createBitmapForPixels(width, height, &pixels)) || !pixels) return false;
  for (int y = 0; y < height; ++y) {
    const int screenY = rect.top + offset.y + y;
    const RowColours colours = rowColours(screenY, fade);
    // Fill the row band by band instead of dividing at every pixel.
    const int diagonal = rect.left + offset.x + screenY;
    const int band = bandOf(diagonal);
    bool banded = band % 2 == 0;
    gdi::Pixel* row = pixels + static_cast<size_t>(y) * width;
    for (int x = 0, run = kBandWidth - (diagonal - band * kBandWidth); x < width; run = kBandWidth) {
      const int end = std::min(width, x + run);
      std::fill(row + x, row + end, banded ? colours.banded : colours.plain);
      x = end;
      banded = !banded;
    }
  }
  return BitBlt(dc, rect.left, rect.top, width, height, picture.dc(), 0, 0, SRCCOPY) != FALSE;
}

}  // namespace today
