// The cut of content taller than a view draws.
#include "render/content_cut.h"

#include "pim/entry_list.h"
#include "render/view_common.h"

const WCHAR kMoreEntriesFormat[] = L"+ %d more";

bool ContentCut::place(int start, int bottom, bool entry, LONG* bandTop, LONG* bandBottom, bool title) {
  const Line line{start, entry, title, bandTop, bandBottom};
  if (reached_ || bottom + kContentMargin > kMaxContentRows) {
    if (!reached_) cutRow_ = start;
    reached_ = true;
    leaveOut(line);
    return false;
  }
  lines_[newest_] = line;
  newest_ = (newest_ + 1) % kRemembered;
  if (remembered_ < kRemembered) ++remembered_;
  return true;
}

void ContentCut::leaveOut(const Line& line) {
  if (line.entry) ++hidden_;
  if (line.bandTop) *line.bandTop = kEntryNotDrawn;
  if (line.bandBottom) *line.bandBottom = kEntryNotDrawn;
}

int ContentCut::settle(HDC dc) {
  WCHAR closing[kLineChars];
  formatText(closing, kMoreEntriesFormat, hidden_);
  RECT measured = {kMoreEntriesLeft, 0, kViewWidth, kMaxContentRows};
  DrawTextW(dc, closing, -1, &measured, DT_CALCRECT | DT_INTERNAL);
  const int closingRows = 1 + (measured.bottom - measured.top) + kContentMargin;
  while (remembered_ > 0) {
    const Line& last = lines_[(newest_ + kRemembered - 1) % kRemembered];
    if (cutRow_ + closingRows <= kMaxContentRows && !last.title) break;
    cutRow_ = last.start;
    leaveOut(last);
    newest_ = (newest_ + kRemembered - 1) % kRemembered;
    --remembered_;
  }
  return cutRow_;
}

int ContentCut::close(HDC dc, int y, COLORREF background, COLORREF text) {
  if (!reached_) return y;
  settle(dc);
  fillRule(dc, 0, cutRow_, kViewWidth, kMaxContentRows, background);
  WCHAR closing[kLineChars];
  formatText(closing, kMoreEntriesFormat, hidden_);
  SetTextColor(dc, text);
  y = cutRow_ + 1;
  return y + drawSingleLine(dc, closing, RECT{kMoreEntriesLeft, y, kViewWidth, kMaxContentRows});
}
