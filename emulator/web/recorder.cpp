// Turning live actions into scenario lines.
#include "recorder.h"

#include "script_syntax.h"

namespace emulator::web {
namespace {

constexpr int64_t kHoldMs = 500;           // a press this long in place is a tap-and-hold
constexpr int64_t kGapResolutionMs = 100;  // shorter pauses are not written

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom; }

std::string point(POINT p, const std::optional<RECT>& item) {
  if (item && inside(*item, p))
    return std::to_string(p.x - item->left) + " " + std::to_string(p.y - item->top) + " in Norvane";
  return std::to_string(p.x) + " " + std::to_string(p.y);
}

}  // namespace

std::string durationText(int64_t ms) {
  if (ms % 3'600'000 == 0 && ms > 0) return std::to_string(ms / 3'600'000) + "h";
  if (ms % 60'000 == 0 && ms > 0) return std::to_string(ms / 60'000) + "min";
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + "s";
  return std::to_string(ms) + "ms";
}

void Recorder::start(const std::string& clockLine, int64_t now) {
  active_ = true;
  lines_ = {"# Recorded on the live device; replay with: norvane-emu --device DIR script FILE", clockLine, "boot"};
  last_ = now;
  typing_.clear();
  downAt_.reset();
}

void Recorder::stop() {
  flushTyping();
  active_ = false;
}

void Recorder::flushTyping() {
  if (typing_.empty()) return;
  lines_.push_back("type " + quote(typing_));
  typing_.clear();
}

void Recorder::emit(const std::string& text, int64_t now) {
  flushTyping();
  int64_t gap = (now - last_) / kGapResolutionMs * kGapResolutionMs;
  if (gap > 0) lines_.push_back("advance " + durationText(gap));
  last_ += gap;
  lines_.push_back(text);
}

void Recorder::stylusDown(POINT at, const std::optional<RECT>& item, int64_t now) {
  if (!active_) return;
  flushTyping();
  downAt_ = at;
  downItem_ = item;
  downTime_ = now;
}

void Recorder::stylusUp(POINT at, const std::optional<RECT>& item, int64_t now) {
  if (!active_ || !downAt_) return;
  POINT down = *downAt_;
  downAt_.reset();
  int64_t held = now - downTime_;
  if (down.x == at.x && down.y == at.y) {
    if (held < kHoldMs) {
      emit("tap " + point(down, downItem_), downTime_);
    } else {
      emit("hold " + point(down, downItem_) + " " + durationText(held / kGapResolutionMs * kGapResolutionMs),
           downTime_);
      last_ = downTime_ + held / kGapResolutionMs * kGapResolutionMs;
    }
    return;
  }
  emit("press " + point(down, downItem_), downTime_);
  emit("release " + point(at, item), now);
}

void Recorder::typed(const std::string& characters, int64_t now) {
  if (!active_) return;
  if (typing_.empty()) {
    int64_t gap = (now - last_) / kGapResolutionMs * kGapResolutionMs;
    if (gap > 0) lines_.push_back("advance " + durationText(gap));
    last_ += gap;
  }
  typing_ += characters;
}

void Recorder::line(const std::string& text, int64_t now) {
  if (active_) emit(text, now);
}

void Recorder::clockChanged(const std::string& text, int64_t newNow) {
  if (!active_) return;
  flushTyping();
  lines_.push_back(text);
  last_ = newNow;
}

std::string Recorder::text() const {
  std::string out;
  for (const auto& l : lines_) out += l + "\n";
  if (!typing_.empty()) out += "type " + quote(typing_) + "\n";
  return out;
}

}  // namespace emulator::web
