// DrawTextW and ExtTextOutW: measured rectangles against what is drawn, wrapping, alignment, return values,
// clipping, monochrome glyphs, underline and strike-out, opaque backgrounds and the text map.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>

#include "gdi/font_face.h"
#include "gdi_fixture.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using gdi_testing::GdiTest;
using gdi_testing::kBlack;
using gdi_testing::kGreen;
using gdi_testing::kWhite;

// Differs from the canvas white and from the green and black used elsewhere, so ink can be
// recognised by exact colour equality, as inkedInRow and the colour-set comparisons do.
constexpr COLORREF kTextColor = RGB(0, 0, 156);

RECT rectOf(LONG left, LONG top, LONG right, LONG bottom) { return RECT{left, top, right, bottom}; }

// RECT has no operator==, so the four edges are compared here and callers print describe() on
// failure.
bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Fixture for the text tests. textCanvas hands out a DC ready for drawing, the static helpers read
// back its pixels and its text map, and the fixture keeps the fonts and earlier selections so that
// TearDown can undo them.
class DrawTextTest : public GdiTest {
 protected:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 120;

  // The order matters: GDI does not delete a font that is still selected into a DC, so the
  // previous objects go back first. Both steps run before the base TearDown because SelectObject
  // needs DCs that still exist.
  void TearDown() override {
    for (auto& [dc, previous] : selections_) SelectObject(dc, previous);
    for (HFONT font : fonts_) DeleteObject(font);
    GdiTest::TearDown();
  }

  // A white canvas with a Tahoma font of LF_HEIGHT selected, text colour kTextColor, transparent mode.
  HDC textCanvas(LONG lfHeight = 13, LONG weight = 0, bool underline = false, bool strikeOut = false) {
    // Tests that compare two drawings call textCanvas twice and rely on getting a separate white
    // surface each time.
    HDC dc = canvas(kWidth, kHeight, kWhite).dc;
    LOGFONTW lf{};
    // A positive height asks for the cell height and a negative one for the em height. The default
    // of 13 is why the tests expect 13 pixels per line; GlyphsAreMonochrome also passes -11.
    lf.lfHeight = lfHeight;
    lf.lfWeight = weight;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    fonts_.push_back(font);
    // SelectObject returns the object it replaces, so this one step both selects the font and
    // records what TearDown must restore.
    selections_.emplace_back(dc, SelectObject(dc, font));
    SetTextColor(dc, kTextColor);
    SetBkMode(dc, TRANSPARENT);
    return dc;
  }

  // The result of findDC is dereferenced directly, so dc must be a live DC. The tests for bad
  // handles never pass theirs here.
  static gdi::Surface& surfaceOf(HDC dc) { return *gdi::findDC(dc)->surface; }
  // Returns a copy of the items, a snapshot that later drawing does not alter. Call it again after
  // each draw to see new entries.
  static std::vector<gdi::TextItem> textsOf(HDC dc) { return surfaceOf(dc).texts.items(); }

  // Bounding box of the pixels that differ from BACKGROUND; empty when none do.
  static RECT inkBounds(HDC dc, COLORREF background = kWhite) {
    const gdi::Surface& s = surfaceOf(dc);
    // The box starts inside out, so the first differing pixel sets all four edges. Right and
    // bottom are exclusive: a lone pixel at (5,3) gives (5,3)-(6,4).
    RECT box{s.width, s.height, 0, 0};
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.get(x, y) != gdi::toPixel(background)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    // A differing pixel makes right at least 1, so a right edge of 0 means none was found and the
    // inside-out start values must not be returned.
    return box.right ? box : RECT{0, 0, 0, 0};
  }

  // The distinct pixel values of the whole surface. A size of 1 means that a canvas is still
  // blank, and comparing with an exact set also catches unexpected shades.
  static std::set<gdi::Pixel> colorsOf(HDC dc) {
    const gdi::Surface& s = surfaceOf(dc);
    return std::set<gdi::Pixel>(s.pixels.begin(), s.pixels.end());
  }

  // Counts pixels of exactly kTextColor in the half-open range from left to right. Background fill
  // and other colours do not count.
  static int inkedInRow(HDC dc, int y, int left, int right) {
    int count = 0;
    for (int x = left; x < right; ++x) count += GetPixel(dc, x, y) == kTextColor;
    return count;
  }

  static SIZE extentOf(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
  }
  static TEXTMETRICW metricsOf(HDC dc) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return tm;
  }

  // The rectangle is taken by value, so whatever DrawTextW writes to it is lost. Tests that need
  // the measured rectangle call DrawTextW directly.
  static int draw(HDC dc, const wchar_t* text, RECT rect, UINT format) {
    return DrawTextW(dc, text, -1, &rect, format);
  }

 private:
  // Fonts created by textCanvas, owned by the fixture and deleted in TearDown.
  std::vector<HFONT> fonts_;
  // Each DC with the object that was selected before the test font.
  std::vector<std::pair<HDC, HGDIOBJ>> selections_;
};

