// Timers on the device clock: due order as the clock advances, reset, kill results, thread timers, Sleep.
#include <gtest/gtest.h>

#include "support/last_error.h"
#include "user_fixture.h"

using testing_support::setLastErrorSentinel;

namespace user_tests {
namespace {

class TimerTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    window = make(WS_VISIBLE, 0, 0, 10, 10);
    user::pumpUntilIdle();
    start = GetTickCount();
    handler() = [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_TIMER) fired.emplace_back(wParam, GetTickCount() - start);
      return std::nullopt;
    };
  }
  HWND window = nullptr;
  DWORD start = 0;
  std::vector<std::pair<WPARAM, DWORD>> fired;  // (timer id, ms since the test began)
};

TEST_F(TimerTest, TwoPeriodsFireInDueOrderAsTheClockAdvances) {
  EXPECT_EQ(SetTimer(window, 1, 300, nullptr), 1u);
  EXPECT_EQ(SetTimer(window, 2, 500, nullptr), 2u);
  user::advanceClock(1000);
  std::vector<std::pair<WPARAM, DWORD>> expected = {{1, 300}, {2, 500}, {1, 600}, {1, 900}, {2, 1000}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(GetTickCount() - start, 1000u);
}

TEST_F(TimerTest, SettingAnIdAgainRestartsIt) {
  SetTimer(window, 1, 500, nullptr);
  user::advanceClock(300);
  SetTimer(window, 1, 500, nullptr);
  user::advanceClock(1000);
  std::vector<std::pair<WPARAM, DWORD>> expected = {{1, 800}, {1, 1300}};
  EXPECT_EQ(fired, expected);
}

TEST_F(TimerTest, KillTimerSaysWhetherItWasRunning) {
  SetTimer(window, 4, 100, nullptr);
  EXPECT_TRUE(KillTimer(window, 4));
  setLastErrorSentinel();
  EXPECT_FALSE(KillTimer(window, 4));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  user::advanceClock(500);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, ATimerKilledFromItsOwnHandlerStops) {
  handler() = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) {
      fired.emplace_back(wParam, GetTickCount() - start);
      KillTimer(hwnd, wParam);
    }
    return std::nullopt;
  };
  SetTimer(window, 3, 250, nullptr);
  user::advanceClock(2000);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerTest, MissedPeriodsAreCoalesced) {
  SetTimer(window, 1, 100, nullptr);
  // The clock jumps without the pump running: the timer is owed once, then keeps its cadence.
  dev->clock().advanceTo(dev->clock().nowUtcMs() + 1050);
  user::pumpUntilIdle();
  user::advanceClock(100);
  std::vector<std::pair<WPARAM, DWORD>> expected = {{1, 1050}, {1, 1100}};
  EXPECT_EQ(fired, expected);
}

std::vector<std::pair<UINT_PTR, DWORD>>* threadFired;
void CALLBACK threadTimerProcedure(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
  threadFired->emplace_back(id, GetTickCount());
}

TEST_F(TimerTest, ThreadTimersGetFreshIdsAndCallTheirProcedure) {
  std::vector<std::pair<UINT_PTR, DWORD>> calls;
  threadFired = &calls;
  UINT_PTR a = SetTimer(nullptr, 1, 100, threadTimerProcedure);
  UINT_PTR b = SetTimer(nullptr, 1, 150, threadTimerProcedure);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  user::advanceClock(150);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, a);
  EXPECT_EQ(calls[1].first, b);
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_TRUE(KillTimer(nullptr, b));
  EXPECT_TRUE(fired.empty());  // nothing went to the window
}

TEST_F(TimerTest, AWindowTimerAskedWithIdZeroGetsAFreshNonzeroId) {
  SetTimer(window, 1, 400, nullptr);
  UINT_PTR first = SetTimer(window, 0, 100, nullptr);
  UINT_PTR second = SetTimer(window, 0, 300, nullptr);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_NE(first, 1u);
  user::advanceClock(300);
  std::vector<std::pair<WPARAM, DWORD>> expected = {{first, 100}, {first, 200}, {first, 300}, {second, 300}};
  EXPECT_EQ(fired, expected);
  EXPECT_TRUE(KillTimer(window, first));
  EXPECT_TRUE(KillTimer(window, second));
  EXPECT_TRUE(KillTimer(window, 1));
}

TEST_F(TimerTest, SleepServesTheWindowsWhileTheClockMoves) {
  SetTimer(window, 9, 100, nullptr);
  Sleep(250);
  std::vector<std::pair<WPARAM, DWORD>> expected = {{9, 100}, {9, 200}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(GetTickCount() - start, 250u);
  ASSERT_TRUE(user::nextTimerDueMs().has_value());
  EXPECT_EQ(*user::nextTimerDueMs() - dev->clock().nowUtcMs(), 50);
}

// A person setting the time: back keeps each timer's remaining wait; forward lets the time pass (one firing).
TEST_F(TimerTest, SettingTheClockBackKeepsTheWaitAndForwardFiresOnce) {
  SetTimer(window, 1, 1000, nullptr);
  user::advanceClock(400);
  user::setClockLocal(device::utcMsToLocal(dev->clock().nowUtcMs() - 3'600'000));
  user::pumpUntilIdle();
  EXPECT_TRUE(fired.empty());
  ASSERT_TRUE(user::nextTimerDueMs().has_value());
  EXPECT_EQ(*user::nextTimerDueMs() - dev->clock().nowUtcMs(), 600);
  user::setClockLocal(device::utcMsToLocal(dev->clock().nowUtcMs() + 86'400'000));
  user::pumpUntilIdle();
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(*user::nextTimerDueMs() - dev->clock().nowUtcMs(), 600);  // on its own cadence
}

}  // namespace
}  // namespace user_tests
