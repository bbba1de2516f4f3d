// LoadBitmapW, LoadImageW and LoadIconW on the probe's artwork, checked pixel by pixel at known points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/gdi_state.h"
#include "resource_fixture.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using resource_tests::ResourceTest;

constexpr gdi::Pixel kRed = 0xFF0000;

gdi::Pixel rgb(int r, int g, int b) { return static_cast<gdi::Pixel>(r << 16 | g << 8 | b); }

const gdi::Surface* surfaceOf(HBITMAP bitmap) {
  auto* object = dynamic_cast<gdi::BitmapObject*>(gdi::findObject(bitmap));
  return object ? object->surface.get() : nullptr;
}

TEST_F(ResourceTest, BitmapsDecodeToExactPixels) {
  struct Point {
    int x, y;
    gdi::Pixel pixel;
  };
  struct Case {
    LPCWSTR name;
    int width, height;
    std::vector<Point> points;  // every case also has red corners
  };
  // The pictures are those tests/modules/resource_probe/make_artwork.py draws.
  const Case cases[] = {
      {MAKEINTRESOURCEW(IDB_PROBE24), 15, 14, {{1, 0, rgb(17, 0, 0x40)}, {7, 5, rgb(119, 90, 0x40)}, {14, 12, rgb(238, 216, 0x40)}}},
      {MAKEINTRESOURCEW(IDB_PROBE8), 10, 10, {{1, 0, rgb(255, 255, 255)}, {2, 0, rgb(0, 128, 0)}, {3, 0, rgb(0, 0, 200)}, {4, 4, rgb(0, 0, 0)}}},
      {MAKEINTRESOURCEW(IDB_PROBE4), 9, 7, {{1, 0, rgb(32, 223, 16)}, {8, 3, rgb(240, 15, 120)}, {3, 6, rgb(16, 239, 8)}, {2, 1, rgb(80, 175, 40)}}},
      {MAKEINTRESOURCEW(IDB_PROBE1), 13, 5, {{1, 0, rgb(255, 255, 255)}, {2, 0, kRed}, {5, 2, rgb(255, 255, 255)}}},
      {MAKEINTRESOURCEW(IDB_PROBE32), 6, 4, {{1, 0, rgb(40, 0, 200)}, {4, 3, rgb(160, 180, 200)}, {2, 1, rgb(80, 60, 200)}}},
      {L"probelogo", 10, 10, {{1, 0, rgb(255, 255, 255)}}},
  };
  for (const auto& c : cases) {
    setLastErrorSentinel();
    HBITMAP bitmap = LoadBitmapW(probe, c.name);
    ASSERT_NE(bitmap, nullptr) << GetLastError();
    EXPECT_EQ(GetLastError(), kLeftUnchanged);
    const gdi::Surface* surface = surfaceOf(bitmap);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->width, c.width);
    ASSERT_EQ(surface->height, c.height);
    for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
      EXPECT_EQ(surface->get(x, y), kRed) << c.width << "x" << c.height << " corner " << x << "," << y;
    for (const auto& p : c.points)
      EXPECT_EQ(surface->get(p.x, p.y), p.pixel) << c.width << "x" << c.height << " at " << p.x << "," << p.y;
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(leaks(), "");
}

TEST_F(ResourceTest, LoadImageBitmapMatchesLoadBitmap) {
  HANDLE image = LoadImageW(probe, MAKEINTRESOURCEW(IDB_PROBE24), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
  ASSERT_NE(image, nullptr);
  const gdi::Surface* surface = surfaceOf(static_cast<HBITMAP>(image));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->get(7, 5), rgb(119, 90, 0x40));
  DeleteObject(image);
  EXPECT_EQ(leaks(), "");
}

TEST_F(ResourceTest, IconsPickTheBestImageWithItsMask) {
  struct Case {
    const char* how;
    HICON icon;
    int size;
    gdi::Pixel colour;
  };
  const Case cases[] = {
      {"LoadIconW takes the 32x32 image", LoadIconW(probe, MAKEINTRESOURCEW(IDI_PROBE)), 32, rgb(0, 200, 0)},
      {"default size", static_cast<HICON>(LoadImageW(probe, MAKEINTRESOURCEW(IDI_PROBE), IMAGE_ICON, 0, 0, 0)), 32,
       rgb(0, 200, 0)},
      {"small", static_cast<HICON>(LoadImageW(probe, MAKEINTRESOURCEW(IDI_PROBE), IMAGE_ICON, 16, 16, 0)), 16,
       rgb(0, 128, 255)},
      {"nearest to 20x20", static_cast<HICON>(LoadImageW(probe, L"#101", IMAGE_ICON, 20, 20, LR_DEFAULTSIZE)), 16,
       rgb(0, 128, 255)},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.icon, nullptr) << c.how;
    const gdi::IconObject* icon = gdi::state().icons.find(c.icon);
    ASSERT_NE(icon, nullptr) << c.how;
    ASSERT_EQ(icon->width, c.size) << c.how;
    ASSERT_EQ(icon->height, c.size) << c.how;
    EXPECT_EQ(icon->color[static_cast<size_t>(c.size) * (c.size / 2) + 8], c.colour) << c.how;
    auto transparentAt = [&](int x, int y) { return static_cast<bool>(icon->mask[static_cast<size_t>(y) * c.size + x]); };
    if (c.size == 16) {  // transparent where x + y < 4
      EXPECT_TRUE(transparentAt(0, 0));
      EXPECT_TRUE(transparentAt(3, 0));
      EXPECT_FALSE(transparentAt(4, 0));
      EXPECT_FALSE(transparentAt(15, 15));
    } else {  // transparent in the bottom four rows
      EXPECT_FALSE(transparentAt(31, 27));
      EXPECT_TRUE(transparentAt(0, 28));
      EXPECT_TRUE(transparentAt(31, 31));
    }
    EXPECT_TRUE(DestroyIcon(c.icon)) << c.how;
  }
  EXPECT_EQ(leaks(), "");
}

