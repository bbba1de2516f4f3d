// Stock objects, creation, selection, deletion and the accounting of GDI objects and DCs.
#include <algorithm>

#include "gdi_fixture.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using namespace gdi_testing;
using device::Counted;

class GdiObjects : public GdiTest {};

TEST_F(GdiObjects, StockObjectsAreDistinctUncountedAndUndeletable) {
  auto before = dev->accounting().snapshot();
  const int kinds[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH,
                       NULL_BRUSH,  WHITE_PEN,    BLACK_PEN, NULL_PEN,     SYSTEM_FONT};
  std::set<HGDIOBJ> seen;
  for (int kind : kinds) {
    HGDIOBJ object = GetStockObject(kind);
    ASSERT_NE(object, nullptr) << kind;
    EXPECT_EQ(GetStockObject(kind), object) << "same object each time";
    seen.insert(object);
    EXPECT_TRUE(DeleteObject(object));
    EXPECT_EQ(GetStockObject(kind), object) << "still usable after DeleteObject";
  }
  EXPECT_EQ(seen.size(), std::size(kinds));
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(dev->accounting().differences(before), "");

  setLastErrorSentinel();
  EXPECT_EQ(GetStockObject(9), nullptr);  // no stock object has this index
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(GdiObjects, StockBrushColoursFillAsDocumented) {
  MemoryCanvas c = canvas(5, 1);
  const std::pair<int, COLORREF> rows[] = {{WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
                                           {GRAY_BRUSH, RGB(128, 128, 128)},  {DKGRAY_BRUSH, RGB(64, 64, 64)},
                                           {BLACK_BRUSH, RGB(0, 0, 0)}};
  for (int i = 0; i < 5; ++i) {
    RECT r{i, 0, i + 1, 1};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(rows[i].first)));
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GetPixel(c.dc, i, 0), rows[i].second) << i;
}

TEST_F(GdiObjects, SelectObjectReturnsWhatWasSelectedOfThatKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(kRed);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);

  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  HGDIOBJ stockBitmap = SelectObject(dc, bitmap);
  ASSERT_NE(stockBitmap, nullptr);
  EXPECT_EQ(SelectObject(dc, bitmap), bitmap) << "selecting it again changes nothing";
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, stockBitmap), bitmap);

  // Every new memory DC starts with the same one-pixel monochrome bitmap.
  HDC other = CreateCompatibleDC(dc);
  EXPECT_EQ(SelectObject(other, bitmap), stockBitmap);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(stockBitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  SelectObject(other, stockBitmap);

  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiObjects, SelectedObjectIsNotDeletedAndStaysCounted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
  HBRUSH brush = CreateSolidBrush(kGreen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  long bitmaps = dev->accounting().count(Counted::Bitmap);

  setLastErrorSentinel();
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(dev->accounting().count(Counted::Bitmap), bitmaps);
  EXPECT_EQ(SelectObject(dc, oldBrush), brush) << "the refused brush is still there and selected";

  // Deleting the DC first only unselects: the bitmap is then deletable, and must still be deleted.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(dev->accounting().count(Counted::Bitmap), bitmaps);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(dev->accounting().count(Counted::Bitmap), bitmaps - 1);
  (void)oldBitmap;
}

TEST_F(GdiObjects, FontObjectsGoThroughTheGenericSelectionAndDeletion) {
  HDC dc = CreateCompatibleDC(nullptr);
  auto font = std::make_unique<gdi::FontObject>();
  font->logFont.lfHeight = -11;
  font->logFont.lfWeight = FW_SEMIBOLD;
  auto before = dev->accounting().snapshot();
  HGDIOBJ handle = gdi::addObject(std::move(font));
  EXPECT_EQ(dev->accounting().differences(before), "Font +1");

  HGDIOBJ old = SelectObject(dc, handle);
  EXPECT_EQ(old, GetStockObject(SYSTEM_FONT)) << "a DC starts with the system font";
  EXPECT_FALSE(DeleteObject(handle));
  LOGFONTW described{};
  EXPECT_EQ(GetObjectW(handle, sizeof described, &described), static_cast<int>(sizeof described));
  EXPECT_EQ(described.lfHeight, -11);
  EXPECT_EQ(described.lfWeight, FW_SEMIBOLD);
  EXPECT_EQ(SelectObject(dc, old), handle);
  EXPECT_TRUE(DeleteObject(handle));
  EXPECT_EQ(dev->accounting().differences(before), "");
  DeleteDC(dc);
}

TEST_F(GdiObjects, CreateSelectRestoreDeleteCycleReturnsEveryCount) {
  auto before = dev->accounting().snapshot();
  HDC screenDC = gdi::createWindowDC(nullptr, POINT{0, 0}, gdi::Region(RECT{0, 0, 240, 320}));
  HDC dc = CreateCompatibleDC(screenDC);
  HBITMAP bitmap = CreateCompatibleBitmap(screenDC, 240, 28);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(120, 149, 202));
  HBRUSH brush = CreateSolidBrush(RGB(209, 218, 239));
  EXPECT_EQ(dev->accounting().differences(before), "DeviceContext +2, Bitmap +1, Brush +1, Pen +1");

  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, 0, 0, 10, 10);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBitmap);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(gdi::releaseWindowDC(screenDC));
  EXPECT_EQ(dev->accounting().differences(before), "");
}

