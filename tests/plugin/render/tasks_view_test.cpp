// The tasks view: labels, check boxes, overdue red, bold due days, strike-out, icons, bands and messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "render/tasks_view.h"
#include "view_fixture.h"

namespace render_tests {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCheckBoxFill = RGB(220, 220, 255);

using TasksViewTest = SingleViewTest<TasksView>;

// Five tasks in due-date order: none, two overdue (one of them done), one due today, one tomorrow.
class TaskListTest : public SizesAndSchemesTest<TasksView> {
 protected:
  void SetUp() override {
    SizesAndSchemesTest::SetUp();
    plan = addTask(L"Plan trip", 0.0);
    plan->importance = 0;
    taxes = addTask(L"File taxes", at(-1));
    taxes->importance = 2;
    taxes->isPrivate = 1;
    call = addTask(L"Call mom", at(0, 18));
    chore = addTask(L"Old chore", at(-2));
    chore->complete = -1;
    milk = addTask(L"Buy milk", at(1));
  }
  TaskEntry* plan = nullptr;
  TaskEntry* taxes = nullptr;
  TaskEntry* call = nullptr;
  TaskEntry* chore = nullptr;
  TaskEntry* milk = nullptr;
};

TEST_P(TaskListTest, LinesBandsAndColours) {
  EXPECT_TRUE(rebuild());
  const int L = lineHeight();
  const LONG height = kFontHeights[settings->textSize];
  const bool clearType = settings->noClearType == 0;
  const COLORREF text = clearType ? kClearTypeText : kHostTextColour;
  const COLORREF background = clearType ? kWhite : kKeyColour;

  EXPECT_EQ(textsInOrder(dc()),
            (std::vector<std::wstring>{L"[No due]", L"Plan trip", L"[1/13/2026]", L"Old chore", L"[1/14/2026]",
                                       L"File taxes", L"[1/15/2026]", L"Call mom", L"[1/16/2026]", L"Buy milk"}));
  TaskEntry* inOrder[] = {plan, chore, taxes, call, milk};
  const wchar_t* labels[] = {L"[No due]", L"[1/13/2026]", L"[1/14/2026]", L"[1/15/2026]", L"[1/16/2026]"};
  const bool bold[] = {false, true, true, true, false};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const int top = 1 + i * (L + 1);
    RECT label = mustFind(dc(), labels[i]);
    EXPECT_EQ(label.left, 43);
    EXPECT_EQ(label.top, top);
    EXPECT_EQ(label.right - label.left, measure(labels[i], height, bold[i] ? 700 : 0).cx);
    EXPECT_EQ(mustFind(dc(), inOrder[i]->subject.c_str()).left, label.right + 2);
    EXPECT_EQ(std::make_pair(inOrder[i]->bandTop, inOrder[i]->bandBottom), std::make_pair(LONG(top), LONG(top + L)));
    // The check box: filled inside, outlined in the text colour whatever the line's colour.
    EXPECT_EQ(GetPixel(dc(), 33, top + 5), kCheckBoxFill);
    EXPECT_EQ(GetPixel(dc(), 30, top + 3), text);
    EXPECT_EQ(GetPixel(dc(), 38, top + 11), text);
    EXPECT_EQ(GetPixel(dc(), 34, top + 9) == text, inOrder[i] == chore);  // the tick
  }
  EXPECT_EQ(view->GetHeight(), 5 * (L + 1) + 2);

  // Overdue lines are red, done or not; the others keep the text colour.
  EXPECT_GT(countPixels(dc(), mustFind(dc(), L"File taxes"), kRed), 0);
  EXPECT_EQ(countPixels(dc(), mustFind(dc(), L"File taxes"), text), 0);
  EXPECT_GT(countPixels(dc(), mustFind(dc(), L"[1/13/2026]"), kRed), 0);
  EXPECT_GT(countPixels(dc(), mustFind(dc(), L"Call mom"), text), 0);
  EXPECT_EQ(countPixels(dc(), mustFind(dc(), L"Call mom"), kRed), 0);
  EXPECT_EQ(GetPixel(dc(), 239, 0), background);

  // Only the completed task is struck through: a red line across its whole subject.
  RECT struck = mustFind(dc(), L"Old chore");
  EXPECT_GE(longestRun(dc(), struck, kRed), struck.right - struck.left - 1);
  RECT open = mustFind(dc(), L"File taxes");
  EXPECT_LT(longestRun(dc(), open, kRed), (open.right - open.left) / 2);

  // Icons: low importance arrow, private key and high importance mark.
  EXPECT_EQ(GetPixel(dc(), 16 + 3, 1 + 1), RGB(0, 70, 220));
  const int taxesTop = taxes->bandTop;
  EXPECT_EQ(GetPixel(dc(), 4 + 1, taxesTop + 2 + 1), RGB(230, 180, 20));
  EXPECT_EQ(GetPixel(dc(), 18 + 1, taxesTop + 1 + 1), kRed);
}

