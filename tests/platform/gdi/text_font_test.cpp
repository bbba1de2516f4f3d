// Fonts: LOGFONT heights and metrics, face selection, bold widths, text extents and their errors.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>

#include "gdi/font_face.h"
#include "gdi_fixture.h"
#include "kernel/wide_text.h"
#include "support/last_error.h"

using testing_support::setLastErrorSentinel;

namespace {

using gdi_testing::GdiTest;

// The value-initialised struct leaves every field not set here at zero, so a caller can add
// underline or another face to the result. A weight of 0 asks for no particular weight, and the
// tests expect it to come back as FW_NORMAL.
LOGFONTW tahoma(LONG height, LONG weight = 0) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::wcscpy(lf.lfFaceName, L"Tahoma");
  return lf;
}

// Owns every font made through use() and remembers what each one replaced, so a test can measure
// with a font and leave without cleaning up.
class FontTest : public GdiTest {
 protected:
  void TearDown() override {
    // Fonts leave their DCs before they are deleted, because GDI objects must not be deleted while
    // selected. The base class tears down last, after the DCs have been used here.
    for (auto& [dc, previous] : selections_) SelectObject(dc, previous);
    for (HFONT font : fonts_) DeleteObject(font);
    GdiTest::TearDown();
  }

  // The fixture keeps ownership of the returned font, so a test must not delete it. The null check
  // does not stop the test, and a failed creation is still recorded.
  HFONT use(HDC dc, const LOGFONTW& lf) {
    HFONT font = CreateFontIndirectW(&lf);
    EXPECT_NE(font, nullptr);
    fonts_.push_back(font);
    // SelectObject returns the object it replaced, which TearDown needs to put back.
    selections_.emplace_back(dc, SelectObject(dc, font));
    return font;
  }

  // Nothing is drawn: the small canvas only supplies a DC to hold the font. If the query fails,
  // the zeroed metrics are returned and the caller's comparisons fail as well.
  TEXTMETRICW metricsOf(const LOGFONTW& lf) {
    HDC dc = canvas(4, 4).dc;
    use(dc, lf);
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc, &tm));
    return tm;
  }

  // The count comes from wcslen, so the terminator is not measured. A failed call reports itself
  // and yields width 0.
  int widthOf(const LOGFONTW& lf, const wchar_t* text) {
    HDC dc = canvas(4, 4).dc;
    use(dc, lf);
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size));
    return size.cx;
  }

 private:
  std::vector<HFONT> fonts_;
  std::vector<std::pair<HDC, HGDIOBJ>> selections_;
};

// The first field is the requested height, the rest are the metrics expected for it in pixels.
struct HeightCase {
  LONG lfHeight;
  LONG height, ascent, descent, internalLeading;
};

// Tahoma's Windows metrics are winAscent 2049, winDescent 423 per 2048 em: a positive height is the whole
// cell, a negative one the em, with ascent and descent rounded on top of it.
TEST_F(FontTest, TahomaHeightsFollowTheWindowsMetrics) {
  // Height 11 is the whole cell: 11 * 2049 / 2472 gives ascent 9, which leaves descent 2. Height
  // -11 is the em: ascent 11.005 rounds to 11 and descent 2.27 to 2, so the cell is 13 and the
  // internal leading 13 - 11 = 2. At -13 the descent is 2.69 and rounds up to 3, which makes the
  // cell 16.
  const HeightCase cases[] = {
      {11, 11, 9, 2, 2},  {12, 12, 10, 2, 2}, {13, 13, 11, 2, 2}, {14, 14, 12, 2, 2},
      {-11, 13, 11, 2, 2}, {-12, 14, 12, 2, 2}, {-13, 16, 13, 3, 3}, {-14, 17, 14, 3, 3},
  };
  for (const HeightCase& c : cases) {
    // Regular and bold must share the same vertical metrics, so one row of expectations serves
    // both weights.
    for (LONG weight : {0L, 700L}) {
      SCOPED_TRACE(testing::Message() << "lfHeight " << c.lfHeight << " weight " << weight);
      TEXTMETRICW tm = metricsOf(tahoma(c.lfHeight, weight));
      EXPECT_EQ(tm.tmHeight, c.height);
      EXPECT_EQ(tm.tmAscent, c.ascent);
      EXPECT_EQ(tm.tmDescent, c.descent);
      EXPECT_EQ(tm.tmInternalLeading, c.internalLeading);
      EXPECT_EQ(tm.tmExternalLeading, 0);
      EXPECT_EQ(tm.tmWeight, weight ? FW_BOLD : FW_NORMAL);
    }
  }
}