TEST_F(GdiObjects, CompatibleBitmapTakesTheFormatOfTheDC) {
  HDC screenDC = gdi::createWindowDC(nullptr, POINT{0, 0}, gdi::Region(RECT{0, 0, 240, 320}));
  HDC memory = CreateCompatibleDC(screenDC);
  struct Row {
    HDC dc;
    int width, height;
    LONG expectedWidth, expectedHeight;
    WORD bitsPerPixel;
  } rows[] = {
      {screenDC, 240, 280, 240, 280, 32},
      {memory, 240, 3000, 240, 3000, 1},  // the new memory DC still holds its monochrome stock bitmap
      {screenDC, 0, 5, 1, 1, 1},          // a zero size gives a 1x1 monochrome bitmap
  };
  for (const Row& row : rows) {
    setLastErrorSentinel();
    HBITMAP bitmap = CreateCompatibleBitmap(row.dc, row.width, row.height);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(GetLastError(), kLeftUnchanged);
    EXPECT_EQ(info.bmWidth, row.expectedWidth);
    EXPECT_EQ(info.bmHeight, row.expectedHeight);
    EXPECT_EQ(info.bmBitsPixel, row.bitsPerPixel) << row.width << "x" << row.height;
    EXPECT_EQ(info.bmPlanes, 1);
    DeleteObject(bitmap);
  }

  // A compatible bitmap starts black; in a DC holding a 32-bit bitmap the next one is 32-bit too.
  HBITMAP colour = CreateCompatibleBitmap(screenDC, 4, 4);
  HGDIOBJ old = SelectObject(memory, colour);
  EXPECT_EQ(GetPixel(memory, 3, 3), kBlack);
  HBITMAP next = CreateCompatibleBitmap(memory, 2, 2);
  BITMAP info{};
  GetObjectW(next, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  DeleteObject(next);
  SelectObject(memory, old);
  DeleteObject(colour);
  DeleteDC(memory);
  gdi::releaseWindowDC(screenDC);
}

// Large buffers are used again once given back: a scratch surface painted and dropped leaves none of its paint in
// the next one, whether that is as large or a little smaller.
TEST_F(GdiObjects, LargeBitmapMadeAfterAPaintedOneStartsBlack) {
  HDC screenDC = gdi::createWindowDC(nullptr, POINT{0, 0}, gdi::Region(RECT{0, 0, 240, 320}));
  HDC memory = CreateCompatibleDC(screenDC);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  for (int width : {240, 240, 230, 200}) {
    HBITMAP bitmap = CreateCompatibleBitmap(screenDC, width, 3000);
    ASSERT_NE(bitmap, nullptr);
    const gdi::Surface& surface = *static_cast<gdi::BitmapObject*>(gdi::findObject(bitmap))->surface;
    EXPECT_TRUE(std::all_of(surface.pixels.begin(), surface.pixels.end(), [](gdi::Pixel p) { return p == 0; }))
        << width;
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, width, 3000};
    FillRect(memory, &all, red);
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteObject(red);
  DeleteDC(memory);
  gdi::releaseWindowDC(screenDC);
}

TEST_F(GdiObjects, MonochromeBitmapHoldsOnlyBlackAndWhite) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(dc, 4, 1);
  HGDIOBJ old = SelectObject(dc, mono);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(200, 200, 200)), kWhite);
  EXPECT_EQ(SetPixel(dc, 1, 0, RGB(0, 60, 123)), kBlack);
  EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(dc, 1, 0), kBlack);
  SelectObject(dc, old);
  DeleteObject(mono);
  DeleteDC(dc);
}

