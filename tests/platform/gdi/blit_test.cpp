// Pixels of BitBlt, StretchBlt, TransparentImage and DrawIconEx, with formats, clipping and overlaps.
#include "gdi_fixture.h"
#include "support/last_error.h"

using testing_support::setLastErrorSentinel;

namespace {

using namespace gdi_testing;
using Picture = std::vector<std::string>;

class GdiBlit : public GdiTest {
 protected:
  // A 3x2 source: red, green, blue / blue, red, green.
  MemoryCanvas stripes() {
    MemoryCanvas c = canvas(3, 2);
    const COLORREF colours[2][3] = {{kRed, kGreen, kBlue}, {kBlue, kRed, kGreen}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixel(c.dc, x, y, colours[y][x]);
    return c;
  }
};

TEST_F(GdiBlit, BitBltCopiesClippedToBothSurfaces) {
  MemoryCanvas source = stripes();
  MemoryCanvas dest = canvas(4, 3);
  EXPECT_TRUE(BitBlt(dest.dc, 1, 1, 3, 2, source.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(picture(dest.dc, 4, 3, kRed), (Picture{"....", ".#..", "..#."}));
  EXPECT_EQ(picture(dest.dc, 4, 3, kBlue), (Picture{"....", "...#", ".#.."}));

  // Source pixels outside the source bitmap leave the destination as it was.
  MemoryCanvas shifted = canvas(4, 2);
  BitBlt(shifted.dc, 0, 0, 4, 2, source.dc, 1, 0, SRCCOPY);
  EXPECT_EQ(picture(shifted.dc, 4, 2, kWhite), (Picture{"..##", "..##"}));
  EXPECT_EQ(GetPixel(shifted.dc, 0, 1), kRed);
}

TEST_F(GdiBlit, RasterOperationsCombineSourceAndDestination) {
  MemoryCanvas source = canvas(1, 1, RGB(0xF0, 0x0F, 0x33));
  MemoryCanvas dest = canvas(1, 1);
  struct Row {
    DWORD rop;
    COLORREF expected;
  } rows[] = {{SRCCOPY, RGB(0xF0, 0x0F, 0x33)},  {SRCAND, RGB(0x80, 0x0C, 0x11)},
              {SRCPAINT, RGB(0xF8, 0x3F, 0x77)}, {SRCINVERT, RGB(0x78, 0x33, 0x66)},
              {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)}, {DSTINVERT, RGB(0x77, 0xC3, 0xAA)},
              {BLACKNESS, kBlack},               {WHITENESS, kWhite},
              {MERGEPAINT, RGB(0x8F, 0xFC, 0xDD)}};
  for (const Row& row : rows) {
    SetPixel(dest.dc, 0, 0, RGB(0x88, 0x3C, 0x55));
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, row.rop));
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), row.expected) << std::hex << row.rop;
  }
  // Operations without a source need no source DC.
  EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(GetPixel(dest.dc, 0, 0), kBlack);
}

TEST_F(GdiBlit, MonochromeConversionsUseTheDCColours) {
  MemoryCanvas colour = canvas(2, 1);
  SetPixel(colour.dc, 0, 0, kGreen);
  HDC monoDC = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(monoDC, 2, 1);
  HGDIOBJ old = SelectObject(monoDC, mono);

  // To monochrome: the source's background colour becomes white, everything else black.
  SetBkColor(colour.dc, kGreen);
  BitBlt(monoDC, 0, 0, 2, 1, colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDC, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(monoDC, 1, 0), kBlack);

  // From monochrome: black takes the destination's text colour, white its background colour.
  SetTextColor(colour.dc, kRed);
  SetBkColor(colour.dc, kBlue);
  BitBlt(colour.dc, 0, 0, 2, 1, monoDC, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour.dc, 0, 0), kBlue);
  EXPECT_EQ(GetPixel(colour.dc, 1, 0), kRed);
  SelectObject(monoDC, old);
  DeleteObject(mono);
  DeleteDC(monoDC);
}

TEST_F(GdiBlit, OverlappingCopyWithinOneBitmapReadsTheOriginal) {
  MemoryCanvas c = canvas(5, 1);
  const COLORREF row[] = {kRed, kGreen, kBlue, kBlack, kWhite};
  for (int x = 0; x < 5; ++x) SetPixel(c.dc, x, 0, row[x]);
  BitBlt(c.dc, 1, 0, 4, 1, c.dc, 0, 0, SRCCOPY);
  const COLORREF expected[] = {kRed, kRed, kGreen, kBlue, kBlack};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(c.dc, x, 0), expected[x]) << x;
}

