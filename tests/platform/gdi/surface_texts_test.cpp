// The texts a surface remembers: removed by opaque painting over them, carried by blits.
#include "gdi_fixture.h"

namespace {

using namespace gdi_testing;

class SurfaceTexts : public GdiTest {
 protected:
  static std::vector<std::wstring> textsOf(const gdi::Surface& surface) {
    std::vector<std::wstring> texts;
    for (const gdi::TextItem& item : surface.texts.items()) texts.push_back(item.text);
    return texts;
  }
  static gdi::Surface& surfaceOf(HDC dc) { return *gdi::findDC(dc)->surface; }
  static bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

TEST_F(SurfaceTexts, OpaquePaintRemovesTextsItMostlyCovers) {
  MemoryCanvas c = canvas(240, 60);
  gdi::TextMap& texts = surfaceOf(c.dc).texts;
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  struct Row {
    const char* paint;
    RECT area;
    bool removed;
  } rows[] = {
      {"a 10x10 icon beside the text", {35, 12, 45, 22}, false},
      {"an icon over its left end", {18, 10, 30, 24}, false},
      {"the band repainted", {0, 10, 240, 24}, true},
      {"its left half and more", {0, 0, 71, 60}, true},
      {"a band just above", {0, 0, 240, 10}, false},
  };
  for (const Row& row : rows) {
    texts.clear();
    texts.add(L"Meeting", RECT{20, 10, 120, 24});
    FillRect(c.dc, &row.area, brush);
    EXPECT_EQ(texts.items().empty(), row.removed) << row.paint;
  }

  // Paint adds up: a band repainted in pieces (around a child window) removes the text, two icons over its
  // ends do not, and a text drawn again shows whole again.
  struct Pieces {
    const char* paint;
    std::vector<RECT> areas;
    bool removed;
  } pieces[] = {
      {"the band left and right of a child", {{0, 10, 60, 24}, {90, 10, 240, 24}}, true},
      {"an icon over each end", {{18, 10, 40, 24}, {100, 10, 122, 24}}, false},
      {"the same icon twice", {{18, 10, 60, 24}, {18, 10, 60, 24}}, false},
  };
  for (const Pieces& row : pieces) {
    texts.clear();
    texts.add(L"Meeting", RECT{20, 10, 120, 24});
    for (const RECT& area : row.areas) FillRect(c.dc, &area, brush);
    EXPECT_EQ(texts.items().empty(), row.removed) << row.paint;
  }
  texts.clear();
  texts.add(L"Meeting", RECT{20, 10, 120, 24});
  RECT leftPart{0, 10, 60, 24}, rightPart{90, 10, 240, 24};
  FillRect(c.dc, &leftPart, brush);
  texts.add(L"Meeting", RECT{20, 10, 120, 24});
  FillRect(c.dc, &rightPart, brush);
  EXPECT_EQ(textsOf(surfaceOf(c.dc)), std::vector<std::wstring>{L"Meeting"});

  // A NULL brush, a transparent copy and a line paint nothing opaque.
  texts.clear();
  texts.add(L"Meeting", RECT{20, 10, 120, 24});
  RECT all{0, 0, 240, 60};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  MemoryCanvas key = canvas(240, 60, kRed);
  TransparentImage(c.dc, 0, 0, 240, 60, key.dc, 0, 0, 240, 60, kRed);
  POINT line[] = {{0, 15}, {240, 15}};
  Polyline(c.dc, line, 2);
  EXPECT_EQ(textsOf(surfaceOf(c.dc)), std::vector<std::wstring>{L"Meeting"});
}

TEST_F(SurfaceTexts, BitBltCarriesTheTextsOfTheSourceRectangle) {
  MemoryCanvas view = canvas(240, 300);
  gdi::TextMap& viewTexts = surfaceOf(view.dc).texts;
  viewTexts.add(L"Today", RECT{2, 0, 60, 14});
  viewTexts.add(L"10:00 Meeting", RECT{2, 20, 150, 34});
  viewTexts.add(L"Half out", RECT{2, 94, 80, 108});   // 6 of 14 rows inside the copied slice
  viewTexts.add(L"Mostly in", RECT{2, 90, 80, 104});  // 10 of 14 rows inside
  MemoryCanvas back = canvas(240, 100);
  surfaceOf(back.dc).texts.add(L"Old", RECT{0, 50, 100, 64});

  // The visible slice from y 16 down, placed at the top: texts move up by 16 and are cut to the slice.
  BitBlt(back.dc, 0, 0, 240, 84, view.dc, 0, 16, SRCCOPY);
  const auto& items = surfaceOf(back.dc).texts.items();
  ASSERT_EQ(textsOf(surfaceOf(back.dc)), (std::vector<std::wstring>{L"10:00 Meeting", L"Mostly in"}))
      << "the old text was painted over; the cut ones stay out";
  EXPECT_TRUE(sameRect(items[0].rect, RECT{2, 4, 150, 18}));
  EXPECT_TRUE(sameRect(items[1].rect, RECT{2, 74, 80, 84}));
  EXPECT_EQ(viewTexts.items().size(), 4u) << "the source keeps its texts";

  // Copying onto the screen through a window DC lands in the screen's map, in screen coordinates.
  HDC window = gdi::createWindowDC(nullptr, POINT{0, 40}, gdi::Region(RECT{0, 40, 240, 320}));
  BitBlt(window, 0, 0, 240, 84, back.dc, 0, 0, SRCCOPY);
  ASSERT_EQ(gdi::screen().texts.items().size(), 2u);
  EXPECT_TRUE(sameRect(gdi::screen().texts.items()[0].rect, RECT{2, 44, 150, 58}));

  // Painting the same texts again at the same place does not list them twice.
  BitBlt(window, 0, 0, 240, 84, back.dc, 0, 0, SRCCOPY);
  TransparentImage(window, 0, 0, 240, 84, back.dc, 0, 0, 240, 84, RGB(27, 157, 0));
  EXPECT_EQ(gdi::screen().texts.items().size(), 2u);
  gdi::releaseWindowDC(window);
}

// A busy sign's repaint copies a corner of a header whose text lies elsewhere: nothing is carried, and what the
// corner paints over on the screen goes; a text of the source inside the corner still comes along.
TEST_F(SurfaceTexts, ACopyOfACornerCarriesOnlyTheTextsInsideIt) {
  MemoryCanvas header = canvas(230, 16);
  surfaceOf(header.dc).texts.add(L"Searching...", RECT{80, 2, 150, 14});
  for (bool textInCorner : {false, true}) {
    if (textInCorner) surfaceOf(header.dc).texts.add(L"7", RECT{212, 3, 220, 13});
    gdi::screen().texts.clear();
    gdi::screen().texts.add(L"Under", RECT{213, 5, 222, 15});
    gdi::screen().texts.add(L"Beside", RECT{0, 20, 60, 34});
    HDC window = gdi::createWindowDC(nullptr, POINT{1, 1}, gdi::Region(RECT{211, 3, 224, 17}));
    BitBlt(window, 0, 0, 230, 16, header.dc, 0, 0, SRCCOPY);
    gdi::releaseWindowDC(window);
    const std::vector<std::wstring> expected =
        textInCorner ? std::vector<std::wstring>{L"Beside", L"7"} : std::vector<std::wstring>{L"Beside"};
    EXPECT_EQ(textsOf(gdi::screen()), expected) << (textInCorner ? "with" : "without") << " a text in the corner";
  }
}

// A line uncovered piece by piece: the screen repainted around a popup, then under it; neither copy shows half
// of the line, together they do.
TEST_F(SurfaceTexts, CopiesThatUncoverATextPieceByPieceShowItAgain) {
  MemoryCanvas back = canvas(240, 40);
  surfaceOf(back.dc).texts.add(L"Standup", RECT{90, 10, 130, 24});
  gdi::screen().texts.clear();
  auto copyThrough = [&](const RECT& visible) {
    HDC window = gdi::createWindowDC(nullptr, POINT{0, 0}, gdi::Region(visible));
    BitBlt(window, 0, 0, 240, 40, back.dc, 0, 0, SRCCOPY);
    gdi::releaseWindowDC(window);
  };
  copyThrough(RECT{0, 0, 103, 40});
  EXPECT_TRUE(textsOf(gdi::screen()).empty()) << "a third of it shows";
  copyThrough(RECT{103, 0, 117, 40});
  ASSERT_EQ(textsOf(gdi::screen()), std::vector<std::wstring>{L"Standup"});
  EXPECT_TRUE(sameRect(gdi::screen().texts.items()[0].rect, RECT{90, 10, 130, 24}));

  // Painted over wholly, it is gone for good: a later copy of a sliver does not bring it back.
  RECT all{0, 0, 240, 40};
  HDC screen = gdi::createWindowDC(nullptr, POINT{0, 0}, gdi::Region(all));
  FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  gdi::releaseWindowDC(screen);
  copyThrough(RECT{117, 0, 240, 40});
  EXPECT_TRUE(textsOf(gdi::screen()).empty());
}

TEST_F(SurfaceTexts, StretchAndTransparentCopiesScaleAndKeep) {
  MemoryCanvas source = canvas(40, 20);
  surfaceOf(source.dc).texts.add(L"Tab", RECT{10, 4, 30, 16});
  MemoryCanvas dest = canvas(100, 50);
  surfaceOf(dest.dc).texts.add(L"Under", RECT{0, 0, 100, 50});

  TransparentImage(dest.dc, 0, 0, 80, 40, source.dc, 0, 0, 40, 20, kRed);
  EXPECT_EQ(textsOf(surfaceOf(dest.dc)), (std::vector<std::wstring>{L"Under", L"Tab"}))
      << "a transparent copy removes nothing";
  EXPECT_TRUE(sameRect(surfaceOf(dest.dc).texts.items()[1].rect, RECT{20, 8, 60, 32}));

  StretchBlt(dest.dc, 0, 0, 100, 50, source.dc, 0, 0, 40, 20, SRCCOPY);
  ASSERT_EQ(textsOf(surfaceOf(dest.dc)), std::vector<std::wstring>{L"Tab"});
  EXPECT_TRUE(sameRect(surfaceOf(dest.dc).texts.items()[0].rect, RECT{25, 10, 75, 40}));
}

}  // namespace

namespace {

// A view's worth of lines: fills over bands of them, lines drawn again and tall lines across several bands keep
// the map as a single list in drawing order would.
TEST_F(SurfaceTexts, ManyLinesFollowFillsAndRedrawsInDrawingOrder) {
  MemoryCanvas c = canvas(240, 2000);
  gdi::TextMap& texts = surfaceOf(c.dc).texts;
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  auto line = [](int i) { return L"Line " + std::to_wstring(i); };
  auto rowOf = [](int i) { return RECT{4, i * 15, 200, i * 15 + 14}; };
  for (int i = 0; i < 120; ++i) texts.add(line(i), rowOf(i));
  texts.add(L"Tall", RECT{210, 100, 230, 400});  // beside lines 6 to 26

  RECT band{0, 30 * 15, 240, 110 * 15};  // lines 30 to 109: enough to squeeze the holes out
  FillRect(c.dc, &band, brush);
  texts.add(line(50), rowOf(50));  // drawn again after the fill
  texts.add(line(3), rowOf(3));    // drawn again where it still shows: listed once, in its first place
  RECT overTall{210, 380, 230, 400};
  FillRect(c.dc, &overTall, brush);  // a small part of the tall line

  std::vector<std::wstring> expected;
  for (int i = 0; i < 30; ++i) expected.push_back(line(i));
  for (int i = 110; i < 120; ++i) expected.push_back(line(i));
  expected.push_back(L"Tall");
  expected.push_back(line(50));
  EXPECT_EQ(textsOf(surfaceOf(c.dc)), expected);

  RECT all{0, 0, 240, 2000};
  FillRect(c.dc, &all, brush);
  EXPECT_TRUE(texts.items().empty());
  texts.add(line(7), rowOf(7));
  EXPECT_EQ(textsOf(surfaceOf(c.dc)), std::vector<std::wstring>{line(7)});
}

TEST_F(SurfaceTexts, ASliceOfALongMapCarriesItsTextsInDrawingOrder) {
  MemoryCanvas view = canvas(240, 2000);
  gdi::TextMap& texts = surfaceOf(view.dc).texts;
  auto line = [](int i) { return L"Line " + std::to_wstring(i); };
  for (int i = 119; i >= 0; --i) texts.add(line(i), RECT{4, i * 15, 200, i * 15 + 14});  // drawn bottom up
  texts.add(L"Tall", RECT{210, 100, 230, 160});
  MemoryCanvas slice = canvas(240, 90);
  BitBlt(slice.dc, 0, 0, 240, 90, view.dc, 0, 90, SRCCOPY);  // lines 6 to 11 and the tall one
  EXPECT_EQ(textsOf(surfaceOf(slice.dc)),
            (std::vector<std::wstring>{line(11), line(10), line(9), line(8), line(7), line(6), L"Tall"}));

  // More texts in the copied rows than a copy gathers at once on the stack come in drawing order as well.
  std::vector<std::wstring> crowded;
  for (int i = 0; i < 100; ++i) {
    crowded.push_back(L"Word " + std::to_wstring(i));
    texts.add(crowded.back(), RECT{200 - 2 * i, 1900, 230 - 2 * i, 1914});
  }
  MemoryCanvas band = canvas(240, 16);
  BitBlt(band.dc, 0, 0, 240, 16, view.dc, 0, 1900, SRCCOPY);
  EXPECT_EQ(textsOf(surfaceOf(band.dc)), crowded);
}

// Rows moved within one surface carry their texts as a copy from another surface would: texts painted over by
// the move are gone, those in rows it leaves behind stay, and a text cut by the moved rows' edge keeps what shows.
TEST_F(SurfaceTexts, RowsMovedWithinASurfaceCarryTheirTexts) {
  struct Move {
    int from, rows, to;
    std::vector<std::pair<std::wstring, LONG>> expected;  // text and top, in order of top
  };
  auto line = [](int i) { return L"Line " + std::to_wstring(i); };
  const Move moves[] = {
      // Lines 2 to 9 down by 20: line 2 stays where the move left it, line 10 is mostly painted over.
      {30, 120, 50, {{line(0), 0}, {line(1), 15}, {line(2), 30}, {line(2), 50}, {line(3), 65}, {line(4), 80},
                     {line(5), 95}, {line(6), 110}, {line(7), 125}, {line(8), 140}, {line(9), 155}, {line(11), 165}}},
      // Lines 4 to 11 up by 30, the copy cut at the top through line 3's rows.
      {60, 120, 30, {{line(0), 0}, {line(1), 15}, {line(4), 30}, {line(5), 45}, {line(6), 60}, {line(7), 75},
                     {line(8), 90}, {line(9), 105}, {line(10), 120}, {line(11), 135}, {line(10), 150}, {line(11), 165}}},
  };
  for (const Move& move : moves) {
    MemoryCanvas c = canvas(240, 200);
    gdi::TextMap& texts = surfaceOf(c.dc).texts;
    for (int i = 0; i < 12; ++i) texts.add(line(i), RECT{4, i * 15, 200, i * 15 + 14});
    ASSERT_TRUE(BitBlt(c.dc, 0, move.to, 240, move.rows, c.dc, 0, move.from, SRCCOPY));
    std::vector<std::pair<std::wstring, LONG>> shown;
    for (const gdi::TextItem& item : texts.items()) shown.emplace_back(item.text, item.rect.top);
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(shown, move.expected) << "rows " << move.from << " +" << move.rows << " to " << move.to;
  }
}

// A text moved to rows where none lay before is found there: a copy of those rows carries it, painting over them
// hides it. Moved far (a new entry) or within the rows it is copied with (the same entry moved).
TEST_F(SurfaceTexts, ATextMovedWhereNoneLayIsCopiedAndPaintedOverThere) {
  struct Move {
    LONG textTop;
    int from, rows, to;
    LONG movedTop;
    std::vector<LONG> left;  // tops of the texts that show after the paint
  } moves[] = {{0, 0, 14, 150, 150, {0}}, {30, 0, 100, 20, 50, {}}};
  for (const Move& move : moves) {
    MemoryCanvas c = canvas(240, 200);
    MemoryCanvas other = canvas(240, 200);
    gdi::TextMap& texts = surfaceOf(c.dc).texts;
    texts.add(L"Moved", RECT{4, move.textTop, 100, move.textTop + 14});
    ASSERT_TRUE(BitBlt(c.dc, 0, move.to, 240, move.rows, c.dc, 0, move.from, SRCCOPY));
    ASSERT_TRUE(BitBlt(other.dc, 0, move.movedTop, 240, 14, c.dc, 0, move.movedTop, SRCCOPY));
    EXPECT_EQ(textsOf(surfaceOf(other.dc)), std::vector<std::wstring>{L"Moved"}) << move.textTop;
    RECT band = {0, move.movedTop - 2, 240, move.movedTop + 16};
    FillRect(c.dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    std::vector<LONG> tops;
    for (const gdi::TextItem& item : texts.items()) tops.push_back(item.rect.top);
    EXPECT_EQ(tops, move.left) << move.textTop;
  }
}

}  // namespace