TEST_F(GdiObjects, BitmapSelectionLimits) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
  HGDIOBJ old = SelectObject(first, bitmap);

  setLastErrorSentinel();
  EXPECT_EQ(SelectObject(second, bitmap), nullptr) << "a bitmap is in one memory DC at a time";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  HDC window = gdi::createWindowDC(nullptr, POINT{0, 0}, gdi::Region(RECT{0, 0, 240, 320}));
  HBITMAP other = CreateCompatibleBitmap(window, 2, 2);
  setLastErrorSentinel();
  EXPECT_EQ(SelectObject(window, other), nullptr) << "a window DC draws on the screen only";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  setLastErrorSentinel();
  EXPECT_FALSE(DeleteDC(window)) << "window DCs are released, not deleted";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(gdi::releaseWindowDC(window));
  EXPECT_FALSE(gdi::releaseWindowDC(window));
  EXPECT_FALSE(gdi::releaseWindowDC(first)) << "a memory DC is not a window DC";

  SelectObject(first, old);
  EXPECT_NE(SelectObject(second, bitmap), nullptr) << "free again once the first DC let it go";
  DeleteDC(second);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteObject(other);
  DeleteDC(first);
}

TEST_F(GdiObjects, InvalidHandlesAndArguments) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(kRed);
  DeleteObject(brush);  // now a stale handle
  HDC stale = CreateCompatibleDC(nullptr);
  DeleteDC(stale);
  HGDIOBJ bogus = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x1234));
  RECT r{0, 0, 1, 1};
  POINT points[2] = {{0, 0}, {1, 1}};

  struct Row {
    const char* call;
    std::function<bool()> failed;
    DWORD error;
  } rows[] = {
      {"SelectObject stale object", [&] { return SelectObject(dc, brush) == nullptr; }, ERROR_INVALID_HANDLE},
      {"SelectObject stale DC", [&] { return SelectObject(stale, GetStockObject(BLACK_PEN)) == nullptr; },
       ERROR_INVALID_HANDLE},
      {"SelectObject null", [&] { return SelectObject(dc, nullptr) == nullptr; }, ERROR_INVALID_HANDLE},
      {"DeleteObject stale", [&] { return !DeleteObject(brush); }, ERROR_INVALID_HANDLE},
      {"DeleteObject bogus", [&] { return !DeleteObject(bogus); }, ERROR_INVALID_HANDLE},
      {"DeleteDC stale", [&] { return !DeleteDC(stale); }, ERROR_INVALID_HANDLE},
      {"CreateCompatibleDC stale", [&] { return CreateCompatibleDC(stale) == nullptr; }, ERROR_INVALID_HANDLE},
      {"CreateCompatibleBitmap stale", [&] { return CreateCompatibleBitmap(stale, 2, 2) == nullptr; },
       ERROR_INVALID_HANDLE},
      {"CreateCompatibleBitmap negative", [&] { return CreateCompatibleBitmap(dc, -1, 2) == nullptr; },
       ERROR_INVALID_PARAMETER},
      {"CreateBitmap 7 bits", [&] { return CreateBitmap(2, 2, 1, 7, nullptr) == nullptr; }, ERROR_INVALID_PARAMETER},
      {"CreatePen unknown style", [&] { return CreatePen(42, 1, 0) == nullptr; }, ERROR_INVALID_PARAMETER},
      {"FillRect stale brush", [&] { return FillRect(dc, &r, brush) == 0; }, ERROR_INVALID_HANDLE},
      {"FillRect pen as brush", [&] { return FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_PEN)) == 0; },
       ERROR_INVALID_HANDLE},
      {"FillRect no rect", [&] { return FillRect(dc, nullptr, (HBRUSH)GetStockObject(BLACK_BRUSH)) == 0; },
       ERROR_INVALID_PARAMETER},
      {"Polyline one point", [&] { return !Polyline(dc, points, 1); }, ERROR_INVALID_PARAMETER},
      {"Polyline stale DC", [&] { return !Polyline(stale, points, 2); }, ERROR_INVALID_HANDLE},
      {"BitBlt stale source", [&] { return !BitBlt(dc, 0, 0, 1, 1, stale, 0, 0, SRCCOPY); }, ERROR_INVALID_HANDLE},
      {"PatBlt with a source ROP", [&] { return !PatBlt(dc, 0, 0, 1, 1, SRCCOPY); }, ERROR_INVALID_PARAMETER},
      {"TransparentImage brush source",
       [&] { return !TransparentImage(dc, 0, 0, 1, 1, GetStockObject(BLACK_BRUSH), 0, 0, 1, 1, 0); },
       ERROR_INVALID_HANDLE},
      {"DrawIconEx bogus icon", [&] { return !DrawIconEx(dc, 0, 0, (HICON)bogus, 0, 0, 0, nullptr, DI_NORMAL); },
       ERROR_INVALID_HANDLE},
      {"DestroyIcon bogus", [&] { return !DestroyIcon((HICON)bogus); }, ERROR_INVALID_HANDLE},
      {"SetBkMode unknown", [&] { return SetBkMode(dc, 7) == 0; }, ERROR_INVALID_PARAMETER},
      {"SetTextColor stale", [&] { return SetTextColor(stale, 0) == CLR_INVALID; }, ERROR_INVALID_HANDLE},
      {"GetDeviceCaps stale", [&] { return GetDeviceCaps(stale, LOGPIXELSY) == 0; }, ERROR_INVALID_HANDLE},
      {"GetObjectW small buffer",
       [&] {
         BITMAP info;
         return GetObjectW(GetStockObject(WHITE_BRUSH), sizeof info, &info) == 0;
       },
       ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    setLastErrorSentinel();
    EXPECT_TRUE(row.failed()) << row.call;
    EXPECT_EQ(GetLastError(), row.error) << row.call;
  }
  DeleteDC(dc);
}

