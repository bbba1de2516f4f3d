// The result list window (class "SearchResultsList"): a header with the search's state, rows with icons and
// wrapped text drawn once into a content surface, two held arrows that scroll it, and taps that open a row.
#pragma once
#include <windows.h>
#include <unique_handle.h>

#include <deque>
#include <memory>
#include <vector>

enum ResultKind { ResultContact = 1, ResultAppointment = 2, ResultTask = 3 };

// Sent to the parent when a row is tapped: wParam 0, lParam the item's object identifier.
constexpr UINT MSG_OPEN_CONTACT = 4567;
constexpr UINT MSG_OPEN_APPOINTMENT = 4568;
constexpr UINT MSG_OPEN_TASK = 4569;

constexpr UINT_PTR TIMER_SCROLL_DOWN = 2220;
constexpr UINT_PTR TIMER_SCROLL_UP = 2221;

constexpr int kRowTextChars = 700;

struct ResultRow {
  // Cut to kRowTextChars - 1 characters, terminated, held in the list's text blocks: a byte a character when
  // every character fits in one (a search's rows are fresh memory, and most texts need no more), else WCHARs.
  const unsigned char* text;
  DWORD oid;
  LONG top;     // content top + 16
  LONG bottom;  // content height after the row + 16
  unsigned short length;
  bool wide;
  ResultKind kind : 8;
};

class ResultsList {
 public:
  ResultsList();
  virtual ~ResultsList();
  ResultsList(const ResultsList&) = delete;
  ResultsList& operator=(const ResultsList&) = delete;

  // Registers the class and creates the 232 x 180 list at (2, 56) in PARENT; null on failure.
  HWND create(HWND parent, HINSTANCE instance);
  void beginSearch();
  void busyTick();
  void addRow(DWORD oid, const WCHAR* text, ResultKind kind);
  void showSummary(int contacts, int appointments, int tasks);
  void clear();
  // Gives back every DC and bitmap (at process exit).
  void releaseResources();

  int rowCount() const { return static_cast<int>(rows_.size()); }
  const ResultRow* row(int index) const { return &rows_[static_cast<size_t>(index)]; }
  int scrollOffset() const { return scrollOffset_; }
  int contentHeight() const { return contentHeight_; }
  HWND window() const { return window_; }

  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void onCreate(HWND window);
  void onPaint();
  void onTimer(UINT_PTR timer);
  void onTap(int x, int y);
  void onRelease();

  void drawHeaderText(const WCHAR* text);
  void drawRowOnSurface(const ResultRow& row, size_t index);
  void coverViewport();
  void clampAndRepaint(bool down);
  void repaintViewport();
  void invalidateAndUpdate(int left, int top, int right, int bottom);
  void keepText(ResultRow* row, const WCHAR* text, size_t length);
  void newTextBlock();
  void freeRows();

  LOGFONTW font_;
  UniqueFont rowFont_;  // the rows' font (normal weight), made once: a search measures thousands of rows
  UniqueBrush frameBrush_, backgroundBrush_;  // the paint's two fills, made once: a search paints a thousand times
  UniqueBrush evenRowBrush_, oddRowBrush_;   // the rows' two fills, made once: a search draws hundreds of rows
  std::deque<ResultRow> rows_;
  // The rows' texts one after another in blocks, so that a search's thousands of rows take a few allocations.
  std::vector<std::unique_ptr<unsigned char[]>> textBlocks_;
  size_t textBlockUsed_;  // bytes
  int scrollOffset_;
  int contentHeight_;
  int surfaceTop_;  // content row that the content surface's first row shows
  BitmapDC content_;
  BitmapDC header_;
  BitmapDC arrowDown_, arrowUp_, contactIcon_, appointmentIcon_, taskIcon_, busyFirst_, busySecond_;
  int busyCounter_;
  HWND window_;
  HINSTANCE instance_;
};
