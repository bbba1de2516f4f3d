// The cut of content taller than a view draws: which lines stay, the closing line, the count it gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <unique_handle.h>

#include "render/content_cut.h"
#include "render/view_common.h"
#include "support/case_name.h"
#include "view_fixture.h"

namespace {

constexpr LONG kFontHeight = 12;
constexpr COLORREF kBackground = RGB(27, 157, 0);
constexpr COLORREF kText = RGB(10, 20, 200);

struct Line {
  int rows;
  bool entry = true;
  bool title = false;
};

// COUNT equal lines; the stretches of a case are laid one under the other from row 0, as a view draws.
struct Stretch {
  int count;
  Line line;
};

struct CutCase {
  const char* name;
  std::vector<Stretch> stretches;
  // Given the rows the closing line takes, where it begins (the row above its gap; -1: no cut) and the
  // number of entries it gives.
  int (*cutRow)(int closingRows);
  int (*hidden)(int closingRows);
};

class ContentCutTest : public render_tests::ViewTest, public testing::WithParamInterface<CutCase> {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    HDC screen = GetDC(nullptr);
    surface.create(screen, 240, kMaxContentRows);
    ReleaseDC(nullptr, screen);
    LOGFONTW description = viewFontDescription(kFontHeight, 0);
    font.reset(CreateFontIndirectW(&description));
    selection.emplace(surface.dc(), font.get());
  }
  void TearDown() override {
    selection.reset();
    font.reset();
    surface.release();
    ViewTest::TearDown();
  }
  // Rows the closing line takes below the cut: its gap, its text and the margin under the content.
  static int closingRows() { return 1 + lineHeight(kFontHeight) + kContentMargin; }

  BitmapDC surface;
  UniqueFont font;
  std::optional<SelectedObject> selection;
};

TEST_P(ContentCutTest, KeepsWholeLinesAndCountsTheRest) {
  ContentCut cut;
  std::vector<LONG> bands;
  for (const Stretch& run : GetParam().stretches) bands.resize(bands.size() + run.count, 0);
  int y = 0;
  size_t index = 0;
  for (const Stretch& run : GetParam().stretches)
    for (int i = 0; i < run.count; ++i, ++index) {
      if (cut.reached()) {
        if (run.line.entry) cut.skip();
        bands[index] = kEntryNotDrawn;
        continue;
      }
      bands[index] = y + 1;
      cut.place(y, y + run.line.rows, run.line.entry, &bands[index], nullptr, run.line.title);
      y += run.line.rows;
    }
  const int end = cut.close(surface.dc(), y, kBackground, kText);
  const int rows = closingRows();
  ASSERT_GT(rows, 12);  // the cases below count on a closing line of 13 to 22 rows
  ASSERT_LE(rows, 22);
  const int cutRow = GetParam().cutRow(rows);

  if (cutRow < 0) {
    EXPECT_FALSE(cut.reached());
    EXPECT_EQ(end, y);
    EXPECT_TRUE(texts(surface.dc()).empty());
    return;
  }
  const std::wstring closing = L"+ " + std::to_wstring(GetParam().hidden(rows)) + L" more";
  const RECT line = mustFind(surface.dc(), closing);
  EXPECT_EQ(line.top, cutRow + 1);
  EXPECT_EQ(line.left, 12);
  EXPECT_EQ(end, line.bottom);
  EXPECT_LE(end + kContentMargin, kMaxContentRows);
  // Every line left out has its band cleared; the lines kept keep theirs.
  for (LONG band : bands) EXPECT_TRUE(band == kEntryNotDrawn || band <= cutRow) << band;
  EXPECT_EQ(GetPixel(surface.dc(), 239, cutRow), kBackground);
}

constexpr int kRoom = 8192 - 2;  // the last row a line may end on
// Lines of 10 rows given back so that a closing line of ROWS fits under a cut at kRoom.
constexpr int linesBack(int rows) { return (rows - kContentMargin + 9) / 10; }

INSTANTIATE_TEST_SUITE_P(
    Lines, ContentCutTest,
    testing::ValuesIn(std::vector<CutCase>{
        {"ends_on_the_last_row", {{kRoom / 10, {10}}}, [](int) { return -1; }, [](int) { return 0; }},
        // One row more: lines go back until the closing line fits under the last one kept.
        {"one_row_too_many",
         {{kRoom / 10, {10}}, {1, {1}}},
         [](int rows) { return kRoom - 10 * linesBack(rows); },
         [](int rows) { return 1 + linesBack(rows); }},
        {"entries_after_the_cut_are_counted_other_lines_not",
         {{kRoom / 10, {10}}, {1, {1}}, {5, {10}}, {2, {10, false}}},
         [](int rows) { return kRoom - 10 * linesBack(rows); },
         [](int rows) { return 1 + 5 + linesBack(rows); }},
        // A title that would fit goes with the line under it that does not.
        {"title_goes_with_its_first_line",
         {{700, {10}}, {1, {10, false, true}}, {1, {kRoom}}},
         [](int) { return 7000; },
         [](int) { return 1; }},
        // Giving back the only line under a title gives back the title too.
        {"title_goes_with_the_lines_given_back",
         {{817, {10}}, {1, {10, false, true}}, {1, {10}}, {1, {1}}},
         [](int) { return 8170; },
         [](int) { return 2; }},
    }),
    testing_support::CaseName());

}  // namespace