// One row of the table below. The number of lines also gives the expected height, at 13 pixels a
// line.
struct MeasureCase {
  const char* name;
  const wchar_t* text;
  UINT format;
  int width;                       // of the format rectangle
  std::vector<std::wstring> lines;  // as the text map lists them
};

// DT_CALCRECT gives the rectangle that the same call then draws into: the text map's lines span it exactly
// and every inked pixel lies inside it.
TEST_F(DrawTextTest, CalculatedRectangleHoldsExactlyWhatIsDrawn) {
  // The expected lines show what layout removes: the space at a wrap, the line feed or the CR LF
  // pair, and the prefix mark. "&&" becomes one "&" unless DT_NOPREFIX is given.
  const MeasureCase cases[] = {
      {"single line", L"Hello world", DT_SINGLELINE, 200, {L"Hello world"}},
      {"no format", L"Tasks due today", 0, 200, {L"Tasks due today"}},
      {"wrapped at spaces", L"Buy milk and bread on the way home", DT_WORDBREAK, 80,
       {L"Buy milk and", L"bread on the", L"way home"}},
      {"long word broken", L"Supercalifragilistic", DT_WORDBREAK, 50, {L"Supercalif", L"ragilistic"}},
      {"line feeds", L"First\nSecond line\r\nThird", 0, 200, {L"First", L"Second line", L"Third"}},
      {"double prefix", L"Fish && chips", DT_SINGLELINE, 200, {L"Fish & chips"}},
      {"no prefix", L"Fish && chips", DT_SINGLELINE | DT_NOPREFIX, 200, {L"Fish && chips"}},
      {"prefix", L"&Options", DT_SINGLELINE | DT_INTERNAL, 200, {L"Options"}},
      {"centred lines", L"One\nTwo three", DT_CENTER, 200, {L"One", L"Two three"}},
  };
  for (const MeasureCase& c : cases) {
    SCOPED_TRACE(c.name);
    HDC dc = textCanvas();
    // The rectangle starts with no height, so its bottom must come from the measurement. The
    // wrapped case has three lines, so it returns 39 and the bottom moves from 5 to 44. The offset
    // (10,5) shows that results are relative to the rectangle and not to the canvas corner.
    RECT calc = rectOf(10, 5, 10 + c.width, 5);
    int measured = DrawTextW(dc, c.text, -1, &calc, c.format | DT_CALCRECT);
    EXPECT_EQ(measured, 13 * static_cast<int>(c.lines.size()));
    EXPECT_EQ(calc.bottom - calc.top, measured);
    EXPECT_LE(calc.right - calc.left, c.width);
    EXPECT_TRUE(textsOf(dc).empty()) << "DT_CALCRECT draws nothing";
    // One colour means that the canvas is still entirely white after measuring.
    EXPECT_EQ(colorsOf(dc).size(), 1u);

    RECT drawRect = calc;  // unclipped, so ink outside the measured rectangle would show
    EXPECT_EQ(DrawTextW(dc, c.text, -1, &drawRect, c.format | DT_NOCLIP), measured);
    EXPECT_TRUE(sameRect(drawRect, calc)) << "drawing leaves the rectangle alone";
    std::vector<std::wstring> lines;
    // Starts inside out, so the items alone decide the union. With DT_CENTER the shorter line sits
    // inside the widest one, which fills the measured width, so the union still equals calc.
    RECT span{calc.right, calc.bottom, calc.left, calc.top};
    for (const gdi::TextItem& item : textsOf(dc)) {
      lines.push_back(item.text);
      span.left = std::min(span.left, item.rect.left);
      span.top = std::min(span.top, item.rect.top);
      span.right = std::max(span.right, item.rect.right);
      span.bottom = std::max(span.bottom, item.rect.bottom);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(sameRect(span, calc)) << describe(span) << " vs " << describe(calc);
    // Glyphs need not touch the edges of their cells, so ink is only required to stay within the
    // rectangle, while the mapped cells above must match it exactly.
    RECT ink = inkBounds(dc);
    EXPECT_GE(ink.left, calc.left);
    EXPECT_GE(ink.top, calc.top);
    EXPECT_LE(ink.right, calc.right) << describe(ink) << " vs " << describe(calc);
    EXPECT_LE(ink.bottom, calc.bottom);
    EXPECT_FALSE(gdi::isEmptyRect(ink));
  }
}

// A word-wrapped text exactly as wide as its rectangle is one line, measured and drawn; a pixel less breaks it.
TEST_F(DrawTextTest, AWrappedLineThatJustFitsStaysWhole) {
  const wchar_t kText[] = L"Anna Nyman 96";
  HDC dc = textCanvas();
  // The width is measured with the same font instead of being written as a number, so the two rows
  // sit exactly on either side of the wrapping limit.
  const LONG width = extentOf(dc, kText).cx;
  const struct {
    LONG width;
    std::vector<std::wstring> lines;
  } rows[] = {{width, {L"Anna Nyman 96"}}, {width - 1, {L"Anna Nyman", L"96"}}};
  for (const auto& row : rows) {
    HDC canvasDc = textCanvas();
    RECT calc = rectOf(0, 0, row.width, 0);
    EXPECT_EQ(DrawTextW(canvasDc, kText, -1, &calc, DT_WORDBREAK | DT_CALCRECT), 13 * int(row.lines.size()));
    // The rectangle starts at 0, so its right edge is the width of the widest line. After the
    // break that is "Anna Nyman" without the space that followed it, and not the width passed in.
    EXPECT_EQ(calc.right, row.lines.size() == 1 ? width : extentOf(canvasDc, L"Anna Nyman").cx);
    draw(canvasDc, kText, rectOf(0, 0, row.width, 60), DT_WORDBREAK);
    std::vector<std::wstring> lines;
    for (const gdi::TextItem& item : textsOf(canvasDc)) lines.push_back(item.text);
    EXPECT_EQ(lines, row.lines) << row.width;
  }
}

// An ellipsis belongs to the layout: DT_CALCRECT measures the shortened lines, the text map holds them as drawn,
// each fits the rectangle, and an end ellipsis keeps as many characters as can fit before it.
TEST_F(DrawTextTest, EllipsesShortenWhatIsMeasuredDrawnAndMapped) {
  constexpr int kBox = 100;
  struct Case {
    const char* name;
    UINT format;
    const wchar_t* text;
    const wchar_t* keptStart;  // each line begins with it
    const wchar_t* keptEnd;    // the last line ends with it
    size_t lines;
  } cases[] = {
      {"end", DT_SINGLELINE | DT_END_ELLIPSIS, L"Meeting with the planning committee", L"Meeting", L"...", 1},
      {"end fits", DT_SINGLELINE | DT_END_ELLIPSIS, L"Lunch", L"Lunch", L"Lunch", 1},
      {"path", DT_SINGLELINE | DT_PATH_ELLIPSIS, L"\\Windows\\Start Menu\\Programs\\Demo.lnk", L"\\Win",
       L"...\\Demo.lnk", 1},
      {"word", DT_WORDBREAK | DT_WORD_ELLIPSIS, L"Supercalifragilisticexpialidocious Supercalifragilisticexpialidocious",
       L"Super", L"...", 2},
      {"each line", DT_END_ELLIPSIS, L"First line that is long\nSecond line that is long", L"", L"...", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HDC dc = textCanvas();
    RECT calc = rectOf(0, 0, kBox, 0);
    int measured = DrawTextW(dc, c.text, -1, &calc, c.format | DT_CALCRECT);
    EXPECT_EQ(measured, 13 * static_cast<int>(c.lines));
    draw(dc, c.text, rectOf(0, 0, kBox, 60), c.format);
    ASSERT_EQ(textsOf(dc).size(), c.lines);
    LONG widest = 0;
    for (const gdi::TextItem& item : textsOf(dc)) {
      const SIZE extent = extentOf(dc, item.text);
      EXPECT_LE(extent.cx, kBox) << std::string(item.text.begin(), item.text.end());
      EXPECT_EQ(item.rect.right - item.rect.left, extent.cx) << "the text map holds the shortened line";
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The empty keptStart of the "each line" row matches any text.
      EXPECT_EQ(item.text.rfind(c.keptStart, 0), 0u);
      widest = std::max(widest, extent.cx);
    }
    // The left edge is 0, so the right edge equals the width of the widest shortened line. It is
    // not the 100 pixels offered, nor the width of the full text.
    EXPECT_EQ(calc.right, widest);
    const std::wstring last = textsOf(dc).back().text;
    std::wstring end = c.keptEnd;
    ASSERT_GE(last.size(), end.size());
    EXPECT_EQ(last.substr(last.size() - end.size()), end);
  }

  // One more character before the dots would not fit.
  HDC dc = textCanvas();
  std::wstring text = L"Meeting with the planning committee";
  draw(dc, text.c_str(), rectOf(0, 0, kBox, 20), DT_SINGLELINE | DT_END_ELLIPSIS);
  ASSERT_EQ(textsOf(dc).size(), 1u);
  std::wstring shown = textsOf(dc)[0].text;
  // Three characters are the dots, so the rest must be an unchanged start of the text. If kept is
  // 12, the check below measures the first 13 characters plus dots and expects more than 100
  // pixels.
  size_t kept = shown.size() - 3;
  ASSERT_EQ(shown.substr(0, kept), text.substr(0, kept));
  EXPECT_GT(extentOf(dc, text.substr(0, kept + 1) + L"...").cx, kBox);
}

TEST_F(DrawTextTest, MeasuringMatchesTheTextExtent) {
  // Bold text goes through the same comparison, so measuring and drawing must both use the widths
  // of the selected weight.
  HDC dc = textCanvas(13, FW_BOLD);
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"No search results to display", 28, &extent));
  RECT calc = rectOf(0, 0, 10, 0);  // narrower than the text: a single line still measures all of it
  EXPECT_EQ(DrawTextW(dc, L"No search results to display", -1, &calc, DT_SINGLELINE | DT_CALCRECT), extent.cy);
  EXPECT_EQ(calc.right, extent.cx);
  draw(dc, L"No search results to display", rectOf(0, 0, kWidth, 20), DT_SINGLELINE);
  ASSERT_EQ(textsOf(dc).size(), 1u);
  EXPECT_EQ(textsOf(dc)[0].rect.right - textsOf(dc)[0].rect.left, extent.cx);
}

