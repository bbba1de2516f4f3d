// The result list: rows drawn into a 230 x 3000 content surface as they are added; when the list is scrolled
// past what the surface holds, the surface is moved to the visible slice and those rows are drawn again.
#include "results/results_list.h"

#include <algorithm>
#include <cwchar>

#include "drawing/app_drawing.h"
#include "pim_connection.h"
#include "resources/app_resources.h"
#include "windowing/window_class.h"

namespace {

const WCHAR kClassName[] = L"SearchResultsList";
const WCHAR kWindowName[] = L"SearchResults";
const WCHAR kNoResults[] = L"No search results to display";
const WCHAR kSearching[] = L"Searching...";
const WCHAR kNothingFound[] = L"No items were found";

constexpr int kListLeft = 2, kListTop = 56, kListWidth = 232, kListHeight = 180;
constexpr int kSurfaceWidth = 230;
constexpr int kSurfaceHeight = 3000;
constexpr int kHeaderHeight = 16;
constexpr int kViewportTop = 17;
constexpr int kViewportHeight = 162;
constexpr int kRowOffset = 16;  // a row's top and bottom are kept 16 below its content rows
constexpr int kTextLeft = 20;
constexpr int kArrowLeft = 215, kArrowRight = 228;
constexpr int kDownArrowTop = 165, kDownArrowBottom = 177;
constexpr int kUpArrowTop = 20, kUpArrowBottom = 32;
constexpr int kArrowWidth = 13, kArrowHeight = 12;
constexpr int kIconWidth = 12, kIconHeight = 11;
constexpr int kBusyX = 210, kBusyY = 2, kBusySize = 12;
constexpr UINT kScrollPeriodMs = 70;
constexpr int kScrollStep = 10;
constexpr int kGlideFirst = 6, kGlideSecond = 3;
constexpr DWORD kGlidePauseMs = 50;
constexpr LONG kFontHeight = 12;
constexpr LONG kBoldWeight = 700;

constexpr COLORREF kFrameColour = RGB(84, 112, 164);
constexpr COLORREF kListBackground = RGB(244, 244, 244);
constexpr COLORREF kHeaderBackground = RGB(180, 180, 180);
constexpr COLORREF kTextColour = RGB(0, 60, 123);
constexpr COLORREF kEvenRow = RGB(231, 239, 244);
constexpr COLORREF kOddRow = RGB(199, 219, 254);
constexpr COLORREF kTransparentKey = RGB(255, 0, 0);
constexpr UINT kHeaderFormat = DT_CENTER | DT_VCENTER | DT_INTERNAL;
constexpr size_t kTextBlockBytes = 16 * kRowTextChars * sizeof(WCHAR);

// Whether WIDTH x HEIGHT at (LEFT, TOP) reaches DIRTY, the area a paint may change (the rest is clipped away).
bool reaches(const RECT& dirty, int left, int top, int width, int height) {
  return left < dirty.right && left + width > dirty.left && top < dirty.bottom && top + height > dirty.top;
}

// ROW's text as WCHARs, terminated: its own when it keeps them, else widened into OUT (kRowTextChars).
const WCHAR* rowText(const ResultRow& row, WCHAR* out) {
  if (row.wide) return reinterpret_cast<const WCHAR*>(row.text);
  for (size_t i = 0; i <= row.length; ++i) out[i] = row.text[i];
  return out;
}

}  // namespace

ResultsList::ResultsList()
    : font_(tahomaFont(kFontHeight, 0)),
      textBlockUsed_(0),
      scrollOffset_(0),
      contentHeight_(0),
      surfaceTop_(0),
      busyCounter_(0),
      window_(NULL),
      instance_(NULL) {}

ResultsList::~ResultsList() { releaseResources(); }

void ResultsList::releaseResources() {
  freeRows();
  content_.release();
  rowFont_.reset();
  frameBrush_.reset();
  backgroundBrush_.reset();
  evenRowBrush_.reset();
  oddRowBrush_.reset();
  header_.release();
  arrowDown_.release();
  arrowUp_.release();
  contactIcon_.release();
  appointmentIcon_.release();
  taskIcon_.release();
  busyFirst_.release();
  busySecond_.release();
}

HWND ResultsList::create(HWND parent, HINSTANCE instance) {
  instance_ = instance;
  registerWindowClass(kClassName, windowProcedure, instance);
  HWND window = CreateWindowExW(0, kClassName, kWindowName, WS_CHILD | WS_VISIBLE | WS_TABSTOP, kListLeft, kListTop,
                                kListWidth, kListHeight, parent, NULL, instance, this);
  busyCounter_ = 0;
  return window;
}