TEST_F(GdiBlit, OverlappingCopiesMoveRowsUpDownAndSideways) {
  // A 3x4 picture of distinct colours moved onto itself; each case reads the picture as it was.
  const POINT moves[] = {{0, 1}, {0, -1}, {0, 2}, {1, 1}, {-1, -2}, {0, 3}};
  for (const POINT move : moves) {
    MemoryCanvas c = canvas(3, 4);
    auto colourAt = [](int x, int y) { return RGB(x * 40 + 10, y * 40 + 10, 99); };
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x) SetPixel(c.dc, x, y, colourAt(x, y));
    EXPECT_TRUE(BitBlt(c.dc, move.x, move.y, 3, 4, c.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x) {
        const bool copied = x >= move.x && y >= move.y && x - move.x < 3 && y - move.y < 4;
        EXPECT_EQ(GetPixel(c.dc, x, y), copied ? colourAt(x - move.x, y - move.y) : colourAt(x, y))
            << "move (" << move.x << ", " << move.y << ") at (" << x << ", " << y << ")";
      }
  }
}

TEST_F(GdiBlit, StretchBltSamplesTheNearestPixel) {
  MemoryCanvas source = stripes();
  MemoryCanvas dest = canvas(6, 4);
  EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 6, 4, source.dc, 0, 0, 3, 2, SRCCOPY));
  EXPECT_EQ(picture(dest.dc, 6, 4, kRed), (Picture{"##....", "##....", "..##..", "..##.."}));
  EXPECT_EQ(picture(dest.dc, 6, 4, kBlue), (Picture{"....##", "....##", "##....", "##...."}));

  MemoryCanvas shrunk = canvas(1, 1);
  StretchBlt(shrunk.dc, 0, 0, 1, 1, source.dc, 0, 0, 3, 2, SRCCOPY);
  EXPECT_EQ(GetPixel(shrunk.dc, 0, 0), kRed) << "centre of the source: (1, 1)";

  MemoryCanvas mirrored = canvas(3, 1);
  StretchBlt(mirrored.dc, 3, 0, -3, 1, source.dc, 0, 0, 3, 1, SRCCOPY);  // spans [0, 3)
  EXPECT_EQ(GetPixel(mirrored.dc, 0, 0), kBlue) << "opposite signs mirror";
  EXPECT_EQ(GetPixel(mirrored.dc, 2, 0), kRed);
}

