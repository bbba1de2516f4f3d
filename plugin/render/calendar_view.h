// The Calendar tab's content: each day's title and separator, its appointments and due tasks, drawn off-screen.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <unique_handle.h>

#include <vector>

#include "pim/item_store.h"
#include "render/calendar_line.h"
#include "render/row_repaint.h"
#include "render/view_common.h"
#include "settings/today_settings.h"

class CalendarLayout;

// What NextExpiry holds while no drawn appointment is still to end (11 January 2119).
constexpr DATE kNoPendingExpiry = 80000.0;

class CalendarView {
 public:
  CalendarView(const TodaySettings& settings, ItemStore& store);
  CalendarView(const CalendarView&) = delete;
  CalendarView& operator=(const CalendarView&) = delete;
  ~CalendarView();  // the back buffer first, then the task and the appointment glyph

  void SetCategoryFilter(const WCHAR* text);
  // Draws the content anew; returns the end of the earliest drawn appointment still to end.
  DATE Rebuild(HWND itemWindow, HINSTANCE module);
  int GetHeight() const { return height_; }
  HDC GetBufferDC() const { return backBuffer_.dc(); }

 private:
  // What every line of a drawing shares, as far as its pixels depend on it.
  struct Look {
    COLORREF background;
    COLORREF text;
    LONG fontHeight;
    int dayBreaker;
    bool countersOn;
    int timeFormat;
    HDC glyphs[2];
    BYTE iconsLoaded;
    bool operator==(const Look&) const = default;
  };

  // KEPT: DC holds the previous drawing, which then only has its changed rows drawn again.
  int Render(HWND itemWindow, HINSTANCE module, HDC dc, bool kept);
  // Lays the content out line by line, writing the hit bands and NextExpiry; draws each line at once
  // when PAINT, else takes the rows of lines the last drawing had and measures the others.
  std::vector<CalendarLine> layOut(HDC dc, const CalendarStyle& style, bool paint);
  // One day: its title, then its appointments and due tasks or a message; true when its title was placed.
  bool layOutDay(CalendarLayout& layout, int d, DATE day, const WCHAR* title, DATE now);
  // The lines placed or left out by the cut, which count as lines of the day too.
  int layOutAppointments(CalendarLayout& layout, int d, DATE day, DATE now);
  int layOutTasks(CalendarLayout& layout, DATE day);
  // Draws rows of DC again where NOW differs from what it shows (lines_); false when all rows need drawing.
  bool repaintChangedRows(HDC dc, const std::vector<CalendarLine>& now, int newExtent, const CalendarStyle& style);
  bool repaintRows(HDC dc, const RepaintedRows& rows, const std::vector<CalendarLine>& now, const CalendarStyle& style);

  const TodaySettings& settings_;
  ItemStore& store_;
  WCHAR filter_[kFilterChars];
  int height_ = 0;
  DATE nextExpiry_ = kNoPendingExpiry;
  BitmapDC backBuffer_;
  PlainRows plainRows_;  // rows of the back buffer below its content
  BitmapDC taskGlyph_;
  BitmapDC appointmentGlyph_;
  LOGFONTW titleFont_;
  LOGFONTW bodyFont_;
  // What the back buffer shows: its lines, their look and the rows below which it holds only background.
  std::vector<CalendarLine> lines_;
  Look drawnLook_ = {};
  int drawnExtent_ = 0;
};