LRESULT CALLBACK ResultsList::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ResultsList* list = windowObject<ResultsList>(window, message, lParam);
  if (!list) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: list->onCreate(window); return 0;
    case WM_PAINT: list->onPaint(); return 0;
    case WM_TIMER: list->onTimer(wParam); return 0;
    case WM_LBUTTONDOWN:
      list->onTap(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_LBUTTONUP: list->onRelease(); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

void ResultsList::onCreate(HWND window) {
  window_ = window;
  WindowDC dc(window);
  loadImage(arrowDown_, dc.get(), instance_, IDB_CHEVRON_DOWN);
  loadImage(arrowUp_, dc.get(), instance_, IDB_CHEVRON_UP);
  loadImage(contactIcon_, dc.get(), instance_, IDB_ROW_CONTACT);
  loadImage(appointmentIcon_, dc.get(), instance_, IDB_ROW_APPOINTMENT);
  loadImage(taskIcon_, dc.get(), instance_, IDB_ROW_TASK);
  loadImage(busyFirst_, dc.get(), instance_, IDB_BUSY_FIRST);
  loadImage(busySecond_, dc.get(), instance_, IDB_BUSY_SECOND);
  font_.lfHeight = kFontHeight;
  font_.lfWeight = 0;
  rowFont_.reset(CreateFontIndirectW(&font_));
  frameBrush_.reset(CreateSolidBrush(kFrameColour));
  backgroundBrush_.reset(CreateSolidBrush(kListBackground));
  evenRowBrush_.reset(CreateSolidBrush(kEvenRow));
  oddRowBrush_.reset(CreateSolidBrush(kOddRow));
  header_.create(dc.get(), kSurfaceWidth, kHeaderHeight);
  drawHeaderText(kNoResults);
  contentHeight_ = 0;
}

void ResultsList::drawHeaderText(const WCHAR* text) {
  if (header_.empty()) return;
  fillArea(header_.dc(), 0, 0, kSurfaceWidth, kHeaderHeight, kHeaderBackground);
  if (!text) return;
  font_.lfHeight = kFontHeight;
  font_.lfWeight = kBoldWeight;
  drawTextIn(header_.dc(), font_, kTextColour, text, RECT{0, 0, kSurfaceWidth, kHeaderHeight}, kHeaderFormat);
}

void ResultsList::invalidateAndUpdate(int left, int top, int right, int bottom) {
  RECT area = {left, top, right, bottom};
  InvalidateRect(window_, &area, TRUE);
  UpdateWindow(window_);
}

void ResultsList::beginSearch() {
  freeRows();
  drawHeaderText(kSearching);
  content_.release();
  {
    WindowDC dc(window_);
    if (content_.create(dc.get(), kSurfaceWidth, kSurfaceHeight)) {
      fillArea(content_.dc(), 0, 0, kSurfaceWidth, kSurfaceHeight, kListBackground);
      // The rows' font stays selected while the surface lives (its DC goes before the font).
      if (rowFont_) SelectObject(content_.dc(), rowFont_.get());
    }
  }
  scrollOffset_ = 0;
  contentHeight_ = 0;
  surfaceTop_ = 0;
  InvalidateRect(window_, NULL, TRUE);
  UpdateWindow(window_);
}

void ResultsList::busyTick() {
  const BitmapDC* frame = busyCounter_ == 1 ? &busyFirst_ : busyCounter_ == 15 ? &busySecond_ : NULL;
  if (frame && !header_.empty()) {
    copyImage(header_.dc(), kBusyX, kBusyY, kBusySize, kBusySize, *frame);
    RECT area = {kBusyX, kBusyY, kBusyX + kBusySize + 1, kHeaderHeight};
    // No erase: the paint fills all it is asked to repaint, and a search ticks a thousand times.
    InvalidateRect(window_, &area, FALSE);
  }
  if (busyCounter_ == 30) busyCounter_ = 0;
  ++busyCounter_;
  UpdateWindow(window_);
}

// Fills the row's band and draws its icon and text where the content surface shows its content rows.
void ResultsList::drawRowOnSurface(const ResultRow& row, size_t index) {
  if (content_.empty()) return;
  HDC dc = content_.dc();
  const int top = row.top - kRowOffset - surfaceTop_;
  const int bottom = row.bottom - kRowOffset - surfaceTop_;
  const UniqueBrush& band = index % 2 == 0 ? evenRowBrush_ : oddRowBrush_;
  RECT bandArea = {0, top, kSurfaceWidth, bottom};
  if (band)
    FillRect(dc, &bandArea, band.get());
  else
    fillArea(dc, bandArea, index % 2 == 0 ? kEvenRow : kOddRow);
  const BitmapDC& icon = row.kind == ResultContact ? contactIcon_ : row.kind == ResultAppointment ? appointmentIcon_
                                                                                                   : taskIcon_;
  copyImage(dc, 4, top + 1, kIconWidth, kIconHeight, icon);
  WCHAR widened[kRowTextChars];
  drawTextIn(dc, rowFont_.get(), kTextColour, rowText(row, widened), RECT{kTextLeft, top, kSurfaceWidth, bottom - 1},
             DT_WORDBREAK | DT_LEFT);
}

void ResultsList::freeRows() {
  rows_.clear();
  textBlocks_.clear();
  textBlockUsed_ = 0;
}

// Keeps a terminated copy of LENGTH characters of TEXT as ROW's text, in the current text block or a new one.
void ResultsList::keepText(ResultRow* row, const WCHAR* text, size_t length) {
  // Bytes first, as most texts are: each character is written as a byte while it is checked, four a step (the
  // stores of a step become one), and a text that needs more is copied again as WCHARs.
  if (textBlocks_.empty() || textBlockUsed_ + length + 1 > kTextBlockBytes) newTextBlock();
  unsigned char* kept = textBlocks_.back().get() + textBlockUsed_;
  unsigned int bits = 0;
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    const unsigned int a = static_cast<unsigned int>(text[i]), b = static_cast<unsigned int>(text[i + 1]);
    const unsigned int c = static_cast<unsigned int>(text[i + 2]), d = static_cast<unsigned int>(text[i + 3]);
    bits |= a | b | c | d;
    kept[i] = static_cast<unsigned char>(a);
    kept[i + 1] = static_cast<unsigned char>(b);
    kept[i + 2] = static_cast<unsigned char>(c);
    kept[i + 3] = static_cast<unsigned char>(d);
  }
  for (; i < length; ++i) {
    const unsigned int a = static_cast<unsigned int>(text[i]);
    bits |= a;
    kept[i] = static_cast<unsigned char>(a);
  }
  kept[length] = 0;
  row->length = static_cast<unsigned short>(length);
  row->wide = bits > 0xFF;
  if (!row->wide) {
    textBlockUsed_ += length + 1;
    row->text = kept;
    return;
  }
  // Wide texts start on a character's alignment.
  const size_t bytes = (length + 1) * sizeof(WCHAR);
  textBlockUsed_ = (textBlockUsed_ + alignof(WCHAR) - 1) & ~(alignof(WCHAR) - 1);
  if (textBlockUsed_ + bytes > kTextBlockBytes) newTextBlock();
  WCHAR* characters = reinterpret_cast<WCHAR*>(textBlocks_.back().get() + textBlockUsed_);
  std::copy(text, text + length, characters);
  characters[length] = 0;
  textBlockUsed_ += bytes;
  row->text = reinterpret_cast<const unsigned char*>(characters);
}