TEST_F(ResourceTest, OddSizedPaletteIconKeepsItsOwnSize) {
  // An 11x11 4-bit image: colour rows padded to 8 bytes, mask rows to 4 bytes.
  HICON handle = static_cast<HICON>(LoadImageW(probe, MAKEINTRESOURCEW(IDI_ODD), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(handle, nullptr);
  const gdi::IconObject* icon = gdi::state().icons.find(handle);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->width, 11);
  ASSERT_EQ(icon->height, 11);
  auto at = [&](int x, int y) { return icon->color[static_cast<size_t>(y) * 11 + x]; };
  EXPECT_EQ(at(0, 0), rgb(0, 0, 0));   // (x * y) % 3 == 0
  EXPECT_EQ(at(1, 1), kRed);           // 1
  EXPECT_EQ(at(2, 1), rgb(0, 0, 255));  // 2
  EXPECT_EQ(at(7, 10), kRed);          // 70 % 3 == 1
  for (int y = 0; y < 11; ++y) {
    EXPECT_TRUE(icon->mask[static_cast<size_t>(y) * 11 + 10]) << y;
    EXPECT_FALSE(icon->mask[static_cast<size_t>(y) * 11 + 9]) << y;
  }
  DestroyIcon(handle);
  EXPECT_EQ(leaks(), "");
}

TEST_F(ResourceTest, LoadIconSharesTheLoadedIcon) {
  HICON first = LoadIconW(probe, MAKEINTRESOURCEW(IDI_PROBE));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadIconW(probe, L"#101"), first);
  EXPECT_EQ(dev->accounting().count(device::Counted::Icon), before[static_cast<size_t>(device::Counted::Icon)] + 1);
  // Once destroyed, the next load makes a new icon.
  DestroyIcon(first);
  HICON second = LoadIconW(probe, MAKEINTRESOURCEW(IDI_PROBE));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(gdi::state().icons.find(second));
  DestroyIcon(second);
  EXPECT_EQ(leaks(), "");
}

TEST_F(ResourceTest, ImageLoadErrors) {
  auto expectRefused = [](const char* what, DWORD error, auto call) {
    setLastErrorSentinel();
    EXPECT_EQ(call(), nullptr) << what;
    EXPECT_EQ(GetLastError(), error) << what;
  };
  expectRefused("missing bitmap", ERROR_RESOURCE_NAME_NOT_FOUND, [&] { return LoadBitmapW(probe, MAKEINTRESOURCEW(999)); });
  expectRefused("an icon is not a bitmap", ERROR_RESOURCE_NAME_NOT_FOUND,
                [&] { return LoadBitmapW(probe, MAKEINTRESOURCEW(IDI_PROBE)); });
  expectRefused("no predefined bitmaps", ERROR_RESOURCE_NAME_NOT_FOUND,
                [&] { return LoadBitmapW(nullptr, MAKEINTRESOURCEW(32754)); });
  expectRefused("no predefined icons", ERROR_RESOURCE_NAME_NOT_FOUND,
                [&] { return LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); });
  expectRefused("missing icon", ERROR_RESOURCE_NAME_NOT_FOUND, [&] { return LoadIconW(probe, MAKEINTRESOURCEW(IDB_PROBE24)); });
  expectRefused("from a file", ERROR_INVALID_PARAMETER,
                [&] { return LoadImageW(probe, L"\\Windows\\probe.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE); });
  expectRefused("bitmap with a size", ERROR_INVALID_PARAMETER,
                [&] { return LoadImageW(probe, MAKEINTRESOURCEW(IDB_PROBE24), IMAGE_BITMAP, 16, 16, 0); });
  expectRefused("unknown image type", ERROR_INVALID_PARAMETER,
                [&] { return LoadImageW(probe, MAKEINTRESOURCEW(IDI_PROBE), 2, 0, 0, 0); });
  EXPECT_EQ(leaks(), "");
}

}  // namespace
