// Scrolling a long calendar with the chevrons: 10 pixels per 70 ms to the exact end or the top, and the coast
// of 8, 6 and 3 pixels with two 50 ms pauses when the stylus is lifted early.
#include <gtest/gtest.h>

#include <map>

#include "plugin/interaction/tap_fixture.h"
#include "today/today_screen.h"

namespace item_testing {
namespace {

// Large icons, item height 120.
constexpr int kHeader = 24;
constexpr int kItemHeight = 120;
constexpr int kChevronX = 230;
constexpr int kDownChevronY = 110;
constexpr int kUpChevronY = 31;
constexpr uint32_t kChevronInk = 0x003C7B;

class ScrollingTest : public TapTest {
 protected:
  void SetUp() override {
    TapTest::SetUp();
    setSetting(L"dNumOfDays", 30);
    bootSettled();
  }
  // The tops of the texts shown whole in the view area, by text (texts shown twice left out).
  std::map<std::string, int> viewTexts() {
    std::map<std::string, int> tops;
    std::map<std::string, int> seen;
    RECT item = itemRect();
    for (const auto& shown : screenTexts()) {
      if (shown.rect.top < item.top + kHeader || shown.rect.bottom > item.top + kItemHeight) continue;
      if (++seen[shown.text] == 1) tops[shown.text] = shown.rect.top - item.top;
      else tops.erase(shown.text);
    }
    return tops;
  }
  // How far the content moved from BEFORE to now (negative: toward the end).
  int movedSince(const std::map<std::string, int>& before) {
    for (const auto& [text, top] : viewTexts()) {
      auto was = before.find(text);
      if (was != before.end()) return top - was->second;
    }
    ADD_FAILURE() << "no text shows before and after";
    return 0;
  }
  int stepFor(int ms) {
    auto before = viewTexts();
    advance(ms);
    return movedSince(before);
  }
  // Lifts the stylus; returns how far the coast moved the content and the device time it took.
  std::pair<int, DWORD> release(int y) {
    auto before = viewTexts();
    const DWORD start = GetTickCount();
    releaseItem(kChevronX, y);
    run();
    return {movedSince(before), GetTickCount() - start};
  }
  bool chevronShows(int y) {
    for (int dy = -6; dy <= 6; ++dy)
      for (int x = 225; x < 238; ++x)
        if (itemPixel(x, y + dy) == kChevronInk) return true;
    return false;
  }
};

TEST_F(ScrollingTest, DownChevronScrollsTenPixelsAStepToTheExactEnd) {
  EXPECT_TRUE(chevronShows(kDownChevronY));
  EXPECT_FALSE(chevronShows(kUpChevronY));
  pressItem(kChevronX, kDownChevronY);
  run();
  std::vector<int> steps;
  for (int step = 0; step < 200; ++step) {
    int moved = stepFor(70);
    if (moved == 0) break;
    steps.push_back(moved);
  }
  ASSERT_GT(steps.size(), 10u);
  for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i], -10) << "step " << i;
  EXPECT_LT(steps.back(), 0);
  EXPECT_GT(steps.back(), -10) << "the last step stops at the end";
  EXPECT_EQ(stepFor(700), 0) << "the timer stopped itself";
  EXPECT_FALSE(chevronShows(kDownChevronY));
  EXPECT_TRUE(chevronShows(kUpChevronY));
  EXPECT_TRUE(showsText("Friday, Feb 13 2026"));
  // At the end the release does not coast.
  auto [coast, took] = release(kDownChevronY);
  EXPECT_EQ(coast, 0);
  EXPECT_EQ(took, 0u);
}

TEST_F(ScrollingTest, ReleaseCoastsTowardTheEnd) {
  pressItem(kChevronX, kDownChevronY);
  run();
  EXPECT_EQ(stepFor(140), -20);
  auto [coast, took] = release(kDownChevronY);
  EXPECT_EQ(coast, -8 - 6 - 3);
  EXPECT_EQ(took, 100u);
  EXPECT_EQ(stepFor(700), 0) << "the timer is gone";
}

TEST_F(ScrollingTest, UpChevronAndItsCoastStopAtTheTop) {
  pressItem(kChevronX, kDownChevronY);
  run();
  EXPECT_EQ(stepFor(140), -20);
  release(kDownChevronY);  // at -37
  EXPECT_TRUE(chevronShows(kUpChevronY));

  pressItem(kChevronX, kUpChevronY);
  run();
  EXPECT_EQ(stepFor(70), 10);  // -27
  auto [coast, took] = release(kUpChevronY);
  EXPECT_EQ(coast, 8 + 6 + 3);  // -10
  EXPECT_EQ(took, 100u);

  // From -10 the coast's 8 and then 2 pixels reach the top and stop there.
  pressItem(kChevronX, kUpChevronY);
  auto [last, lastTook] = release(kUpChevronY);
  EXPECT_EQ(last, 10);
  EXPECT_EQ(lastTook, 50u);
  EXPECT_FALSE(chevronShows(kUpChevronY));

  // At the top the up chevron is gone; a tap where it was starts nothing.
  pressItem(kChevronX, kUpChevronY);
  run();
  EXPECT_EQ(stepFor(700), 0);
  releaseItem(kChevronX, kUpChevronY);
  run();
}

// "Open software" starts the tab's program from any tap in the view area, but the chevrons still scroll.
TEST_F(ScrollingTest, ChevronsScrollWhenTapsOpenTheProgram) {
  setSetting(L"OnClick", 2);
  today::stop();
  bootSettled();
  pressItem(kChevronX, kDownChevronY);
  run();
  EXPECT_EQ(stepFor(70), -10);
  release(kDownChevronY);
  EXPECT_TRUE(logLines("launch").empty());
}

// Content a few pixels taller than the view area (five tasks under small icons in the lowest item): one step
// reaches the end and stops the timer, and the release does not coast.
TEST_F(TapTest, OneStepToAnEndLessThanTenPixelsAway) {
  setSetting(L"dBarIcons", 0);
  setSetting(L"dHeightLimit", 0);
  for (const wchar_t* subject : {L"One", L"Two", L"Three", L"Four", L"Five"}) addTask(subject, "2026-01-16");
  bootSettled();
  tapItem(213, 7);  // Tasks
  run();
  auto before = textTop("One");
  ASSERT_TRUE(before.has_value());
  const int chevronY = 80 - 9;
  pressItem(kChevronX, chevronY);
  run();
  advance(70);
  auto after = textTop("One");
  ASSERT_TRUE(after.has_value());
  const int moved = *after - *before;
  EXPECT_LT(moved, 0);
  EXPECT_GT(moved, -10);
  advance(700);
  EXPECT_EQ(textTop("One"), after) << "the timer stopped itself";
  const DWORD start = GetTickCount();
  releaseItem(kChevronX, chevronY);
  run();
  EXPECT_EQ(textTop("One"), after);
  EXPECT_EQ(GetTickCount() - start, 0u) << "no coast";
}

}  // namespace
}  // namespace item_testing
