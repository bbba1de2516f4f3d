// Timer bookkeeping: creation, reset, removal and the due order.
#include "user/timer_list.h"

#include <algorithm>

namespace user {

namespace {
// Shorter periods are raised to this, as the desktop does, so a zero period cannot stall the clock.
constexpr UINT kMinimumPeriodMs = 10;
constexpr UINT_PTR kFirstThreadTimerId = 0x7F00;
}  // namespace

Timer* TimerList::find(HWND window, UINT_PTR id) {
  for (auto& timer : timers_)
    if (timer.window == window && timer.id == id) return &timer;
  return nullptr;
}

UINT_PTR TimerList::set(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure, int64_t now) {
  period = std::max(period, kMinimumPeriodMs);
  if (!window || id == 0) {
    // A thread timer always gets a fresh id, the given one ignored; so does a window's timer asked for with id 0,
    // since WM_TIMER and KillTimer need a nonzero id to name it.
    do {
      id = kFirstThreadTimerId + ++nextThreadId_;
    } while (find(window, id));
  }
  Timer* timer = find(window, id);
  if (!timer) {
    timers_.push_back(Timer{window, id, 0, nullptr, 0, 0});
    timer = &timers_.back();
  }
  timer->period = period;
  timer->procedure = procedure;
  timer->due = now + period;
  timer->order = nextOrder_++;
  return id;
}

bool TimerList::kill(HWND window, UINT_PTR id) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void TimerList::killAll(HWND window) {
  std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

const Timer* TimerList::firstDue(int64_t now, HWND filter) const {
  const Timer* best = nullptr;
  for (auto& timer : timers_) {
    if (timer.due > now || (filter && timer.window != filter)) continue;
    if (!best || timer.due < best->due || (timer.due == best->due && timer.order < best->order)) best = &timer;
  }
  return best;
}

void TimerList::rearm(HWND window, UINT_PTR id, int64_t now) {
  Timer* timer = find(window, id);
  if (!timer) return;
  timer->due += timer->period;
  if (timer->due <= now) timer->due += ((now - timer->due) / timer->period + 1) * timer->period;
}

std::optional<int64_t> TimerList::nextDue() const {
  std::optional<int64_t> earliest;
  for (auto& timer : timers_)
    if (!earliest || timer.due < *earliest) earliest = timer.due;
  return earliest;
}

void TimerList::shift(int64_t delta) {
  for (auto& timer : timers_) timer.due += delta;
}

}  // namespace user
