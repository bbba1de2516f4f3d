// The real-time input source: work from the web threads, due timers and the outside store's changes.
#include "live_device.h"

#include <algorithm>
#include <cstdio>

#include "gdi/gdi_state.h"
#include "kernel/device.h"
#include "today/today_screen.h"

namespace emulator::web {
namespace {

// An idle device still looks at least this often for due timers and another process's store changes.
constexpr int64_t kLongestWaitMs = 50;
// A loop that leaves a due timer waiting (it filters for one window) must not spin.
constexpr int64_t kShortestWaitMs = 5;

}  // namespace

std::string deviceClockText() {
  SYSTEMTIME t = device::clock().localTime();
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  return text;
}

std::optional<Outcome> LiveDevice::call(Work work, std::chrono::milliseconds timeout) {
  std::future<Outcome> outcome;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return std::nullopt;
    pending_.push_back(Pending{std::move(work), {}});
    outcome = pending_.back().promise.get_future();
  }
  wake_.notify_all();
  if (outcome.wait_for(timeout) != std::future_status::ready) return std::nullopt;
  try {
    return outcome.get();
  } catch (const std::future_error&) {
    return std::nullopt;  // dropped at the stop
  }
}

void LiveDevice::requestStop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void LiveDevice::publishScreen() {
  const gdi::Surface& screen = gdi::screen();
  Snapshot snapshot;
  snapshot.width = screen.width;
  snapshot.height = screen.height;
  snapshot.pixels.assign(screen.pixels.begin(), screen.pixels.end());
  snapshot.texts = visibleTexts();
  std::string ignored;
  snapshot.item = today::itemRect(L"Norvane", &ignored);
  snapshot.log = device::eventLog().lines();
  snapshot.clock = deviceClockText();
  snapshot.recording = recording_;
  publication_.publish(std::move(snapshot));
}

bool LiveDevice::next() { return serve(false); }
bool LiveDevice::nextAtTopLevel() { return serve(true); }

bool LiveDevice::serve(bool atTopLevel) {
  publishScreen();
  std::unique_lock lock(mutex_);
  if (stopping_) {
    pending_.clear();  // their callers see the stop
    return false;
  }
  // Work that needs the outermost loop stays queued behind a nested one; the rest runs in order.
  if (!pending_.empty()) {
    Pending item = std::move(pending_.front());
    pending_.pop_front();
    lock.unlock();
    Outcome outcome;
    try {
      outcome = item.work(atTopLevel);
    } catch (const std::exception& e) {
      outcome = Outcome{false, "", e.what()};
    }
    item.promise.set_value(std::move(outcome));
    return true;
  }
  int64_t wait = kLongestWaitMs;
  if (auto due = user::nextTimerDueMs())
    wait = std::clamp<int64_t>(*due - device::clock().nowUtcMs(), kShortestWaitMs, kLongestWaitMs);
  wake_.wait_for(lock, std::chrono::milliseconds(wait));
  return !stopping_;
}

}  // namespace emulator::web
