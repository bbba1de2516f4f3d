// Which rows of a kept view surface a new drawing changes, from the lines it held and the lines it gets.
#pragma once
#include <algorithm>
#include <vector>

// The rows to draw again and the kept rows that only move. Lines lie one after the other from row 0; a line
// draws nothing above its start and at most OVERFLOW rows below its bottom. A new line's SEEN is the index of
// the old line that looked the same (its pixels, moved), or -1.
struct RowRepaint {
  bool nothing = false;  // the surface shows the new lines already
  int top = 0;           // rows [top, bottom) are drawn again, with new lines [firstLine, endLine)
  int bottom = 0;
  size_t firstLine = 0;
  size_t endLine = 0;
  int moveFrom = 0;  // then the kept rows [moveFrom, moveFrom + moveRows) of the old drawing begin at moveTo
  int moveTo = 0;
  int moveRows = 0;
};

// OLD_EXTENT and NEW_EXTENT: the rows below which each drawing holds nothing but the background.
template <typename Line>
RowRepaint planRowRepaint(const std::vector<Line>& old, int oldExtent, const std::vector<Line>& now, int newExtent,
                          int overflow) {
  RowRepaint plan;
  const size_t common = std::min(old.size(), now.size());
  size_t same = 0;  // leading lines that stay where they were
  while (same < common && now[same].seen == static_cast<int>(same) && now[same].start == old[same].start) ++same;
  if (same == old.size() && same == now.size() && oldExtent == newExtent) {
    plan.nothing = true;
    return plan;
  }
  size_t tail = 0;  // trailing lines that look the same, wherever they now begin
  while (tail < common - same && now[now.size() - 1 - tail].seen == static_cast<int>(old.size() - 1 - tail)) ++tail;

  plan.top = same < now.size() ? now[same].start : (now.empty() ? 0 : now.back().bottom());
  // The kept rows begin at a line far enough into the tail that nothing drawn above it reaches it.
  const size_t tailStart = now.size() - tail;
  size_t kept = tailStart;
  while (kept < now.size() && now[kept].start - now[tailStart].start < overflow) ++kept;
  if (kept < now.size()) {
    plan.bottom = now[kept].start;
    plan.moveTo = plan.bottom;
    plan.moveFrom = old[kept - tailStart + old.size() - tail].start;
    plan.moveRows = std::max(0, oldExtent - plan.moveFrom);
  } else {
    plan.bottom = std::max(oldExtent, newExtent);
  }
  plan.endLine = kept;
  // Lines ending just above the rows reach into them.
  plan.firstLine = same;
  while (plan.firstLine > 0 && now[plan.firstLine - 1].bottom() + overflow > plan.top) --plan.firstLine;
  return plan;
}
