// A device with helpers for GDI tests: memory DCs holding fresh bitmaps, pixel reads.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "gdi/gdi_state.h"
#include "support/device_fixture.h"
#include "windows.h"

namespace gdi_testing {

// A memory DC with a bitmap of its own selected; released in the right order at the end of the test.
struct MemoryCanvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ replaced = nullptr;
};

class GdiTest : public testing_support::DeviceTest {
 protected:
  void TearDown() override {
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
      SelectObject(it->dc, it->replaced);
      DeleteObject(it->bitmap);
      DeleteDC(it->dc);
    }
    canvases_.clear();
    DeviceTest::TearDown();
  }

  // A 32-bit canvas filled with FILL.
  MemoryCanvas canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
    MemoryCanvas c;
    c.dc = CreateCompatibleDC(nullptr);
    std::vector<gdi::Pixel> pixels(static_cast<size_t>(width) * height, gdi::toPixel(fill));
    c.bitmap = gdi::createBitmapFromPixels(width, height, pixels.data());
    c.replaced = SelectObject(c.dc, c.bitmap);
    canvases_.push_back(c);
    return c;
  }

  // Rows of '#' (COLOR) and '.' (anything else) for a region of a DC: failures show a picture.
  static std::vector<std::string> picture(HDC dc, int width, int height, COLORREF color) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) row += GetPixel(dc, x, y) == color ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

 private:
  std::vector<MemoryCanvas> canvases_;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace gdi_testing
