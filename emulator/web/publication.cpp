// Publishing snapshots: compared with the last one so waiters wake only for real changes.
#include "publication.h"

namespace emulator::web {
namespace {

bool sameRect(const RECT& r, const RECT& s) {
  return r.left == s.left && r.top == s.top && r.right == s.right && r.bottom == s.bottom;
}

bool sameItem(const std::optional<RECT>& a, const std::optional<RECT>& b) {
  return a.has_value() == b.has_value() && (!a || sameRect(*a, *b));
}

bool sameTexts(const std::vector<VisibleText>& a, const std::vector<VisibleText>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || !sameRect(a[i].rect, b[i].rect)) return false;
  }
  return true;
}

}  // namespace

void Publication::publish(Snapshot candidate) {
  std::lock_guard lock(mutex_);
  const Snapshot& last = *latest_;
  bool pixelsChanged = candidate.pixels != last.pixels || candidate.width != last.width;
  if (!pixelsChanged && candidate.clock == last.clock && candidate.recording == last.recording &&
      candidate.log.size() == last.log.size() && sameItem(candidate.item, last.item) &&
      sameTexts(candidate.texts, last.texts))
    return;
  candidate.revision = last.revision + 1;
  candidate.frame = last.frame + (pixelsChanged ? 1 : 0);
  latest_ = std::make_shared<const Snapshot>(std::move(candidate));
  changed_.notify_all();
}

std::shared_ptr<const Snapshot> Publication::latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

std::shared_ptr<const Snapshot> Publication::waitNewer(uint64_t after, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return closed_ || latest_->revision > after; });
  return latest_;
}

void Publication::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

bool Publication::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace emulator::web
