// Which rows of a kept view surface a new drawing changes, from the lines it held and the lines it gets.
#pragma once
#include <algorithm>
#include <vector>

// Rows [top, bottom) drawn again, with the new lines [firstLine, endLine) that reach them.
struct RepaintedRows {
  int top = 0;
  int bottom = 0;
  size_t firstLine = 0;
  size_t endLine = 0;
  bool empty() const { return bottom <= top; }
};

// The rows to draw again and the kept rows that only move. Lines lie one after the other from row 0; a line
// draws nothing above its start and at most OVERFLOW rows below its bottom. A new line's SEEN is the index of
// the old line that looked the same (its pixels, moved), or -1.
struct RowRepaint {
  bool nothing = false;     // the surface shows the new lines already
  RepaintedRows changed;    // from the first line that changed down to the kept block
  int moveFrom = 0;         // the kept block: old rows [moveFrom, moveFrom + moveRows) now begin at moveTo
  int moveTo = 0;
  int moveRows = 0;
  RepaintedRows end;        // below the kept block, down to where either drawing reached
};

namespace row_repaint {

// The lines of NOW reaching rows from TOP down, from the first one whose overflow reaches them to END_LINE.
template <typename Line>
RepaintedRows rowsFrom(const std::vector<Line>& now, int top, int bottom, size_t fromLine, size_t endLine,
                       int overflow) {
  RepaintedRows rows{top, bottom, fromLine, endLine};
  while (rows.firstLine > 0 && now[rows.firstLine - 1].bottom() + overflow > top) --rows.firstLine;
  return rows;
}

}  // namespace row_repaint

// Lines at the end that may change while the lines before them only move.
constexpr size_t kTrailingLines = 8;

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
  const int top = same < now.size() ? now[same].start : (now.empty() ? 0 : now.back().bottom());
  const int reached = std::max(oldExtent, newExtent);

  // The kept block: a run of lines found again in order, ending with the last line or a few lines before it
  // (cut content ends with a closing line that tells how many entries the cut left out, and lines moving up
  // bring lines to the end that the cut had left out).
  auto follows = [&](size_t i) { return now[i].seen >= static_cast<int>(same) && now[i].seen + 1 == now[i + 1].seen; };
  size_t blockEnd = now.size();
  while (blockEnd > same + 1 && now.size() - blockEnd < kTrailingLines && !follows(blockEnd - 2)) --blockEnd;
  size_t blockStart = blockEnd;
  if (blockStart > same + 1 && follows(blockStart - 2)) --blockStart;
  while (blockStart > same && follows(blockStart - 1)) --blockStart;
  // It is kept from a line far enough into it that nothing drawn above reaches it.
  size_t kept = blockStart;
  while (kept < blockEnd && now[kept].start - now[blockStart].start < overflow) ++kept;
  if (kept >= blockEnd) {
    plan.changed = row_repaint::rowsFrom(now, top, reached, same, now.size(), overflow);
    return plan;
  }
  const int blockBottom = now[blockEnd - 1].bottom();
  plan.changed = row_repaint::rowsFrom(now, top, now[kept].start, same, kept, overflow);
  plan.moveTo = now[kept].start;
  plan.moveFrom = old[now[kept].seen].start;
  plan.moveRows = blockBottom - plan.moveTo;
  plan.end = row_repaint::rowsFrom(now, blockBottom, std::max(reached, blockBottom), blockEnd, now.size(), overflow);
  return plan;
}