void ResultsList::newTextBlock() {
  // Not zeroed: each text is written before it is read.
  textBlocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kTextBlockBytes));
  textBlockUsed_ = 0;
}

void ResultsList::addRow(DWORD oid, const WCHAR* text, ResultKind kind) {
  // Rows live in a deque: blocks of them are allocated, and a row stays where it is as others are added.
  ResultRow* row = &rows_.emplace_back();
  const size_t index = rows_.size() - 1;
  if (!text) text = L"";
  // Counted by the library's vector scan rather than a character at a time: a search adds thousands of rows.
  const size_t length = std::min(wcslen(text), static_cast<size_t>(kRowTextChars - 1));
  keepText(row, text, length);
  row->oid = oid;
  row->kind = kind;
  const int h0 = contentHeight_;
  int h = 0;
  if (!content_.empty()) {
    RECT measured = {kTextLeft, h0, kSurfaceWidth, h0};
    DrawTextW(content_.dc(), text, static_cast<int>(length), &measured, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
    h = measured.bottom - measured.top;
  }
  contentHeight_ = h0 + h + 1;
  row->top = h0 + kRowOffset;
  row->bottom = contentHeight_ + kRowOffset;
  // Rows the surface does not reach yet are drawn when the list is scrolled to them.
  if (h0 < surfaceTop_ + kSurfaceHeight && contentHeight_ > surfaceTop_) drawRowOnSurface(*row, index);
  if (h0 + kRowOffset < kListHeight) invalidateAndUpdate(1, h0 + kRowOffset, 231, contentHeight_ + kRowOffset);
}

void ResultsList::showSummary(int contacts, int appointments, int tasks) {
  drawHeaderText(NULL);
  struct Count {
    int value;
    const BitmapDC* icon;
  } counts[3] = {{contacts, &contactIcon_}, {appointments, &appointmentIcon_}, {tasks, &taskIcon_}};
  int shown = 0;
  for (const Count& count : counts) shown += count.value > 0 ? 1 : 0;
  if (shown == 0) {
    drawHeaderText(kNothingFound);
  } else if (!header_.empty()) {
    static const int kLefts[3][3] = {{100, 0, 0}, {80, 120, 0}, {60, 100, 140}};
    font_.lfHeight = kFontHeight;
    font_.lfWeight = kBoldWeight;
    int slot = 0;
    for (const Count& count : counts) {
      if (count.value <= 0) continue;
      const int left = kLefts[shown - 1][slot++];
      copyImage(header_.dc(), left, 2, kIconWidth, kIconHeight, *count.icon);
      WCHAR number[16];
      wsprintfW(number, L"%d", count.value);
      drawTextIn(header_.dc(), font_, kTextColour, number, RECT{left + 13, 0, left + 39, 15}, kHeaderFormat);
    }
  }
  RECT headerArea = {0, 0, kSurfaceWidth, kHeaderHeight};
  InvalidateRect(window_, &headerArea, TRUE);
  if (contentHeight_ > kViewportHeight) {
    RECT arrow = {kArrowLeft, kDownArrowTop, kArrowRight, kDownArrowBottom};
    InvalidateRect(window_, &arrow, TRUE);
  }
  UpdateWindow(window_);
}

void ResultsList::clear() {
  freeRows();
  drawHeaderText(kNoResults);
  RECT whole = {0, 0, kSurfaceWidth, kListHeight};
  InvalidateRect(window_, &whole, TRUE);
  content_.release();
  contentHeight_ = 0;
  scrollOffset_ = 0;
  surfaceTop_ = 0;
  UpdateWindow(window_);
}

// Moves the content surface so that it holds the visible slice, drawing the rows that fall on it again.
void ResultsList::coverViewport() {
  if (content_.empty()) return;
  if (scrollOffset_ >= surfaceTop_ && scrollOffset_ + kViewportHeight <= surfaceTop_ + kSurfaceHeight) return;
  surfaceTop_ = std::max(0, scrollOffset_ - (kSurfaceHeight - kViewportHeight) / 2);
  fillArea(content_.dc(), 0, 0, kSurfaceWidth, kSurfaceHeight, kListBackground);
  const int first = surfaceTop_ + kRowOffset;
  auto it = std::upper_bound(rows_.begin(), rows_.end(), first,
                             [](int y, const ResultRow& row) { return y < row.bottom; });
  for (; it != rows_.end() && it->top < first + kSurfaceHeight; ++it)
    drawRowOnSurface(*it, static_cast<size_t>(it - rows_.begin()));
}

void ResultsList::onPaint() {
  if (contentHeight_ > kViewportHeight) coverViewport();
  PaintScope paint(window_);
  HDC dc = paint.dc();
  // Only what reaches the area being repainted is drawn: a busy tick repaints a 13 x 14 corner of the header.
  const RECT& dirty = paint.paint().rcPaint;
  // The header's copy covers all of an area that lies within it, so the fills under it would not show.
  const bool withinHeader = !header_.empty() && dirty.left >= 1 && dirty.top >= 1 &&
                            dirty.right <= 1 + kSurfaceWidth && dirty.bottom <= 1 + kHeaderHeight;
  if (!withinHeader) {
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, frameBrush_.get());
    RECT inside = {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    FillRect(dc, &inside, backgroundBrush_.get());
  }
  if (reaches(dirty, 1, 1, kSurfaceWidth, kHeaderHeight)) copyImage(dc, 1, 1, kSurfaceWidth, kHeaderHeight, header_);
  if (content_.empty()) return;
  if (contentHeight_ <= kViewportHeight) {
    if (reaches(dirty, 1, kViewportTop, kSurfaceWidth, contentHeight_))
      BitBlt(dc, 1, kViewportTop, kSurfaceWidth, contentHeight_, content_.dc(), 0, 0, SRCCOPY);
    return;
  }
  if (reaches(dirty, 1, kViewportTop, kSurfaceWidth, kViewportHeight))
    BitBlt(dc, 1, kViewportTop, kSurfaceWidth, kViewportHeight, content_.dc(), 0, scrollOffset_ - surfaceTop_,
           SRCCOPY);
  if (scrollOffset_ + kViewportHeight < contentHeight_ &&
      reaches(dirty, kArrowLeft, kDownArrowTop, kArrowWidth, kArrowHeight))
    TransparentImage(dc, kArrowLeft, kDownArrowTop, kArrowWidth, kArrowHeight, arrowDown_.dc(), 0, 0, kArrowWidth,
                     kArrowHeight, kTransparentKey);
  if (scrollOffset_ > 0 && reaches(dirty, kArrowLeft, kUpArrowTop, kArrowWidth, kArrowHeight))
    TransparentImage(dc, kArrowLeft, kUpArrowTop, kArrowWidth, kArrowHeight, arrowUp_.dc(), 0, 0, kArrowWidth,
                     kArrowHeight, kTransparentKey);
}

void ResultsList::repaintViewport() { invalidateAndUpdate(1, 16, 229, kListHeight); }

void ResultsList::onTimer(UINT_PTR timer) {
  if (timer == TIMER_SCROLL_DOWN) {
    scrollOffset_ += kScrollStep;
    if (scrollOffset_ + kViewportHeight >= contentHeight_) {
      scrollOffset_ = contentHeight_ - kViewportHeight;
      KillTimer(window_, TIMER_SCROLL_DOWN);
    }
  } else if (timer == TIMER_SCROLL_UP) {
    scrollOffset_ -= kScrollStep;
    if (scrollOffset_ <= 0) {
      scrollOffset_ = 0;
      KillTimer(window_, TIMER_SCROLL_UP);
    }
  } else {
    return;
  }
  repaintViewport();
}

void ResultsList::onTap(int x, int y) {
  SetFocus(window_);
  if (contentHeight_ > kViewportHeight && x >= kArrowLeft && x <= kArrowRight) {
    if (y >= kDownArrowTop && y <= kDownArrowBottom) {
      if (scrollOffset_ + kViewportHeight < contentHeight_) SetTimer(window_, TIMER_SCROLL_DOWN, kScrollPeriodMs, NULL);
      return;
    }
    if (y >= kUpArrowTop && y <= kUpArrowBottom) {
      if (scrollOffset_ > 0) SetTimer(window_, TIMER_SCROLL_UP, kScrollPeriodMs, NULL);
      return;
    }
  }
  if (y < kViewportTop || y > kListHeight) return;
  const int at = y + scrollOffset_;
  // Rows follow each other, so the first whose bottom reaches AT is the first that holds it.
  auto it = std::lower_bound(rows_.begin(), rows_.end(), at,
                             [](const ResultRow& row, int y) { return row.bottom < y; });
  if (it == rows_.end() || it->top > at) return;
  const UINT message = it->kind == ResultContact       ? MSG_OPEN_CONTACT
                       : it->kind == ResultAppointment ? MSG_OPEN_APPOINTMENT
                                                       : MSG_OPEN_TASK;
  SendMessageW(GetParent(window_), message, 0, static_cast<LPARAM>(it->oid));
}

// Clamps the offset at the end the glide runs to and repaints the viewport.
void ResultsList::clampAndRepaint(bool down) {
  if (down) {
    if (scrollOffset_ + kViewportHeight >= contentHeight_) scrollOffset_ = contentHeight_ - kViewportHeight;
  } else if (scrollOffset_ <= 0) {
    scrollOffset_ = 0;
  }
  repaintViewport();
}

void ResultsList::onRelease() {
  if (KillTimer(window_, TIMER_SCROLL_DOWN)) {
    scrollOffset_ += kGlideFirst;
    const bool atEnd = scrollOffset_ + kViewportHeight >= contentHeight_;
    clampAndRepaint(true);
    if (atEnd) return;
    Sleep(kGlidePauseMs);
    scrollOffset_ += kGlideSecond;
    clampAndRepaint(true);
    return;
  }
  if (KillTimer(window_, TIMER_SCROLL_UP)) {
    scrollOffset_ -= kGlideFirst;
    const bool atStart = scrollOffset_ <= 0;
    clampAndRepaint(false);
    if (atStart) return;
    Sleep(kGlidePauseMs);
    scrollOffset_ -= kGlideSecond;
    clampAndRepaint(false);
  }
}
