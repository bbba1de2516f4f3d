// Posted-message bookkeeping and the message filters of GetMessageW / PeekMessageW.
#include "user/message_queue.h"

#include <algorithm>

namespace user {

bool MessageFilter::acceptsWindow(HWND hwnd) const {
  if (!window) return true;
  if (window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return hwnd == nullptr;
  return hwnd == window;
}

bool MessageFilter::acceptsMessage(UINT message) const {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool MessageQueue::takePosted(MSG* out, const MessageFilter& filter, bool remove) {
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!filter.acceptsWindow(it->hwnd) || !filter.acceptsMessage(it->message)) continue;
    *out = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  return false;
}

void MessageQueue::forget(HWND window) {
  std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == window; });
}

}  // namespace user
