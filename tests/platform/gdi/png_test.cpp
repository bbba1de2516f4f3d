// The screen written as a PNG file reads back with the same size and pixels.
#include <png.h>

#include <cstdio>

#include "gdi_fixture.h"

namespace {

using namespace gdi_testing;

class ScreenPng : public GdiTest {};

TEST_F(ScreenPng, WrittenFileReadsBackPixelForPixel) {
  HDC window = gdi::createWindowDC(nullptr, POINT{0, 0}, gdi::Region(RECT{0, 0, 240, 320}));
  HBRUSH brush = CreateSolidBrush(RGB(27, 157, 0));
  RECT band{0, 24, 240, 50};
  FillRect(window, &band, brush);
  SetPixel(window, 239, 319, RGB(1, 2, 3));
  gdi::releaseWindowDC(window);
  DeleteObject(brush);

  std::filesystem::path file = deviceDir / "screen.png";
  std::string error;
  ASSERT_TRUE(gdi::writePng(gdi::screen(), file, &error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
  EXPECT_EQ(image.width, 240u);
  EXPECT_EQ(image.height, 320u);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  auto at = [&](int x, int y) {
    const png_byte* p = &rgb[(static_cast<size_t>(y) * 240 + x) * 3];
    return RGB(p[0], p[1], p[2]);
  };
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(100, 30), RGB(27, 157, 0));
  EXPECT_EQ(at(239, 319), RGB(1, 2, 3));
}

TEST_F(ScreenPng, UnwritablePathGivesTheReason) {
  std::string error;
  EXPECT_FALSE(gdi::writePng(gdi::screen(), deviceDir / "missing" / "screen.png", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