TEST_F(GdiObjects, DeviceStateSettersReturnThePreviousValue) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(SetTextColor(dc, kRed), kBlack);
  EXPECT_EQ(GetTextColor(dc), kRed);
  EXPECT_EQ(SetBkColor(dc, kBlue), kWhite);
  EXPECT_EQ(GetBkColor(dc), kBlue);

  const std::pair<int, int> caps[] = {{LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {HORZRES, 240}, {VERTRES, 320},
                                      {BITSPIXEL, 32},  {PLANES, 1},      {HORZSIZE, 63}, {VERTSIZE, 84}};
  for (auto [index, value] : caps) EXPECT_EQ(GetDeviceCaps(dc, index), value) << index;
  DeleteDC(dc);
}

TEST_F(GdiObjects, CreateBitmapReadsWordAlignedRows) {
  // 3x2 at 1 bit: each row is padded to 16 bits.
  const BYTE monoBits[] = {0xA0, 0x00, 0x40, 0x00};
  HBITMAP mono = CreateBitmap(3, 2, 1, 1, monoBits);
  const BYTE colourBits[] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00};  // red, blue (BGRX)
  HBITMAP colour = CreateBitmap(2, 1, 1, 32, colourBits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mono);
  EXPECT_EQ(picture(dc, 3, 2, kWhite), (std::vector<std::string>{"#.#", ".#."}));
  SelectObject(dc, colour);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 1, 0), kBlue);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(mono);
  DeleteObject(colour);
}

TEST_F(GdiObjects, ObjectsLeftAtDeviceCloseAreFreed) {
  // No API call afterwards: the device closes with a DC, a bitmap and an icon still alive.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, CreateCompatibleBitmap(dc, 2, 2));
  gdi::Pixel p = 0;
  EXPECT_NE(gdi::createIconFromPixels(1, 1, &p, nullptr), nullptr);
}

}  // namespace