INSTANTIATE_TEST_SUITE_P(TextSizesAndSchemes, TaskListTest,
                         testing::Combine(testing::Values(0, 1, 2, 3), testing::Values(0, 1)),
                         textSizeAndScheme);

TEST_F(TasksViewTest, HiddenCompletedTasksCannotBeHit) {
  settings->showCompletedTasks = 0;
  TaskEntry* done = addTask(L"Done", at(0));
  done->complete = -1;
  TaskEntry* open = addTask(L"Open", at(2));
  EXPECT_FALSE(rebuild());
  EXPECT_EQ(textsInOrder(dc()), (std::vector<std::wstring>{L"[1/17/2026]", L"Open"}));
  EXPECT_EQ(done->bandTop, kEntryNotDrawn);
  EXPECT_EQ(done->bandBottom, kEntryNotDrawn);
  EXPECT_EQ(open->bandTop, 1);
}

TEST_F(TasksViewTest, OnlyDrawnTasksRaiseTheDueTodayFlag) {
  addTask(L"Today at work", at(0, 9), L"Work");
  addTask(L"Someday", 0.0, L"Home");
  view->SetCategoryFilter(L"Home");
  EXPECT_FALSE(rebuild());
  EXPECT_EQ(textsInOrder(dc()), (std::vector<std::wstring>{L"[No due]", L"Someday"}));
  view->SetCategoryFilter(L"All");
  EXPECT_TRUE(rebuild());
}

TEST_F(TasksViewTest, MessageWhenNothingIsShown) {
  for (const wchar_t* filter : {L"", L"Nothing matches"}) {
    SCOPED_TRACE(testing::Message() << "filter " << (filter[0] ? "set" : "empty"));
    if (filter[0]) addTask(L"Hidden", at(0), L"Work");
    view->SetCategoryFilter(filter);
    EXPECT_FALSE(rebuild());
    EXPECT_EQ(textsInOrder(dc()), std::vector<std::wstring>{L"There are currently no tasks"});
    RECT message = mustFind(dc(), L"There are currently no tasks");
    EXPECT_EQ(message.left, 12);
    EXPECT_EQ(message.top, 1);
    EXPECT_EQ(view->GetHeight(), 1 + lineHeight() + 2);
  }
}

TEST_F(TasksViewTest, LongSubjectWrapsAndWidensTheBand) {
  settings->textSize = 3;
  TaskEntry* task = addTask(L"Collect the receipts of the whole year and sort them by month", 0.0);
  rebuild();
  const int L = lineHeight();
  const LONG subjectLeft = mustFind(dc(), L"[No due]").right + 2;
  int wrappedLines = 0;
  for (const auto& item : texts(dc())) {
    if (item.rect.left != subjectLeft) continue;
    EXPECT_EQ(item.rect.top, task->bandTop + wrappedLines * L);
    EXPECT_LE(item.rect.right, 236);
    ++wrappedLines;
  }
  EXPECT_GE(wrappedLines, 2);
  EXPECT_EQ(task->bandBottom - task->bandTop, wrappedLines * L);
  EXPECT_EQ(view->GetHeight(), 1 + wrappedLines * L + 2);
}

// The due-today flag comes only from tasks drawn: a task due today past the cut does not raise it.
TEST_F(TasksViewTest, TooManyTasksEndWithTheCountOfTheRest) {
  for (int i = 0; i < 1000; ++i) addTask(L"Someday", 0.0);
  TaskEntry* dueToday = addTask(L"Today", at(0));  // listed after the tasks without a due date
  EXPECT_FALSE(rebuild());
  EXPECT_EQ(dueToday->bandTop, kEntryNotDrawn);
  EXPECT_LE(view->GetHeight(), 8192);
  int drawn = 0;
  for (TaskEntry* task = store->tasks().head(); task; task = task->next) drawn += task->bandTop != kEntryNotDrawn;
  const std::wstring closing = L"+ " + std::to_wstring(1001 - drawn) + L" more";
  EXPECT_EQ(textsInOrder(dc()).back(), closing);
  EXPECT_EQ(view->GetHeight(), mustFind(dc(), closing).bottom + 2);
}

TEST_F(TasksViewTest, RebuildsLeakNothing) {
  addTask(L"Overdue", at(-1))->importance = 2;
  addTask(L"Private", at(0))->isPrivate = 1;
  addTask(L"Low", 0.0)->importance = 0;
  expectRebuildsLeakNothing();
}

}  // namespace
}  // namespace render_tests
