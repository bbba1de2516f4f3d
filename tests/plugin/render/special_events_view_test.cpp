// The special events view: composed lines, the day windows, bold today lines, bands, the empty message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "render/special_events_view.h"
#include "support/case_name.h"
#include "view_fixture.h"

namespace render_tests {
namespace {

using SpecialEventsViewTest = SingleViewTest<SpecialEventsView>;

using EventLinesTest = SizesAndSchemesTest<SpecialEventsView>;

TEST_P(EventLinesTest, ComposedLinesBandsAndColours) {
  SpecialEventEntry* today = addEvent(L"Ann", L"Lee", kBirthday, 0, 30);
  SpecialEventEntry* tomorrow = addEvent(L"Bo", L"Ray", kAnniversary, 1, 10);
  SpecialEventEntry* noFirst = addEvent(L"", L"Cy", kBirthday, 12, 5);
  SpecialEventEntry* noLast = addEvent(L"Dee", L"", kAnniversary, 12, 1);
  EXPECT_TRUE(rebuild());

  // Of two events on the same day the later one comes first, as the store inserts it.
  const std::vector<std::wstring> lines = {L"Today: Ann Lee's b.d. (30)", L"Tomorrow: Bo Ray's ann. (10)",
                                           L"In 12 days: Dee 's ann. (1)", L"In 12 days:  Cy's b.d. (5)"};
  EXPECT_EQ(textsInOrder(dc()), lines);
  const int L = lineHeight();
  const LONG height = kFontHeights[settings->textSize];
  SpecialEventEntry* inOrder[] = {today, tomorrow, noLast, noFirst};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    RECT line = mustFind(dc(), lines[i]);
    const int top = 1 + i * (L + 1);
    EXPECT_EQ(line.left, 12);
    EXPECT_EQ(line.top, top);
    EXPECT_EQ(line.right - line.left, measure(lines[i], height, i == 0 ? 700 : 0).cx);
    EXPECT_EQ(std::make_pair(inOrder[i]->bandTop, inOrder[i]->bandBottom), std::make_pair(LONG(top), LONG(top + L)));
  }
  EXPECT_EQ(view->GetHeight(), 4 * (L + 1) + 2);

  const bool clearType = settings->noClearType == 0;
  EXPECT_EQ(GetPixel(dc(), 239, 0), clearType ? kWhite : kKeyColour);
  EXPECT_GT(countPixels(dc(), mustFind(dc(), lines[1]), clearType ? kClearTypeText : kHostTextColour), 0);
}

INSTANTIATE_TEST_SUITE_P(TextSizesAndSchemes, EventLinesTest,
                         testing::Combine(testing::Values(0, 1, 2, 3), testing::Values(0, 1)),
                         textSizeAndScheme);

struct WindowCase {
  const char* name;
  int choice;
  std::vector<LONG> shownDays;
};

class EventWindowTest : public SpecialEventsViewTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(EventWindowTest, EventsUpToTheWindowsLastDay) {
  settings->specialEventDays = GetParam().choice;
  std::vector<SpecialEventEntry*> events;
  for (LONG days : {1, 7, 8, 30, 31, 364, 400, 401}) events.push_back(addEvent(L"A", L"B", kBirthday, days, 3));
  EXPECT_FALSE(rebuild());
  std::vector<LONG> shown;
  for (SpecialEventEntry* event : events) {
    if (event->bandTop != kEntryNotDrawn) shown.push_back(event->daysUntil);
  }
  EXPECT_EQ(shown, GetParam().shownDays);
  EXPECT_EQ(texts(dc()).size(), GetParam().shownDays.size());
}

INSTANTIATE_TEST_SUITE_P(Choices, EventWindowTest,
                         testing::Values(WindowCase{"seven_days", 0, {1, 7}},
                                         WindowCase{"thirty_days", 1, {1, 7, 8, 30}},
                                         WindowCase{"four_hundred_days", 2, {1, 7, 8, 30, 31, 364, 400}}),
                         testing_support::CaseName());

TEST_F(SpecialEventsViewTest, FilterDecidesTheTodayFlag) {
  SpecialEventEntry* family = addEvent(L"Ann", L"Lee", kBirthday, 0, 30, L"Family");
  addEvent(L"Bo", L"Ray", kBirthday, 3, 40, L"Work");
  view->SetCategoryFilter(L"Work");
  EXPECT_FALSE(rebuild());
  EXPECT_EQ(textsInOrder(dc()), std::vector<std::wstring>{L"In 3 days: Bo Ray's b.d. (40)"});
  EXPECT_EQ(family->bandTop, kEntryNotDrawn);
  view->SetCategoryFilter(L"All");
  EXPECT_TRUE(rebuild());
  EXPECT_EQ(family->bandTop, 1);
}

TEST_F(SpecialEventsViewTest, WrappedMessageWhenNothingIsShown) {
  addEvent(L"Far", L"Away", kBirthday, 20, 3);
  settings->specialEventDays = 0;
  EXPECT_FALSE(rebuild());
  const auto& items = texts(dc());
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0].rect.left, 12);
  EXPECT_EQ(items[0].rect.top, 1);
  std::wstring joined;
  for (const auto& item : items) {
    EXPECT_LE(item.rect.right, 240);
    joined += (joined.empty() ? L"" : L" ") + item.text;
  }
  EXPECT_EQ(joined, L"There are no birthdays or anniversaries in the contacts database");
  EXPECT_EQ(view->GetHeight(), 1 + static_cast<int>(items.size()) * lineHeight() + 2);
}