TEST_F(FontTest, MetricsDescribeTheFont) {
  LOGFONTW lf = tahoma(13);
  // Both styles must be reported back by the metrics, while italic, left at zero, must stay off.
  lf.lfUnderline = TRUE;
  lf.lfStrikeOut = TRUE;
  TEXTMETRICW tm = metricsOf(lf);
  EXPECT_TRUE(tm.tmUnderlined);
  EXPECT_TRUE(tm.tmStruckOut);
  EXPECT_FALSE(tm.tmItalic);
  // Variable pitch (the low bit), a TrueType outline, a sans-serif family: what a copied lfPitchAndFamily keeps.
  EXPECT_EQ(tm.tmPitchAndFamily, TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  // Only loose bounds: the average has to be plausible and below the maximum, not one exact
  // number.
  EXPECT_GT(tm.tmAveCharWidth, 3);
  EXPECT_LT(tm.tmAveCharWidth, tm.tmMaxCharWidth);
  EXPECT_EQ(tm.tmBreakChar, L' ');
}

TEST_F(FontTest, DefaultFontIsTahomaWithATwelvePixelCell) {
  HDC fresh = canvas(4, 4).dc;  // the stock font
  TEXTMETRICW stock{};
  ASSERT_TRUE(GetTextMetricsW(fresh, &stock));
  EXPECT_EQ(stock.tmHeight, 12);
  EXPECT_EQ(stock.tmWeight, FW_NORMAL);

  LOGFONTW zero{};  // height 0, no face: the default size and face
  TEXTMETRICW tm = metricsOf(zero);
  EXPECT_EQ(tm.tmHeight, 12);
  // TEXTMETRICW carries no face name, so the face is checked through equal widths of the same
  // string in the default font and in Tahoma 12.
  EXPECT_EQ(widthOf(zero, L"Default text"), widthOf(tahoma(12), L"Default text"));
}

TEST_F(FontTest, FaceNamesSelectTahomaOrTheFallback) {
  // Names match without regard to case, an empty name means Tahoma, and the other names listed go
  // to the fallback. The weight then picks the file: 599 is still regular, 600 is already bold.
  struct Case {
    const wchar_t* face;
    LONG weight;
    const std::filesystem::path& file;
  } cases[] = {
      {L"Tahoma", 0, gdi::FontFiles::tahoma()},
      {L"TAHOMA", 400, gdi::FontFiles::tahoma()},
      {L"", 0, gdi::FontFiles::tahoma()},
      {L"Tahoma", 600, gdi::FontFiles::tahomaBold()},
      {L"Tahoma", 599, gdi::FontFiles::tahoma()},
      {L"Verdana", 0, gdi::FontFiles::fallback()},
      {L"Courier New", 700, gdi::FontFiles::fallbackBold()},
  };
  for (const Case& c : cases) {
    // Supplies the size and weight only; the face name is overwritten by the next statement.
    LOGFONTW lf = tahoma(13, c.weight);
    std::wcscpy(lf.lfFaceName, c.face);
    auto face = gdi::FontFace::forLogFont(lf);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->file(), c.file) << "face '" << device::narrow(c.face) << "' weight " << c.weight;
  }
  // The fallback measures with its own metrics.
  LOGFONTW verdana = tahoma(13);
  std::wcscpy(verdana.lfFaceName, L"Verdana");
  // A positive height is the cell height for the fallback too, so 13 must come out even though its
  // proportions differ from Tahoma's.
  EXPECT_EQ(metricsOf(verdana).tmHeight, 13);
  EXPECT_NE(widthOf(verdana, L"Search results"), widthOf(tahoma(13), L"Search results"));
}