TEST_F(GdiBlit, TransparentImageKeepsTheDestinationUnderTheKeyColour) {
  // A 2x2 source with red corners in a column: the red pixels are the key.
  MemoryCanvas source = canvas(2, 2, kRed);
  SetPixel(source.dc, 1, 0, kBlue);
  SetPixel(source.dc, 0, 1, kGreen);
  MemoryCanvas dest = canvas(4, 4, kBlack);

  EXPECT_TRUE(TransparentImage(dest.dc, 0, 0, 2, 2, source.dc, 0, 0, 2, 2, kRed));
  EXPECT_EQ(picture(dest.dc, 2, 2, kBlack), (Picture{"#.", ".#"}));
  EXPECT_EQ(GetPixel(dest.dc, 1, 0), kBlue);
  EXPECT_EQ(GetPixel(dest.dc, 0, 1), kGreen);

  // The source may be the bitmap itself, and the copy stretches.
  SelectObject(source.dc, source.replaced);
  EXPECT_TRUE(TransparentImage(dest.dc, 0, 2, 4, 2, source.bitmap, 0, 0, 2, 1, kRed));
  EXPECT_EQ(picture(dest.dc, 4, 4, kBlue), (Picture{".#..", "....", "..##", "..##"}));
  EXPECT_EQ(picture(dest.dc, 4, 4, kBlack), (Picture{"#.##", ".###", "##..", "##.."}));
  SelectObject(source.dc, source.bitmap);

  // An unstretched copy wider than a few pixels, off the row's start: key pixels inside a group of four
  // and in the last pixels of the row.
  MemoryCanvas row = canvas(7, 1, kRed);
  for (int x : {1, 3, 4, 6}) SetPixel(row.dc, x, 0, x == 4 ? kGreen : kBlue);
  MemoryCanvas wide = canvas(9, 1, kBlack);
  EXPECT_TRUE(TransparentImage(wide.dc, 1, 0, 7, 1, row.dc, 0, 0, 7, 1, kRed));
  EXPECT_EQ(picture(wide.dc, 9, 1, kBlue), (Picture{"..#.#..#."}));
  EXPECT_EQ(picture(wide.dc, 9, 1, kBlack), (Picture{"##.#..#.#"}));
  EXPECT_EQ(GetPixel(wide.dc, 5, 0), kGreen);

  setLastErrorSentinel();
  EXPECT_FALSE(TransparentImage(dest.dc, 0, 0, -1, 2, source.dc, 0, 0, 2, 2, kRed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(GdiBlit, DrawIconExAppliesTheMaskAndStretches) {
  // 2x2 icon: blue top-left, red bottom-right, the other two transparent.
  const gdi::Pixel colours[] = {0x0000FF, 0, 0, 0xFF0000};
  const bool transparent[] = {false, true, true, false};
  HICON icon = gdi::createIconFromPixels(2, 2, colours, transparent);
  ASSERT_NE(icon, nullptr);
  MemoryCanvas dest = canvas(5, 4, kGreen);

  EXPECT_TRUE(DrawIconEx(dest.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(picture(dest.dc, 5, 4, kGreen), (Picture{".####", "#.###", "#####", "#####"}));
  EXPECT_EQ(GetPixel(dest.dc, 0, 0), kBlue);
  EXPECT_EQ(GetPixel(dest.dc, 1, 1), kRed);

  EXPECT_TRUE(DrawIconEx(dest.dc, 1, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(picture(dest.dc, 5, 4, kBlue), (Picture{"###..", ".##..", ".....", "....."}));
  EXPECT_EQ(picture(dest.dc, 5, 4, kRed), (Picture{".....", ".....", "...##", "...##"}));

  // With a brush the clear parts show the brush instead of what was there.
  MemoryCanvas backed = canvas(2, 2, kGreen);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DrawIconEx(backed.dc, 0, 0, icon, 0, 0, 0, white, DI_NORMAL));
  EXPECT_EQ(GetPixel(backed.dc, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(backed.dc, 0, 0), kBlue);

  MemoryCanvas masked = canvas(2, 2, kGreen);
  DrawIconEx(masked.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
  EXPECT_EQ(picture(masked.dc, 2, 2, kBlack), (Picture{"#.", ".#"}));

  auto before = dev->accounting().count(device::Counted::Icon);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_EQ(dev->accounting().count(device::Counted::Icon), before - 1);
  EXPECT_FALSE(DrawIconEx(dest.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST_F(GdiBlit, BlitOntoAWindowDCIsClippedToItsVisibleRegion) {
  MemoryCanvas source = canvas(20, 20, kRed);
  HDC window = gdi::createWindowDC(nullptr, POINT{100, 100}, gdi::Region(RECT{100, 100, 110, 105}));
  BitBlt(window, -5, -5, 20, 20, source.dc, 0, 0, SRCCOPY);
  gdi::Surface& screen = gdi::screen();
  EXPECT_EQ(screen.get(100, 100), 0xFF0000u);
  EXPECT_EQ(screen.get(109, 104), 0xFF0000u);
  EXPECT_EQ(screen.get(110, 104), 0xFFFFFFu);
  EXPECT_EQ(screen.get(99, 100), 0xFFFFFFu);
  EXPECT_EQ(screen.get(100, 105), 0xFFFFFFu);
  gdi::releaseWindowDC(window);
}

// A plain copy (same format, same size, SRCCOPY) copies whole rows; each pixel still comes from where a
// pixel-by-pixel copy takes it: inside the visible region, inside the source, and nowhere else. A visible region
// of one rectangle takes a path of its own.
TEST_F(GdiBlit, PlainCopyOfRowsKeepsToTheRegionAndTheSource) {
  MemoryCanvas source = canvas(12, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) SetPixel(source.dc, x, y, RGB(x * 20, y * 25, 7));
  gdi::Region lShape(RECT{100, 100, 110, 104});
  lShape.unite(RECT{100, 104, 104, 112});  // two rectangles
  for (const gdi::Region& visible : {lShape, gdi::Region(RECT{97, 101, 108, 113})}) {
    gdi::Surface& screen = gdi::screen();
    std::fill(screen.pixels.begin(), screen.pixels.end(), 0xFFFFFFu);
    HDC window = gdi::createWindowDC(nullptr, POINT{98, 99}, visible);
    const int destX = 1, destY = -2, sourceX = 4, sourceY = 3, width = 14, height = 15;
    EXPECT_TRUE(BitBlt(window, destX, destY, width, height, source.dc, sourceX, sourceY, SRCCOPY));
    for (int y = 95; y < 116; ++y)
      for (int x = 95; x < 116; ++x) {
        const int sx = x - 98 - destX + sourceX, sy = y - 99 - destY + sourceY;
        const bool copied = visible.contains(x, y) && x - 98 >= destX && x - 98 < destX + width &&
                            y - 99 >= destY && y - 99 < destY + height && sx >= 0 && sx < 12 && sy >= 0 && sy < 9;
        const uint32_t expected = copied ? gdi::toPixel(RGB(sx * 20, sy * 25, 7)) : 0xFFFFFFu;
        EXPECT_EQ(screen.get(x, y), expected) << visible.rects().size() << " rectangles, at " << x << "," << y;
      }
    gdi::releaseWindowDC(window);
  }
}

// Rows of a few pixels take a shorter path: each width at its edges copies exactly its own pixels.
TEST_F(GdiBlit, PlainCopiesOfShortRowsCopyEachPixelAndNoMore) {
  MemoryCanvas source = canvas(20, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 20; ++x) SetPixel(source.dc, x, y, RGB(x * 12, y * 60, 9));
  for (int width : {3, 4, 5, 7, 8, 9, 15, 16, 17}) {
    MemoryCanvas dest = canvas(22, 4);
    EXPECT_TRUE(BitBlt(dest.dc, 2, 1, width, 2, source.dc, 1, 1, SRCCOPY));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 22; ++x) {
        const bool copied = x >= 2 && x < 2 + width && y >= 1 && y < 3;
        const COLORREF expected = copied ? RGB((x - 1) * 12, y * 60, 9) : kWhite;
        EXPECT_EQ(GetPixel(dest.dc, x, y), expected) << "width " << width << " at " << x << "," << y;
      }
  }
}

}  // namespace