TEST_F(DrawTextTest, WrappedRectangleShrinksToTheWidestLine) {
  HDC dc = textCanvas();
  SIZE widest{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Second line", 11, &widest));
  // The rectangle is 196 pixels wide, so neither line wraps and only the line feed breaks the
  // text. Its left edge of 4 must stay, which is why the expected right edge is 4 plus the longer
  // line.
  RECT calc = rectOf(4, 0, 200, 0);
  DrawTextW(dc, L"First\nSecond line is long", -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  SIZE lineTwo{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Second line is long", 19, &lineTwo));
  EXPECT_EQ(calc.right, 4 + lineTwo.cx);
  // Trailing spaces of a broken line do not count; the spaces end the line.
  RECT narrow = rectOf(0, 0, widest.cx + 3, 0);
  EXPECT_EQ(DrawTextW(dc, L"Second line    is long", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 26);
  EXPECT_EQ(narrow.right, widest.cx);
}

TEST_F(DrawTextTest, EmptyTextIsOneEmptyLine) {
  HDC dc = textCanvas();
  RECT calc = rectOf(3, 3, 100, 3);
  // Empty text still has the height of one line but no width: the right edge falls back to the
  // left at 3, and the bottom becomes 3 + 13 = 16.
  EXPECT_EQ(DrawTextW(dc, L"", -1, &calc, DT_CALCRECT), 13);
  EXPECT_TRUE(sameRect(calc, rectOf(3, 3, 3, 16)));
  // A count of 0 makes a non-empty string count as empty. The height is returned as before, and no
  // entry reaches the text map.
  EXPECT_EQ(DrawTextW(dc, L"ignored", 0, &calc, 0), 13);
  EXPECT_TRUE(textsOf(dc).empty());
}

TEST_F(DrawTextTest, AlignmentPlacesEachLine) {
  HDC dc = textCanvas();
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Updating...", 11, &size));
  // Expected values for the rectangle (50,10)-(190,50), which is 140 wide and 40 high. The result
  // runs from the rectangle's top to the text's bottom: centred vertically, the offset is (40 -
  // 13) / 2 = 13, so the top is 23 and the result 26. At the bottom, the top is 37 and the result
  // 40.
  struct Case {
    UINT format;
    LONG left, top;
    int result;
  } cases[] = {
      {DT_LEFT, 50, 10, 13},
      {DT_CENTER, 50 + (140 - size.cx) / 2, 10, 13},
      {DT_RIGHT, 190 - size.cx, 10, 13},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 50 + (140 - size.cx) / 2, 10 + (40 - 13) / 2, (40 - 13) / 2 + 13},
      {DT_BOTTOM | DT_SINGLELINE, 50, 50 - 13, 40},
      {DT_VCENTER, 50, 10, 13},  // needs DT_SINGLELINE
      {DT_BOTTOM, 50, 10, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The same canvas serves each row, so the map is emptied first and item 0 belongs to the
    // current call.
    surfaceOf(dc).texts.clear();
    EXPECT_EQ(draw(dc, L"Updating...", rectOf(50, 10, 190, 50), c.format), c.result);
    ASSERT_EQ(textsOf(dc).size(), 1u);
    EXPECT_TRUE(sameRect(textsOf(dc)[0].rect, rectOf(c.left, c.top, c.left + size.cx, c.top + 13)))
        << describe(textsOf(dc)[0].rect);
  }
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
  const wchar_t* text = L"A day title wider than its rectangle";
  HDC clipped = textCanvas();
  // The box is 60 by 6 pixels, less than one 13-pixel line in height, so the clip must cut the
  // text both on the right and below.
  RECT box = rectOf(20, 20, 80, 26);  // narrower and lower than the text
  draw(clipped, text, box, DT_SINGLELINE);
  RECT ink = inkBounds(clipped);
  EXPECT_FALSE(gdi::isEmptyRect(ink));
  EXPECT_GE(ink.left, 20);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.right, 80);
  EXPECT_LE(ink.bottom, 26);
  ASSERT_EQ(textsOf(clipped).size(), 1u);
  // The text starts at the box's corner and overruns its right and bottom edges, so the visible
  // part is exactly the box.
  EXPECT_TRUE(sameRect(textsOf(clipped)[0].rect, box)) << "the text map keeps the visible part";

  // A fresh canvas, so the ink bounds come from the DT_NOCLIP call alone.
  HDC unclipped = textCanvas();
  draw(unclipped, text, box, DT_SINGLELINE | DT_NOCLIP);
  ink = inkBounds(unclipped);
  EXPECT_GT(ink.right, 80);
  EXPECT_GT(ink.bottom, 26);
}

TEST_F(DrawTextTest, LinesRunningOffTheSurfaceAreDrawnWhereTheyShowAndMappedOnlyThere) {
  // Lines from above the surface's top to below its bottom: the ones cut by an edge still show their part.
  HDC dc = textCanvas();
  const int lineHeight = metricsOf(dc).tmHeight;
  // Starts three and a half lines above the surface. With a height of 13 this is -39 - 6 = -45, so
  // Line0 to Line2 end above row 0 and Line3 covers -6 to 7, crossing the top edge.
  const int top = -lineHeight * 3 - lineHeight / 2;
  // The extra three lines carry the text past the bottom edge. With the same numbers, 165 / 13
  // gives 12, so there are 15 lines reaching down to 150 on a 120-pixel surface.
  const int lines = (kHeight - top) / lineHeight + 3;
  std::wstring text;
  for (int i = 0; i < lines; ++i) text += L"Line" + std::to_wstring(i) + L"\n";
  RECT rect = rectOf(0, top, kWidth, top + lines * lineHeight);
  DrawTextW(dc, text.c_str(), -1, &rect, 0);
  RECT ink = inkBounds(dc);
  EXPECT_EQ(ink.top, 0) << "the line cut by the top edge shows its lower part";
  EXPECT_EQ(ink.bottom, kHeight) << "the line cut by the bottom edge shows its upper part";
  std::vector<std::wstring> mapped;
  for (const auto& item : textsOf(dc)) mapped.push_back(item.text);
  ASSERT_FALSE(mapped.empty());
  EXPECT_EQ(mapped.front(), L"Line3");
  // The line that holds the last visible row, 119: (119 + 45) / 13 gives 12. Line12 covers 111 to
  // 124 and is cut by the edge, so Line3 to Line12 make ten mapped entries.
  const int lastShown = (kHeight - 1 - top) / lineHeight;
  EXPECT_EQ(mapped.back(), L"Line" + std::to_wstring(lastShown));
  EXPECT_EQ(mapped.size(), size_t(lastShown - 3 + 1));
}

TEST_F(DrawTextTest, WindowDcDrawsAtItsOriginInsideItsClip) {
  gdi::Region clip(RECT{30, 40, 130, 60});
  // Logical (0,0) of this DC is screen (30,40). The clip region is in screen coordinates, 100 by
  // 20 pixels.
  HDC dc = gdi::createWindowDC(nullptr, POINT{30, 40}, clip);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kBlack);
  // The screen's text map is shared, so earlier entries are removed before the items are counted.
  gdi::screen().texts.clear();
  RECT rect = rectOf(0, 0, 300, 100);
  // DT_NOCLIP lifts the clip to the format rectangle only; the DC's own region must still hold.
  // The mapped cell therefore ends at the region's right edge, 130, while its bottom is 40 + 12 =
  // 52, above the region's 60.
  DrawTextW(dc, L"Norvane Search Options and more words", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
  ASSERT_EQ(gdi::screen().texts.items().size(), 1u);
  const RECT shown = gdi::screen().texts.items()[0].rect;
  EXPECT_TRUE(sameRect(shown, rectOf(30, 40, 130, 52))) << describe(shown);  // the stock font's 12-pixel cell
  const gdi::Surface& screen = gdi::screen();
  // Without this flag the scan would also pass if no text had been drawn. The scan covers the
  // whole screen and relies on no other black pixels being there.
  bool inked = false;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (screen.get(x, y) == gdi::toPixel(kBlack)) {
        inked = true;
        ASSERT_TRUE(x >= 30 && x < 130 && y >= 40 && y < 60) << x << "," << y;
      }
  EXPECT_TRUE(inked);
  EXPECT_TRUE(gdi::releaseWindowDC(dc));
}

TEST_F(DrawTextTest, GlyphsAreMonochrome) {
  for (LONG height : {11L, 13L, -11L}) {
    HDC transparent = textCanvas(height);
    draw(transparent, L"Smooth edges? gjpqy", rectOf(0, 0, kWidth, 40), 0);
    // Comparing the exact set rules out blended shades at glyph edges. White stays in both sets
    // because the canvas is larger than the text, and the opaque case adds just the background
    // colour.
    EXPECT_EQ(colorsOf(transparent), (std::set<gdi::Pixel>{gdi::toPixel(kWhite), gdi::toPixel(kTextColor)}));

    HDC opaque = textCanvas(height, FW_BOLD);
    SetBkMode(opaque, OPAQUE);
    SetBkColor(opaque, kGreen);
    draw(opaque, L"Smooth edges? gjpqy", rectOf(0, 0, kWidth, 40), 0);
    EXPECT_EQ(colorsOf(opaque), (std::set<gdi::Pixel>{gdi::toPixel(kWhite), gdi::toPixel(kGreen),
                                                     gdi::toPixel(kTextColor)}));
  }
}

TEST_F(DrawTextTest, OpaqueBackgroundFillsTheLineCellsAndErasesTextsBelow) {
  HDC dc = textCanvas();
  draw(dc, L"Old entry text", rectOf(0, 0, kWidth, 40), 0);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, kGreen);
  RECT calc = rectOf(0, 0, kWidth, 0);
  DrawTextW(dc, L"A newer entry\nline", -1, &calc, DT_CALCRECT);
  draw(dc, L"A newer entry\nline", rectOf(0, 0, kWidth, 40), 0);
  // Two entries means that the old one has gone from the map: the opaque cells drawn over it
  // replaced it.
  ASSERT_EQ(textsOf(dc).size(), 2u);
  EXPECT_EQ(textsOf(dc)[0].text, L"A newer entry");
  EXPECT_EQ(textsOf(dc)[1].text, L"line");
  // The first line's cell is all background or ink; the area right of the short second line is not filled.
  SIZE first{}, second{};
  GetTextExtentPoint32W(dc, L"A newer entry", 13, &first);
  GetTextExtentPoint32W(dc, L"line", 4, &second);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < first.cx; ++x) ASSERT_NE(GetPixel(dc, x, y), kWhite) << x << "," << y;
  // Row 20 belongs to the second line, which covers rows 13 to 25. White there shows that the fill
  // follows each line's own width, not the wider first line or the rectangle.
  EXPECT_EQ(GetPixel(dc, second.cx + 2, 20), kWhite);
  // The column first.cx is the first one past the cell, since the fill's right edge is exclusive.
  EXPECT_EQ(GetPixel(dc, first.cx, 5), kWhite);
}

TEST_F(DrawTextTest, UnderlineAndStrikeOutDrawFullWidthStrokes) {
  const wchar_t* text = L"Completed task";
  HDC plain = textCanvas(13);
  draw(plain, text, rectOf(0, 0, kWidth, 20), DT_SINGLELINE);
  SIZE size{};
  GetTextExtentPoint32W(plain, text, 14, &size);
  LOGFONTW lf{};
  lf.lfHeight = 13;
  lf.lfStrikeOut = TRUE;
  std::wcscpy(lf.lfFaceName, L"Tahoma");
  // Built from the same height and face name as textCanvas uses, so the face reports the stroke
  // rows of the font being drawn. The text is drawn at the top of the canvas, so these offsets
  // from the cell top are also canvas rows.
  auto struck = gdi::FontFace::forLogFont(lf);
  lf.lfStrikeOut = FALSE;
  lf.lfUnderline = TRUE;
  auto underlined = gdi::FontFace::forLogFont(lf);

  // The strike-out crosses the lower-case letters near the middle of their height.
  int strikeRow = struck->strikeOutTop();
  // The bound is 13 - 2 - 9 = 2, so together with the next check the stroke must lie in rows 3 to
  // 10, above the baseline at 11.
  EXPECT_GT(strikeRow, 13 - 2 - 9);  // below the top of an 11-pixel em above a 2-pixel descent
  EXPECT_LT(strikeRow, 11);
  HDC strikeDc = textCanvas(13, 0, false, true);
  draw(strikeDc, text, rectOf(0, 0, kWidth, 20), DT_SINGLELINE);
  // A count equal to the text extent means that the stroke also crosses the gaps between letters
  // and the space, and goes no further. The plain canvas checks that the letters alone ink less
  // than half of that row.
  EXPECT_EQ(inkedInRow(strikeDc, strikeRow, 0, kWidth), size.cx);
  EXPECT_LT(inkedInRow(plain, strikeRow, 0, kWidth), size.cx / 2);

  int underlineRow = underlined->underlineTop();
  EXPECT_GE(underlineRow, 11);  // at or below the baseline
  EXPECT_LT(underlineRow, 13);
  HDC underlineDc = textCanvas(13, 0, true, false);
  draw(underlineDc, text, rectOf(0, 0, kWidth, 20), DT_SINGLELINE);
  EXPECT_EQ(inkedInRow(underlineDc, underlineRow, 0, kWidth), size.cx);
}

TEST_F(DrawTextTest, PrefixUnderlinesTheMarkedCharacterOnly) {
  // The two canvases differ only by the prefix mark in the text, so a pixel comparison isolates
  // what the mark adds. A shifted or visible "&" would change many rows.
  HDC marked = textCanvas();
  HDC plain = textCanvas();
  draw(marked, L"&File", rectOf(0, 0, kWidth, 20), DT_SINGLELINE);
  draw(plain, L"File", rectOf(0, 0, kWidth, 20), DT_SINGLELINE);
  SIZE f{}, all{};
  GetTextExtentPoint32W(plain, L"F", 1, &f);
  GetTextExtentPoint32W(plain, L"File", 4, &all);
  int row = -1;
  // Find the one row that differs: it is the underline under "F".
  int differingRows = 0;
  for (int y = 0; y < 20; ++y) {
    bool differs = false;
    for (int x = 0; x < kWidth; ++x) differs |= GetPixel(marked, x, y) != GetPixel(plain, x, y);
    if (differs) {
      ++differingRows;
      row = y;
    }
  }
  EXPECT_EQ(differingRows, 1);
  // The underline fills the whole advance width of "F". To the right of it the row must hold the
  // same ink as the plain text, so the stroke does not run on under "ile".
  EXPECT_EQ(inkedInRow(marked, row, 0, f.cx), f.cx);
  EXPECT_EQ(inkedInRow(marked, row, f.cx, all.cx), inkedInRow(plain, row, f.cx, all.cx));
}

TEST_F(DrawTextTest, TabsExpandToStopsOfAverageCharacterWidths) {
  HDC dc = textCanvas();
  const TEXTMETRICW tm = metricsOf(dc);
  const SIZE b = extentOf(dc, L"b");
  // The text starts at 0, so its right edge is the tab stop plus the width of "b". This holds
  // while "a" is narrower than the first stop; otherwise the tab would move on to the next one.
  struct Case {
    UINT format;
    LONG width;
  } cases[] = {
      {DT_EXPANDTABS, 8 * tm.tmAveCharWidth + b.cx},
      // With DT_TABSTOP bits 8-15 count the characters per stop (so DT_CALCRECT and its neighbours cannot be
      // given): 2 << 8 is not DT_EXTERNALLEADING here.
      {DT_EXPANDTABS | DT_TABSTOP | (2 << 8), 2 * tm.tmAveCharWidth + b.cx},
  };
  for (const Case& c : cases) {
    surfaceOf(dc).texts.clear();
    EXPECT_EQ(draw(dc, L"a\tb", rectOf(0, 0, kWidth, 20), c.format), tm.tmHeight);
    ASSERT_EQ(textsOf(dc).size(), 1u);
    EXPECT_EQ(textsOf(dc)[0].rect.right, c.width) << c.format;
  }
}

TEST_F(DrawTextTest, BadArgumentsFail) {
  HDC dc = textCanvas();
  RECT rect = rectOf(0, 0, 10, 10);
  struct Case {
    const char* name;
    HDC dc;
    const wchar_t* text;
    int count;
    RECT* rect;
    DWORD error;
  } cases[] = {
      {"bad DC", reinterpret_cast<HDC>(static_cast<uintptr_t>(0x7777770)), L"a", -1, &rect, ERROR_INVALID_HANDLE},
      {"no rectangle", dc, L"a", -1, nullptr, ERROR_INVALID_PARAMETER},
      {"no text", dc, nullptr, 4, &rect, ERROR_INVALID_PARAMETER},
      {"count below -1", dc, L"a", -2, &rect, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Reset for each row, so an error code left by the row before cannot satisfy the check.
    setLastErrorSentinel();
    EXPECT_EQ(DrawTextW(c.dc, c.text, c.count, c.rect, 0), 0) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_TRUE(textsOf(dc).empty());
}

TEST_F(DrawTextTest, CountLimitsTheText) {
  HDC dc = textCanvas();
  RECT rect = rectOf(0, 0, kWidth, 20);
  // The count covers exactly "Tasks" and stops before the line feed, so neither a second line nor
  // an empty one appears.
  DrawTextW(dc, L"Tasks\nhidden", 5, &rect, 0);
  ASSERT_EQ(textsOf(dc).size(), 1u);
  EXPECT_EQ(textsOf(dc)[0].text, L"Tasks");
}

TEST_F(DrawTextTest, ExtTextOutFillsAndClipsToItsRectangle) {
  HDC dc = textCanvas();
  SetBkColor(dc, kGreen);
  RECT box = rectOf(10, 10, 60, 30);
  // textCanvas leaves the background mode transparent, so the green fill comes from ETO_OPAQUE and
  // not from the mode.
  ASSERT_TRUE(ExtTextOutW(dc, 12, 12, ETO_OPAQUE | ETO_CLIPPED, &box, L"Clipped label text", 18, nullptr));
  RECT changed = inkBounds(dc);
  // inkBounds counts whatever is not white, fill as well as glyphs. Equality with the box shows
  // both that the fill covers it and that the long text does not leave it.
  EXPECT_TRUE(sameRect(changed, box)) << describe(changed);
  EXPECT_EQ(GetPixel(dc, 10, 10), kGreen);
  ASSERT_EQ(textsOf(dc).size(), 1u);
  // The cell starts at the given point, not at the box's corner. Its right edge is cut at 60 and
  // its bottom is 12 + 13 = 25, within the box.
  EXPECT_TRUE(sameRect(textsOf(dc)[0].rect, rectOf(12, 12, 60, 25)));

  // Without a rectangle the text goes at the point, stepping by lpDx when given.
  HDC spaced = textCanvas();
  // The steps replace the font's own widths: three times 20 gives a cell 60 pixels wide.
  const INT dx[3] = {20, 20, 20};
  ASSERT_TRUE(ExtTextOutW(spaced, 0, 0, 0, nullptr, L"abc", 3, dx));
  EXPECT_TRUE(sameRect(textsOf(spaced)[0].rect, rectOf(0, 0, 60, 13)));

  // The rectangle is optional: ETO_OPAQUE or ETO_CLIPPED without one draws the text and fills nothing.
  HDC bare = textCanvas();
  SetBkColor(bare, kGreen);
  ASSERT_TRUE(ExtTextOutW(bare, 5, 5, ETO_OPAQUE | ETO_CLIPPED, nullptr, L"abc", 3, nullptr));
  ASSERT_EQ(textsOf(bare).size(), 1u);
  EXPECT_EQ(textsOf(bare)[0].text, L"abc");
  EXPECT_EQ(colorsOf(bare), (std::set<gdi::Pixel>{gdi::toPixel(kWhite), gdi::toPixel(kTextColor)}));
  setLastErrorSentinel();
  EXPECT_FALSE(ExtTextOutW(bare, 0, 0, 0, nullptr, nullptr, 3, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(DrawTextTest, ExtTextOutPlacesTheTextByItsAlignment) {
  HDC dc = textCanvas();
  const TEXTMETRICW tm = metricsOf(dc);
  const SIZE size = extentOf(dc, L"Noon");
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP | TA_NOUPDATECP));
  struct Case {
    UINT align;
    LONG left, top;  // of the text's cell, drawn at the point (100, 50)
  } cases[] = {
      {TA_RIGHT | TA_TOP, 100 - size.cx, 50},
      {TA_CENTER | TA_TOP, 100 - size.cx / 2, 50},
      {TA_LEFT | TA_BOTTOM, 100, 50 - tm.tmHeight},
      {TA_CENTER | TA_BASELINE, 100 - size.cx / 2, 50 - tm.tmAscent},
      {TA_RIGHT | TA_BASELINE, 100 - size.cx, 50 - tm.tmAscent},
      {TA_LEFT | TA_TOP, 100, 50},
  };
  // SetTextAlign returns the alignment it replaces, so each row also checks the value stored by
  // the row before. The first row checks the default.
  UINT previous = TA_LEFT | TA_TOP;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    setLastErrorSentinel();
    EXPECT_EQ(SetTextAlign(dc, c.align), previous);
    previous = c.align;
    EXPECT_EQ(GetTextAlign(dc), c.align);
    surfaceOf(dc).texts.clear();
    ASSERT_TRUE(ExtTextOutW(dc, 100, 50, 0, nullptr, L"Noon", 4, nullptr));
    // A successful call must leave the last error as it was, so the sentinel set before
    // SetTextAlign has to survive both calls.
    EXPECT_EQ(GetLastError(), kLeftUnchanged);
    ASSERT_EQ(textsOf(dc).size(), 1u);
    EXPECT_TRUE(sameRect(textsOf(dc)[0].rect, rectOf(c.left, c.top, c.left + size.cx, c.top + tm.tmHeight)))
        << describe(textsOf(dc)[0].rect);
  }

  // With TA_UPDATECP the text goes at the current position, which moves on past it as the alignment writes.
  const LONG ab = extentOf(dc, L"ab").cx, cd = extentOf(dc, L"cd").cx;
  // Left alignment advances the position by the text's width, right alignment moves it back by
  // that width, and centring leaves it where it was. Both centred texts therefore share the centre
  // x = 100.
  struct Run {
    UINT align;
    LONG firstLeft, secondLeft;  // of "ab" then "cd", from the position (100, 50)
  } runs[] = {
      {TA_UPDATECP | TA_LEFT, 100, 100 + ab},
      {TA_UPDATECP | TA_RIGHT, 100 - ab, 100 - ab - cd},
      {TA_UPDATECP | TA_CENTER, 100 - ab / 2, 100 - cd / 2},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.align);
    // The position moves with each drawn text, so it is set back to (100,50) before each run.
    MoveToEx(dc, 100, 50, nullptr);
    SetTextAlign(dc, run.align);
    surfaceOf(dc).texts.clear();
    ASSERT_TRUE(ExtTextOutW(dc, 0, 0, 0, nullptr, L"ab", 2, nullptr));  // the point is ignored
    ASSERT_TRUE(ExtTextOutW(dc, 0, 0, 0, nullptr, L"cd", 2, nullptr));
    ASSERT_EQ(textsOf(dc).size(), 2u);
    EXPECT_EQ(textsOf(dc)[0].rect.left, run.firstLeft);
    EXPECT_EQ(textsOf(dc)[1].rect.left, run.secondLeft);
    EXPECT_EQ(textsOf(dc)[1].rect.top, 50);
  }

  // Values outside the groups, or half of one, are refused and change nothing.
  SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
  // TA_CENTER is 6 and TA_BASELINE is 24, so 4 and 16 each hold one bit of a two-bit value and
  // name no alignment by themselves.
  for (UINT bad : {4u, 16u, 0x100u}) {
    setLastErrorSentinel();
    EXPECT_EQ(SetTextAlign(dc, bad), static_cast<UINT>(GDI_ERROR)) << bad;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << bad;
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_RIGHT | TA_BOTTOM));
  }
  HDC stale = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x7777770));
  EXPECT_EQ(SetTextAlign(stale, TA_LEFT), static_cast<UINT>(GDI_ERROR));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetTextAlign(stale), static_cast<UINT>(GDI_ERROR));
}

}  // namespace