TEST_F(FontTest, BoldIsWiderThanRegularAtEveryProgramSize) {
  for (LONG height : {11L, 12L, 13L, 14L, -11L, -13L}) {
    SCOPED_TRACE(height);
    int regular = widthOf(tahoma(height), L"Appointments today");
    int bold = widthOf(tahoma(height, FW_BOLD), L"Appointments today");
    EXPECT_GT(bold, regular);
    // Semibold is 600, the lowest weight that selects the bold file, so it must measure exactly
    // like 700.
    EXPECT_EQ(widthOf(tahoma(height, FW_SEMIBOLD), L"Appointments today"), bold);
  }
  // Larger fonts are wider.
  EXPECT_LT(widthOf(tahoma(11), L"Appointments today"), widthOf(tahoma(14), L"Appointments today"));
}

TEST_F(FontTest, TextExtentSumsTheAdvances) {
  HDC dc = canvas(4, 4).dc;
  use(dc, tahoma(13));
  SIZE whole{}, left{}, right{}, empty{};
  // The split 5 + 6 = 11 covers every character once. Equal sums show that no kerning or per-call
  // padding enters the extent.
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Hello world", 11, &whole));
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Hello", 5, &left));
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L" world", 6, &right));
  EXPECT_EQ(whole.cx, left.cx + right.cx);
  EXPECT_EQ(whole.cy, 13);
  // Empty text is a success, not an error: it has no width but keeps the height of the font.
  ASSERT_TRUE(GetTextExtentPoint32W(dc, L"", 0, &empty));
  EXPECT_EQ(empty.cx, 0);
  EXPECT_EQ(empty.cy, 13);

  // Starts at -1 so that a call which never writes the count cannot pass for a valid result.
  int fit = -1;
  int dx[5] = {};
  SIZE size{};
  // The limit is one pixel short of the whole word, so four characters fit. The limit affects only
  // that count: the positions and the size still cover all five characters. Each dx entry is the
  // running width up to and including its character, hence dx[4] equals the full width.
  ASSERT_TRUE(GetTextExtentExPointW(dc, L"Hello", 5, left.cx - 1, &fit, dx, &size));
  EXPECT_EQ(fit, 4);
  EXPECT_EQ(dx[4], left.cx);
  EXPECT_EQ(size.cx, left.cx);
  for (int i = 1; i < 5; ++i) EXPECT_GT(dx[i], dx[i - 1]);
}

TEST_F(FontTest, BadArgumentsFailWithTheDocumentedErrors) {
  HDC dc = canvas(4, 4).dc;
  // A made-up value that no call in this test returned as a DC.
  HDC stale = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x7777770));
  SIZE size{};
  TEXTMETRICW tm{};
  // The calls are wrapped in lambdas so that each runs only after the sentinel is set. They
  // capture the locals by reference and must run within this test.
  struct Case {
    const char* call;
    std::function<BOOL()> run;
    DWORD error;
  } cases[] = {
      {"extent of a bad DC", [&] { return GetTextExtentPoint32W(stale, L"a", 1, &size); }, ERROR_INVALID_HANDLE},
      {"extent without size", [&] { return GetTextExtentPoint32W(dc, L"a", 1, nullptr); }, ERROR_INVALID_PARAMETER},
      {"extent of negative count", [&] { return GetTextExtentPoint32W(dc, L"a", -1, &size); }, ERROR_INVALID_PARAMETER},
      {"extent of null text", [&] { return GetTextExtentPoint32W(dc, nullptr, 3, &size); }, ERROR_INVALID_PARAMETER},
      {"metrics of a bad DC", [&] { return GetTextMetricsW(stale, &tm); }, ERROR_INVALID_HANDLE},
      {"metrics without buffer", [&] { return GetTextMetricsW(dc, nullptr); }, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Reset for each case, otherwise the error left by the previous one could satisfy the check.
    setLastErrorSentinel();
    EXPECT_FALSE(c.run()) << c.call;
    EXPECT_EQ(GetLastError(), c.error) << c.call;
  }

  setLastErrorSentinel();
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FontTest, FontsAreCountedUntilDeleted) {
  auto before = dev->accounting().snapshot();
  LOGFONTW lf = tahoma(12);
  // Created directly and not through use(), because this test deletes the font itself and TearDown
  // would delete it a second time.
  HFONT font = CreateFontIndirectW(&lf);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(dev->accounting().differences(before), "Font +1");
  LOGFONTW back{};
  // GetObjectW returns the number of bytes it stored, so a full LOGFONTW is expected back.
  ASSERT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, 12);
  EXPECT_STREQ(back.lfFaceName, L"Tahoma");
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(dev->accounting().differences(before), "");
}

}  // namespace
