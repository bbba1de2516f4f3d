// Reading the screen's text map.
#include "screen_texts.h"

#include <algorithm>

#include "gdi/gdi_state.h"
#include "kernel/wide_text.h"

namespace emulator {

std::vector<VisibleText> visibleTexts() {
  const gdi::Surface& screen = gdi::screen();
  std::vector<VisibleText> texts;
  for (const auto& item : screen.texts.items()) {
    const RECT& r = item.rect;
    bool shows = r.right > r.left && r.bottom > r.top && r.right > 0 && r.bottom > 0 && r.left < screen.width &&
                 r.top < screen.height;
    if (shows && !item.text.empty()) texts.push_back({r, device::narrow(item.text)});
  }
  std::stable_sort(texts.begin(), texts.end(), [](const VisibleText& a, const VisibleText& b) {
    return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
  });
  return texts;
}

}  // namespace emulator
