// The timers of the device: each has a due time on the device clock; fired ones become WM_TIMER when asked.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "winuser.h"

namespace user {

struct Timer {
  HWND window = nullptr;  // nullptr: a thread timer, reached by its generated id
  UINT_PTR id = 0;
  UINT period = 0;
  TIMERPROC procedure = nullptr;
  int64_t due = 0;        // device UTC ms
  uint64_t order = 0;     // creation order, breaks ties between timers due at the same moment
};

class TimerList {
 public:
  // Creates or resets (same window and id) a timer; returns its id, a fresh one for a thread timer or id 0.
  UINT_PTR set(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure, int64_t now);
  bool kill(HWND window, UINT_PTR id);
  void killAll(HWND window);
  // The timer due earliest at NOW for the window filter (nullptr: any), or nullptr.
  const Timer* firstDue(int64_t now, HWND filter) const;
  // After its WM_TIMER was taken: the next due time on the timer's own cadence, later than NOW. Periods
  // missed while nobody asked are dropped, since WM_TIMER is a low-priority message that never piles up.
  void rearm(HWND window, UINT_PTR id, int64_t now);
  std::optional<int64_t> nextDue() const;
  // Moves every due time by DELTA (the clock was set back: each timer keeps the wait it had left).
  void shift(int64_t delta);
  bool empty() const { return timers_.empty(); }

 private:
  Timer* find(HWND window, UINT_PTR id);
  std::vector<Timer> timers_;
  uint64_t nextOrder_ = 0;
  UINT_PTR nextThreadId_ = 0;
};

}  // namespace user