TEST_F(SpecialEventsViewTest, LongNamesWrapAndAreCutToTheLine) {
  const std::wstring longName(300, L'x');
  SpecialEventEntry* event = addEvent(longName.c_str(), L"Lee", kBirthday, 2, 1);
  rebuild();
  std::wstring drawn;
  for (const auto& item : texts(dc())) drawn += item.text;
  // "In 2 days: " and 244 of the name's characters make up the 255 characters the line keeps; the
  // line breaks after the prefix.
  EXPECT_EQ(drawn, L"In 2 days:" + std::wstring(244, L'x'));
  EXPECT_EQ(event->bandBottom - event->bandTop, static_cast<LONG>(texts(dc()).size()) * lineHeight());
}

// A year of birthdays from 10 000 contacts would take about 150 000 rows: the view draws what fits in
// 8 192 and says how many it leaves out.
TEST_F(SpecialEventsViewTest, TenThousandBirthdaysEndWithTheCountOfTheRest) {
  std::vector<SpecialEventEntry*> events;
  for (int i = 0; i < 10000; ++i) events.push_back(addEvent(L"First", L"Last", kBirthday, i % 365, 30));
  const int L = lineHeight();
  EXPECT_TRUE(rebuild());
  const int height = view->GetHeight();
  EXPECT_EQ(gdi::findDC(dc())->surface->height, 8192);
  // Whole lines as long as the closing line still fits under them.
  const int shown = (8192 - 2 - (1 + L)) / (L + 1);
  EXPECT_EQ(height, shown * (L + 1) + 1 + L + 2);
  int drawn = 0;
  for (const SpecialEventEntry* event : events) drawn += event->bandTop != kEntryNotDrawn;
  EXPECT_EQ(drawn, shown);

  const std::wstring closing = L"+ " + std::to_wstring(10000 - shown) + L" more";
  ASSERT_EQ(textsInOrder(dc()).back(), closing);
  const RECT closingLine = mustFind(dc(), closing);
  EXPECT_EQ(closingLine.top, shown * (L + 1) + 1);
  EXPECT_GT(countPixels(dc(), closingLine, kHostTextColour), 0);
  DWORD oid = 0;
  EXPECT_FALSE(store->hitTestSpecialEvent(closingLine.top + 1, &oid));
  EXPECT_TRUE(store->hitTestSpecialEvent(closingLine.top - 2, &oid));
}

// A new view's surface is the content's height rounded up to 1024 rows (3000 at least), and its last line
// is drawn on it.
TEST_F(SpecialEventsViewTest, ANewSurfaceHoldsTheWholeContent) {
  const int L = lineHeight();
  for (const int rows : {100, 3500, 5000}) {
    SCOPED_TRACE(rows);
    view = std::make_unique<SpecialEventsView>(*settings, *store);
    store->specialEvents().clear();
    for (int i = 0; i < rows / (L + 1); ++i) addEvent(L"A", L"B", kBirthday, 3, 30);
    addEvent(L"Last", L"Line", kBirthday, 4, 30);
    rebuild();
    const int height = view->GetHeight();
    const int surfaceRows = height <= 3000 ? 3000 : (height + 1023) / 1024 * 1024;
    EXPECT_EQ(gdi::findDC(dc())->surface->height, surfaceRows);
    const RECT last = mustFind(dc(), L"In 4 days: Last Line's b.d. (30)");
    EXPECT_EQ(last.bottom + 2, height);
    EXPECT_GT(countPixels(dc(), last, kHostTextColour), 0);
  }
}

// Lines of one text row each: the last count that fits is drawn whole; one more cuts the content.
TEST_F(SpecialEventsViewTest, ContentThatFitsIsNotCut) {
  const int L = lineHeight();
  const int fitting = (8192 - 2) / (L + 1);
  for (int i = 0; i < fitting; ++i) addEvent(L"A", L"B", kBirthday, 3, 30);
  rebuild();
  EXPECT_EQ(view->GetHeight(), fitting * (L + 1) + 2);
  EXPECT_EQ(textsInOrder(dc()).back(), L"In 3 days: A B's b.d. (30)");

  addEvent(L"A", L"B", kBirthday, 3, 30);
  rebuild();
  EXPECT_LE(view->GetHeight(), 8192);
  EXPECT_EQ(textsInOrder(dc()).back().rfind(L"+ ", 0), 0u);
}

TEST_F(SpecialEventsViewTest, RebuildsLeakNothing) {
  addEvent(L"Ann", L"Lee", kBirthday, 0, 30);
  addEvent(L"Bo", L"Ray", kAnniversary, 5, 2);
  expectRebuildsLeakNothing();
  for (int i = 0; i < 1000; ++i) addEvent(L"Cy", L"Ray", kBirthday, 7, 2);
  expectRebuildsLeakNothing();
}

}  // namespace
}  // namespace render_tests
