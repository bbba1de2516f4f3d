// Pixels of FillRect, Rectangle, Polyline, LineTo, SetPixel and PatBlt, with clipping and DC origins.
#include "gdi_fixture.h"

namespace {

using namespace gdi_testing;
using Picture = std::vector<std::string>;

class GdiDrawing : public GdiTest {};

TEST_F(GdiDrawing, FillRectPaintsRightAndBottomExclusive) {
  MemoryCanvas c = canvas(5, 4);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{1, 1, 4, 3};
  EXPECT_NE(FillRect(c.dc, &r, red), 0);
  EXPECT_EQ(picture(c.dc, 5, 4, kRed), (Picture{".....", ".###.", ".###.", "....."}));

  RECT everything{-10, -10, 50, 50};
  EXPECT_NE(FillRect(c.dc, &everything, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
  EXPECT_EQ(picture(c.dc, 5, 4, kRed), (Picture{".....", ".###.", ".###.", "....."})) << "a NULL brush paints nothing";
  RECT inverted{4, 3, 1, 1};
  FillRect(c.dc, &inverted, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(picture(c.dc, 5, 4, kBlack), (Picture{".....", ".....", ".....", "....."}));

  // Rows are written several pixels at a time: each width, up to the whole row, ends where it should.
  for (int width = 1; width <= 11; ++width) {
    MemoryCanvas wide = canvas(11, 3);
    RECT band{11 - width, 1, 11, 3};
    FillRect(wide.dc, &band, red);
    const std::string row = std::string(11 - width, '.') + std::string(width, '#');
    EXPECT_EQ(picture(wide.dc, 11, 3, kRed), (Picture{std::string(11, '.'), row, row})) << "width " << width;
  }
  DeleteObject(red);
}

TEST_F(GdiDrawing, PolylineLeavesOutTheLastPoint) {
  MemoryCanvas c = canvas(6, 5);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  HGDIOBJ old = SelectObject(c.dc, pen);
  POINT tick[] = {{0, 2}, {2, 4}, {5, 1}};
  EXPECT_TRUE(Polyline(c.dc, tick, 3));
  EXPECT_EQ(picture(c.dc, 6, 5, kBlue), (Picture{"......", "......", "#...#.", ".#.#..", "..#..."}));

  // A closed outline through five points draws every corner.
  MemoryCanvas box = canvas(5, 4);
  SelectObject(box.dc, GetStockObject(BLACK_PEN));
  POINT outline[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
  Polyline(box.dc, outline, 5);
  EXPECT_EQ(picture(box.dc, 5, 4, kBlack), (Picture{"#####", "#...#", "#...#", "#####"}));
  SelectObject(c.dc, old);
  DeleteObject(pen);
}

TEST_F(GdiDrawing, PenStylesAndWidths) {
  MemoryCanvas c = canvas(30, 5);
  HPEN dashed = CreatePen(PS_DASH, 1, kBlack);
  HPEN wide = CreatePen(PS_SOLID, 3, kRed);
  HGDIOBJ old = SelectObject(c.dc, dashed);
  SetBkMode(c.dc, TRANSPARENT);
  POINT dashLine[] = {{0, 0}, {30, 0}};
  Polyline(c.dc, dashLine, 2);
  EXPECT_EQ(picture(c.dc, 30, 1, kBlack)[0], std::string(18, '#') + std::string(6, '.') + std::string(6, '#'));
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, kGreen);
  POINT opaqueLine[] = {{0, 1}, {30, 1}};
  Polyline(c.dc, opaqueLine, 2);
  EXPECT_EQ(picture(c.dc, 30, 2, kGreen)[1], std::string(18, '.') + std::string(6, '#') + std::string(6, '.'))
      << "an opaque background fills the gaps";

  SelectObject(c.dc, wide);
  POINT wideLine[] = {{2, 3}, {6, 3}};
  Polyline(c.dc, wideLine, 2);
  EXPECT_EQ(picture(c.dc, 8, 5, kRed), (Picture{"........", "........", ".######.", ".######.", ".######."}));

  SelectObject(c.dc, GetStockObject(NULL_PEN));
  POINT hidden[] = {{0, 4}, {30, 4}};
  Polyline(c.dc, hidden, 2);
  EXPECT_EQ(picture(c.dc, 30, 5, kBlack)[4], std::string(30, '.'));
  SelectObject(c.dc, old);
  DeleteObject(dashed);
  DeleteObject(wide);
}

TEST_F(GdiDrawing, RectangleFramesWithThePenAndFillsWithTheBrush) {
  MemoryCanvas c = canvas(6, 5);
  HBRUSH fill = CreateSolidBrush(kGreen);
  HGDIOBJ oldBrush = SelectObject(c.dc, fill);
  EXPECT_TRUE(Rectangle(c.dc, 0, 0, 5, 4));
  EXPECT_EQ(picture(c.dc, 6, 5, kBlack), (Picture{"#####.", "#...#.", "#...#.", "#####.", "......"}));
  EXPECT_EQ(picture(c.dc, 6, 5, kGreen), (Picture{"......", ".###..", ".###..", "......", "......"}));

  // Without a pen the filled area is one pixel smaller each way, as documented.
  MemoryCanvas bare = canvas(6, 5);
  SelectObject(bare.dc, fill);
  SelectObject(bare.dc, GetStockObject(NULL_PEN));
  Rectangle(bare.dc, 0, 0, 5, 4);
  EXPECT_EQ(picture(bare.dc, 6, 5, kGreen), (Picture{"####..", "####..", "####..", "......", "......"}));
  SelectObject(bare.dc, oldBrush);
  SelectObject(c.dc, oldBrush);
  DeleteObject(fill);
}

TEST_F(GdiDrawing, MoveToAndLineToFollowTheCurrentPosition) {
  MemoryCanvas c = canvas(4, 3);
  POINT previous{-1, -1};
  EXPECT_TRUE(MoveToEx(c.dc, 0, 0, &previous));
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  LineTo(c.dc, 3, 0);
  LineTo(c.dc, 3, 3);
  EXPECT_EQ(picture(c.dc, 4, 3, kBlack), (Picture{"####", "...#", "...#"})) << "(3, 3) left out";
  MoveToEx(c.dc, 1, 2, &previous);
  EXPECT_EQ(previous.x, 3);
  EXPECT_EQ(previous.y, 3);
}

TEST_F(GdiDrawing, WindowDCDrawsAtItsOriginInsideItsClip) {
  // A window at (10, 20) whose visible part excludes a window above it at (10, 20)-(15, 25).
  gdi::Region visible(RECT{10, 20, 30, 40});
  visible.subtract(RECT{10, 20, 15, 25});
  HDC dc = gdi::createWindowDC(nullptr, POINT{10, 20}, visible);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 100, 100};
  FillRect(dc, &all, red);
  gdi::Surface& screen = gdi::screen();
  EXPECT_EQ(screen.get(12, 22), 0xFFFFFFu) << "covered by the window above";
  EXPECT_EQ(screen.get(16, 22), 0xFF0000u);
  EXPECT_EQ(screen.get(29, 39), 0xFF0000u);
  EXPECT_EQ(screen.get(30, 39), 0xFFFFFFu) << "outside the window";
  EXPECT_EQ(screen.get(9, 30), 0xFFFFFFu);

  EXPECT_EQ(GetPixel(dc, 6, 2), kRed) << "client coordinates";
  EXPECT_EQ(GetPixel(dc, 2, 2), CLR_INVALID) << "outside the clip";
  EXPECT_EQ(SetPixel(dc, 2, 2, kBlue), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, 7, 7, kBlue), kBlue);
  EXPECT_EQ(screen.get(17, 27), 0x0000FFu);

  POINT line[] = {{-5, 10}, {40, 10}};
  Polyline(dc, line, 2);
  EXPECT_EQ(screen.get(10, 30), 0u);
  EXPECT_EQ(screen.get(29, 30), 0u);
  EXPECT_EQ(screen.get(30, 30), 0xFFFFFFu);
  gdi::releaseWindowDC(dc);
  DeleteObject(red);
}

TEST_F(GdiDrawing, ScreenStartsWhiteAtTheDeviceSize) {
  gdi::Surface& screen = gdi::screen();
  EXPECT_EQ(screen.width, 240);
  EXPECT_EQ(screen.height, 320);
  EXPECT_EQ(screen.get(0, 0), 0xFFFFFFu);
  EXPECT_EQ(screen.get(239, 319), 0xFFFFFFu);
}

TEST_F(GdiDrawing, PatBltCombinesTheBrushWithTheDestination) {
  MemoryCanvas c = canvas(4, 1, RGB(0x12, 0x34, 0x56));
  HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0x00, 0x0F));
  HGDIOBJ old = SelectObject(c.dc, brush);
  struct Row {
    DWORD rop;
    COLORREF expected;
  } rows[] = {{PATCOPY, RGB(0xFF, 0x00, 0x0F)},
              {PATINVERT, RGB(0xED, 0x34, 0x59)},
              {DSTINVERT, RGB(0xED, 0xCB, 0xA9)},
              {BLACKNESS, kBlack},
              {WHITENESS, kWhite}};
  for (const Row& row : rows) {
    SetPixel(c.dc, 1, 0, RGB(0x12, 0x34, 0x56));
    EXPECT_TRUE(PatBlt(c.dc, 1, 0, 1, 1, row.rop));
    EXPECT_EQ(GetPixel(c.dc, 1, 0), row.expected) << std::hex << row.rop;
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0x12, 0x34, 0x56));
  }
  SelectObject(c.dc, old);
  DeleteObject(brush);
}

}  // namespace
