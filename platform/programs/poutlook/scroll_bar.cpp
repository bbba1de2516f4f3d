// The scroll bar in the device's look: grey face, framed arrow boxes, a framed thumb on a light track.
#include "scroll_bar.h"

#include <unique_handle.h>

#include <algorithm>

namespace {

constexpr COLORREF kFace = RGB(222, 222, 222);
constexpr COLORREF kTrack = RGB(240, 240, 240);
constexpr COLORREF kFrame = RGB(0, 0, 0);

void fill(HDC dc, const RECT& area, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &area, brush.get());
}

void framed(HDC dc, const RECT& area, COLORREF face) {
  fill(dc, area, kFrame);
  fill(dc, RECT{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1}, face);
}

void arrow(HDC dc, const RECT& box, bool down) {
  framed(dc, box, kFace);
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  for (int row = 0; row < 3; ++row) {
    int y = down ? cy - 1 + row : cy + 1 - row;
    fill(dc, RECT{cx - 2 + row, y, cx + 3 - row, y + 1}, kFrame);
  }
}

RECT upBox(const ScrollBar& bar) {
  return RECT{bar.area.left, bar.area.top, bar.area.right, bar.area.top + kScrollBarWidth};
}
RECT downBox(const ScrollBar& bar) {
  return RECT{bar.area.left, bar.area.bottom - kScrollBarWidth, bar.area.right, bar.area.bottom};
}

RECT thumb(const ScrollBar& bar) {
  int top = bar.area.top + kScrollBarWidth, height = bar.area.bottom - kScrollBarWidth - top;
  int total = std::max(1, bar.total);
  int size = std::max(6, height * std::min(bar.visible, total) / total);
  int offset = total > bar.visible ? (height - size) * bar.first / (total - bar.visible) : 0;
  return RECT{bar.area.left, top + offset, bar.area.right, top + offset + size};
}

}  // namespace

void paintScrollBar(HDC dc, const ScrollBar& bar) {
  fill(dc, bar.area, kTrack);
  fill(dc, RECT{bar.area.left, bar.area.top, bar.area.left + 1, bar.area.bottom}, kFrame);
  arrow(dc, upBox(bar), false);
  arrow(dc, downBox(bar), true);
  framed(dc, thumb(bar), kFace);
}

int scrollBarTap(const ScrollBar& bar, POINT point) {
  int last = std::max(0, bar.total - bar.visible);
  int first = bar.first;
  RECT t = thumb(bar);
  if (point.y < bar.area.top + kScrollBarWidth) first -= 1;
  else if (point.y >= bar.area.bottom - kScrollBarWidth) first += 1;
  else if (point.y < t.top) first -= bar.visible;
  else if (point.y >= t.bottom) first += bar.visible;
  return std::clamp(first, 0, last);
}
