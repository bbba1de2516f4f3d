// The calendar view: day titles, separators and counters, lines and their bands, passed appointments, messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "render/calendar_view.h"
#include "support/case_name.h"
#include "view_fixture.h"

namespace render_tests {
namespace {

using CalendarViewTest = SingleViewTest<CalendarView>;

// A week's first three days: two appointments today (one already over), a task due today, an all-day
// event tomorrow, nothing the day after.
class CalendarWeekTest : public SizesAndSchemesTest<CalendarView> {
 protected:
  void SetUp() override {
    SizesAndSchemesTest::SetUp();
    settings->numOfDays = 3;
    addCaptions(3);
    standup = addAppointment(0, L"Standup", at(0, 9), at(0, 9, 30));
    review = addAppointment(0, L"Review", at(0, 11), at(0, 12));
    review->location.assign(L"Room 4");
    review->reminderSet = -1;
    review->isPrivate = 1;
    holiday = addAppointment(1, L"Holiday", at(1), at(2));
    holiday->allDay = 1;
    rent = addTask(L"Pay rent", at(0));
    rent->importance = 2;
  }
  AppointmentEntry* standup = nullptr;
  AppointmentEntry* review = nullptr;
  AppointmentEntry* holiday = nullptr;
  TaskEntry* rent = nullptr;
};

TEST_P(CalendarWeekTest, LinesBandsAndColours) {
  EXPECT_EQ(rebuild(), at(0, 12));
  const int L = lineHeight();
  const LONG height = kFontHeights[settings->textSize];

  EXPECT_EQ(textsInOrder(dc()),
            (std::vector<std::wstring>{L"Day 0", L"1", L"2", L"9:00-9:30:", L"Standup", L"11:00-12:00:",
                                       L"Review (Room 4)", L"Task:", L"Pay rent", L"Day 1", L"0", L"1", L"All day:",
                                       L"Holiday", L"Day 2", L"0", L"0", L"No upcoming appointments"}));
  // Titles in bold at the left, lines one pixel apart, each text right of its label.
  RECT title = mustFind(dc(), L"Day 0");
  EXPECT_EQ(title.left, 4);
  EXPECT_EQ(title.top, 0);
  EXPECT_EQ(title.right - title.left, measure(L"Day 0", height, 700).cx);
  EXPECT_EQ(title.bottom, L);
  RECT label = mustFind(dc(), L"9:00-9:30:");
  EXPECT_EQ(label.left, 35);
  EXPECT_EQ(label.right - label.left, measure(L"9:00-9:30:", height).cx);
  EXPECT_EQ(mustFind(dc(), L"Standup").left, label.right + 2);
  EXPECT_EQ(mustFind(dc(), L"1").left, 194);
  EXPECT_EQ(mustFind(dc(), L"2").left, 223);
  EXPECT_EQ(mustFind(dc(), L"Task:").top, 3 * L + 3);
  EXPECT_EQ(mustFind(dc(), L"Day 1").top, 4 * L + 3);
  EXPECT_EQ(mustFind(dc(), L"Holiday").top, 5 * L + 4);
  EXPECT_EQ(mustFind(dc(), L"No upcoming appointments").left, 8);
  EXPECT_EQ(mustFind(dc(), L"No upcoming appointments").top, 7 * L + 5);
  EXPECT_EQ(view->GetHeight(), 8 * L + 5 + 2);

  EXPECT_EQ(std::make_pair(standup->bandTop, standup->bandBottom), std::make_pair(LONG(L + 1), LONG(2 * L + 1)));
  EXPECT_EQ(std::make_pair(review->bandTop, review->bandBottom), std::make_pair(LONG(2 * L + 2), LONG(3 * L + 2)));
  EXPECT_EQ(std::make_pair(holiday->bandTop, holiday->bandBottom), std::make_pair(LONG(5 * L + 4), LONG(6 * L + 4)));
  EXPECT_EQ(rent->bandTop, kEntryNotDrawn);

  const bool clearType = settings->noClearType == 0;
  const COLORREF background = clearType ? kWhite : kKeyColour;
  const COLORREF text = clearType ? kClearTypeText : kHostTextColour;
  EXPECT_EQ(GetPixel(dc(), 239, 0), background);
  EXPECT_GT(countPixels(dc(), title, text), 0);
  EXPECT_GT(countPixels(dc(), mustFind(dc(), L"Standup"), text), 0);
  // Completion rule from the title to the task glyph, in the text colour.
  EXPECT_EQ(GetPixel(dc(), title.right + 2, L - 5), text);
  EXPECT_EQ(GetPixel(dc(), 179, L - 5), text);
  EXPECT_EQ(GetPixel(dc(), 180, L - 5), background);
  // Counter glyphs at their places: the clipboard's brown frame, the calendar page's black frame.
  EXPECT_EQ(GetPixel(dc(), 182, L - 10), RGB(150, 90, 30));
  EXPECT_EQ(GetPixel(dc(), 211, L - 9), RGB(0, 0, 0));
  // Reminder bell, private key and high-importance mark beside their lines.
  EXPECT_EQ(GetPixel(dc(), 6 + 5, 2 * L + 2 + 2), RGB(150, 110, 0));
  EXPECT_EQ(GetPixel(dc(), 20 + 1, 2 * L + 2 + 2 + 1), RGB(230, 180, 20));
  EXPECT_EQ(GetPixel(dc(), 9 + 1, 3 * L + 3 + 1 + 1), RGB(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(TextSizesAndSchemes, CalendarWeekTest,
                         testing::Combine(testing::Values(0, 1, 2, 3), testing::Values(0, 1)),
                         textSizeAndScheme);

struct SeparatorCase {
  const char* name;
  int style;
  bool counters;
  bool fullRule;     // under the title, x 4 to 237
  int midRuleRight;  // exclusive end of the rule beside the title; 0 when none
  bool taskCount;
  bool appointmentCount;
};

const SeparatorCase kSeparators[] = {
    {"full", 0, false, true, 0, false, false},        {"full_counters", 0, true, true, 0, false, true},
    {"completion", 1, false, false, 238, false, false}, {"completion_counters", 1, true, false, 180, true, true},
    {"none", 2, false, false, 0, false, false},       {"none_counters", 2, true, false, 0, false, true},
};

class DaySeparatorTest : public CalendarViewTest, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(DaySeparatorTest, RulesAndCounters) {
  const SeparatorCase& c = GetParam();
  settings->dayBreaker = c.style;
  settings->hideCounters = c.counters ? 0 : 1;
  settings->numOfDays = 1;
  addCaptions(1);
  addAppointment(0, L"A", at(0, 11), at(0, 12));
  addAppointment(0, L"B", at(0, 13), at(0, 14));
  addTask(L"T", at(0, 17));
  rebuild();
  const int B = lineHeight();
  const RECT title = mustFind(dc(), L"Day 0");

  EXPECT_EQ(GetPixel(dc(), 4, B + 1) == kHostTextColour, c.fullRule);
  EXPECT_EQ(GetPixel(dc(), 237, B + 1) == kHostTextColour, c.fullRule);
  EXPECT_NE(GetPixel(dc(), 3, B + 1), kHostTextColour);
  EXPECT_EQ(GetPixel(dc(), title.right + 2, B - 5) == kHostTextColour, c.midRuleRight != 0);
  if (c.midRuleRight) {
    EXPECT_EQ(GetPixel(dc(), c.midRuleRight - 1, B - 5), kHostTextColour);
    EXPECT_NE(GetPixel(dc(), title.right + 1, B - 5), kHostTextColour);
  }
  EXPECT_EQ(rectOf(dc(), L"1").has_value(), c.taskCount);
  EXPECT_EQ(rectOf(dc(), L"2").has_value(), c.appointmentCount);
  EXPECT_EQ(GetPixel(dc(), 211, B - 9) == RGB(0, 0, 0), c.appointmentCount);
  if (c.taskCount) {
    // The rules on both sides of the measured counts end at the next glyph and at the right edge.
    const RECT taskCount = mustFind(dc(), L"1");
    const RECT appointmentCount = mustFind(dc(), L"2");
    EXPECT_EQ(GetPixel(dc(), taskCount.right + 1, B - 5), kHostTextColour);
    EXPECT_EQ(GetPixel(dc(), 208, B - 5), kHostTextColour);
    EXPECT_EQ(GetPixel(dc(), appointmentCount.right + 1, B - 5), kHostTextColour);
    EXPECT_EQ(GetPixel(dc(), 237, B - 5), kHostTextColour);
    EXPECT_EQ(taskCount.top, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, DaySeparatorTest, testing::ValuesIn(kSeparators), testing_support::CaseName());

struct PassedCase {
  const char* name;
  int mode;
  bool drawn;
  COLORREF colour;
};

class PassedAppointmentTest : public CalendarViewTest, public testing::WithParamInterface<PassedCase> {};

TEST_P(PassedAppointmentTest, RegularGreyOrSkipped) {
  settings->appoPassedToday = GetParam().mode;
  settings->numOfDays = 1;
  addCaptions(1);
  AppointmentEntry* passed = addAppointment(0, L"Breakfast", at(0, 8), at(0, 9));
  EXPECT_EQ(rebuild(), kNoPendingExpiry);
  auto line = rectOf(dc(), L"Breakfast");
  ASSERT_EQ(line.has_value(), GetParam().drawn);
  if (GetParam().drawn) {
    EXPECT_GT(countPixels(dc(), *line, GetParam().colour), 0);
    EXPECT_GT(countPixels(dc(), mustFind(dc(), L"8:00-9:00:"), GetParam().colour), 0);
    EXPECT_EQ(passed->bandTop, line->top);
  } else {
    EXPECT_EQ(passed->bandTop, kEntryNotDrawn);
    EXPECT_EQ(textsInOrder(dc()),
              (std::vector<std::wstring>{L"Day 0", L"0", L"1", L"No more upcoming appointments today"}));
    EXPECT_EQ(mustFind(dc(), L"No more upcoming appointments today").left, 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PassedAppointmentTest,
                         testing::Values(PassedCase{"regular", 0, true, kHostTextColour},
                                         PassedCase{"grey", 1, true, RGB(90, 90, 90)},
                                         PassedCase{"skipped", 2, false, 0}),
                         testing_support::CaseName());

TEST_F(CalendarViewTest, NextExpiryIsTheEarliestEndStillToCome) {
  settings->appoPassedToday = 1;
  settings->numOfDays = 2;
  addCaptions(2);
  addAppointment(0, L"Over", at(0, 8), at(0, 9));
  AppointmentEntry* allDay = addAppointment(0, L"Fair", at(0), at(1));
  allDay->allDay = 1;
  addAppointment(0, L"Long", at(0, 11), at(0, 16));
  addAppointment(0, L"Short", at(0, 14), at(0, 15));
  addAppointment(1, L"Tomorrow", at(1, 7), at(1, 8));
  EXPECT_EQ(rebuild(), at(0, 15));
  EXPECT_TRUE(rectOf(dc(), L"All day:").has_value());
  EXPECT_GT(countPixels(dc(), mustFind(dc(), L"Fair"), kHostTextColour), 0);
}

struct EmptyCase {
  const char* name;
  int days;
  const wchar_t* message;
};

class EmptyCalendarTest : public CalendarViewTest, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyCalendarTest, OneMessageWhenEmptyDaysAreHidden) {
  settings->showEmptyDays = 0;
  settings->textSize = 0;
  settings->numOfDays = GetParam().days;
  addCaptions(GetParam().days);
  rebuild();
  EXPECT_EQ(textsInOrder(dc()), std::vector<std::wstring>{GetParam().message});
  RECT message = mustFind(dc(), GetParam().message);
  EXPECT_EQ(message.left, 12);
  EXPECT_EQ(message.top, 1);
  EXPECT_EQ(view->GetHeight(), std::max(1 + lineHeight() + 2, 20));
}

INSTANTIATE_TEST_SUITE_P(Days, EmptyCalendarTest,
                         testing::Values(EmptyCase{"no_days", 0, L"No upcoming appointments today"},
                                         EmptyCase{"one_day", 1, L"No upcoming appointments today"},
                                         EmptyCase{"two_days", 2, L"No upcoming appo. until tomorrow"},
                                         EmptyCase{"seven_days", 7, L"No upcoming appo. for the next 6 days"}),
                         testing_support::CaseName());

TEST_F(CalendarViewTest, EmptyDaysShownEachWithItsMessage) {
  settings->numOfDays = 2;
  settings->dayBreaker = 0;
  addCaptions(2);
  rebuild();
  EXPECT_EQ(textsInOrder(dc()), (std::vector<std::wstring>{L"Day 0", L"0", L"No upcoming appointments", L"Day 1", L"0",
                                                           L"No upcoming appointments"}));
  const int L = lineHeight();
  EXPECT_EQ(mustFind(dc(), L"Day 1").top, 2 * L + 1);
  EXPECT_EQ(view->GetHeight(), 4 * L + 2 + 2);
}

TEST_F(CalendarViewTest, CompletedTasksGiveADayItsTitleOnly) {
  settings->showEmptyDays = 0;
  settings->numOfDays = 3;
  addCaptions(3);
  addTask(L"Done today", at(0))->complete = -1;
  addTask(L"Done later", at(2, 9))->complete = -1;
  addTask(L"Open later", at(2, 10))->importance = 0;
  rebuild();
  EXPECT_EQ(textsInOrder(dc()),
            (std::vector<std::wstring>{L"Day 0", L"1", L"0", L"No more upcoming appointments today", L"Day 2", L"2",
                                       L"0", L"Task:", L"Open later"}));

  settings->hideTasksInCalendar = 1;
  rebuild();
  EXPECT_EQ(textsInOrder(dc()), std::vector<std::wstring>{L"No upcoming appo. for the next 2 days"});
}

TEST_F(CalendarViewTest, CategoryFilter) {
  settings->numOfDays = 1;
  settings->dayBreaker = 2;
  addCaptions(1);
  AppointmentEntry* work = addAppointment(0, L"Planning", at(0, 11), at(0, 12), L"Work, Travel");
  addTask(L"Report", at(0), L"Work");

  view->SetCategoryFilter(L"Home");
  rebuild();
  EXPECT_EQ(textsInOrder(dc()), (std::vector<std::wstring>{L"Day 0", L"1", L"No upcoming appointments"}));
  EXPECT_EQ(work->bandTop, kEntryNotDrawn);

  view->SetCategoryFilter(L"Travel");
  rebuild();
  EXPECT_EQ(textsInOrder(dc()), (std::vector<std::wstring>{L"Day 0", L"1", L"11:00-12:00:", L"Planning"}));

  view->SetCategoryFilter(L"Show All");
  rebuild();
  EXPECT_EQ(textsInOrder(dc()),
            (std::vector<std::wstring>{L"Day 0", L"1", L"11:00-12:00:", L"Planning", L"Task:", L"Report"}));

  view->SetCategoryFilter(L"work");  // case-sensitive
  rebuild();
  EXPECT_EQ(work->bandTop, kEntryNotDrawn);
}

TEST_F(CalendarViewTest, LocationAndTwelveHourLabels) {
  settings->numOfDays = 1;
  settings->timeFormat = 1;
  addCaptions(1);
  addAppointment(0, L"Lunch", at(0, 12, 30), at(0, 13, 15))->location.assign(L"Cafe");
  rebuild();
  EXPECT_TRUE(rectOf(dc(), L"12:30p-1:15p:").has_value());
  EXPECT_TRUE(rectOf(dc(), L"Lunch (Cafe)").has_value());
  settings->hideLocation = 1;
  rebuild();
  EXPECT_TRUE(rectOf(dc(), L"Lunch").has_value());
}

// A subject and location longer together than the formatter writes at once still give the line's 255.
TEST_F(CalendarViewTest, LongestSubjectAndLocationAreCutToTheLine) {
  settings->numOfDays = 1;
  addCaptions(1);
  AppointmentEntry* entry = addAppointment(0, std::wstring(699, L'x').c_str(), at(0, 11), at(0, 12));
  entry->location.assign(std::wstring(499, L'y').c_str());
  rebuild();
  std::wstring drawn;
  for (const auto& item : texts(dc()))
    if (item.text.find(L'x') != std::wstring::npos) drawn += item.text;
  EXPECT_EQ(drawn, std::wstring(255, L'x'));
}

// Thirty days of fourteen appointments each, 420 lines: about twice the rows of the first surface.
TEST_F(CalendarViewTest, ThirtyBusyDaysAreDrawnWhole) {
  settings->numOfDays = 30;
  store->setNumDays(30);
  addCaptions(30);
  for (int d = 0; d < 30; ++d)
    for (int i = 0; i < 14; ++i)
      addAppointment(d, (L"Slot " + std::to_wstring(d) + L"." + std::to_wstring(i)).c_str(), at(d, 8, 30 * i),
                     at(d, 8, 30 * i + 30));
  rebuild();
  const int L = lineHeight();
  ASSERT_GT(view->GetHeight(), 3000);
  EXPECT_EQ(view->GetHeight(), 30 * L + 420 * (L + 1) + 2);
  EXPECT_GE(gdi::findDC(dc())->surface->height, view->GetHeight());

  AppointmentEntry* last = store->dayList(29).head();
  while (last->next) last = last->next;
  EXPECT_EQ(last->bandBottom, view->GetHeight() - 2);
  const RECT lastLine = mustFind(dc(), L"Slot 29.13");
  EXPECT_EQ(lastLine.top, last->bandTop);
  EXPECT_GT(countPixels(dc(), lastLine, kHostTextColour), 0);
  EXPECT_EQ(texts(dc()).size(), 30u * 3 + 420 * 2);  // titles with two counters, labels and lines
}

// Forty appointments a day for thirty days would take about 17 000 rows.
TEST_F(CalendarViewTest, TooTallContentEndsWithTheCountOfWhatIsLeftOut) {
  settings->numOfDays = 30;
  store->setNumDays(30);
  addCaptions(30);
  std::vector<AppointmentEntry*> entries;
  for (int d = 0; d < 30; ++d)
    for (int i = 0; i < 40; ++i) entries.push_back(addAppointment(d, L"Slot", at(d, 8, 10 * i), at(d, 8, 10 * i + 10)));
  rebuild();
  const int height = view->GetHeight();
  EXPECT_LE(height, 8192);
  EXPECT_GT(height, 8192 - 3 * lineHeight());
  EXPECT_EQ(gdi::findDC(dc())->surface->height, 8192);

  LONG lowestBand = 0;
  int notDrawn = 0;
  for (const AppointmentEntry* entry : entries) {
    if (entry->bandTop == kEntryNotDrawn) ++notDrawn;
    lowestBand = std::max(lowestBand, entry->bandBottom);
  }
  const std::wstring closing = L"+ " + std::to_wstring(notDrawn) + L" more";
  const RECT closingLine = mustFind(dc(), closing);
  EXPECT_EQ(closingLine.left, 12);
  EXPECT_EQ(closingLine.top, lowestBand + 1);
  EXPECT_EQ(height, closingLine.bottom + 2);
  for (const auto& item : texts(dc())) {
    if (item.text == closing) continue;
    EXPECT_LE(item.rect.bottom, closingLine.top) << item.rect.top;
  }
  EXPECT_GT(countPixels(dc(), closingLine, kHostTextColour), 0);
  DWORD oid = 0;
  EXPECT_FALSE(store->hitTestAppointment(closingLine.top + 2, &oid));
  EXPECT_EQ(oid, 0u);
}

// The surface a view is drawn on stays from one rebuild to the next while the content fits in it; taller
// content gets a taller one, and content that fits the first 3000 rows again gives it back.
TEST_F(CalendarViewTest, SurfaceIsKeptWhileTheContentFits) {
  settings->numOfDays = 2;
  store->setNumDays(2);
  addCaptions(2);
  std::vector<AppointmentEntry*> entries;
  for (int i = 0; i < 10; ++i) entries.push_back(addAppointment(1, L"Slot", at(1, 8, i), at(1, 9)));
  rebuild();
  const HDC first = dc();
  const auto counted = device::accounting().snapshot();
  store->dayList(1).remove(entries.back());
  rebuild();
  EXPECT_EQ(dc(), first);
  EXPECT_EQ(device::accounting().differences(counted), "");
  EXPECT_EQ(gdi::findDC(dc())->surface->height, 3000);
  // Rows below the content hold the background, and no text of the line drawn there before.
  const LONG content = view->GetHeight();
  EXPECT_EQ(countPixels(dc(), RECT{0, content, 240, content + 20}, kKeyColour), 240 * 20);
  for (const auto& item : texts(dc())) EXPECT_LT(item.rect.bottom, content);
  // Another background reaches the rows far below the content as well, and back again.
  settings->noClearType = 0;
  rebuild();
  EXPECT_EQ(countPixels(dc(), RECT{0, 2980, 240, 3000}, kWhite), 240 * 20);
  settings->noClearType = 1;
  rebuild();
  EXPECT_EQ(countPixels(dc(), RECT{0, content, 240, 3000}, kKeyColour), 240 * (3000 - content));

  for (int i = 0; i < 300; ++i) addAppointment(1, L"More", at(1, 10), at(1, 11));
  rebuild();
  ASSERT_GT(view->GetHeight(), 3000);
  EXPECT_GE(gdi::findDC(dc())->surface->height, view->GetHeight());
  EXPECT_TRUE(rectOf(dc(), L"More").has_value());
  while (store->dayList(1).count() > 1) store->dayList(1).remove(store->dayList(1).head());
  rebuild();
  EXPECT_EQ(gdi::findDC(dc())->surface->height, 3000);
  EXPECT_EQ(device::accounting().differences(counted), "");
}

TEST_F(CalendarViewTest, RebuildsLeakNothing) {
  settings->numOfDays = 3;
  addCaptions(3);
  addAppointment(0, L"Review", at(0, 11), at(0, 12))->reminderSet = -1;
  addTask(L"Pay", at(1))->importance = 2;
  expectRebuildsLeakNothing();
}

}  // namespace
}  // namespace render_tests
