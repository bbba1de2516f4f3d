// The Calendar tab's content: each day's title and separator, its appointments and due tasks, drawn off-screen.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <unique_handle.h>

#include "pim/item_store.h"
#include "render/view_common.h"
#include "settings/today_settings.h"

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
  int Render(HWND itemWindow, HINSTANCE module, HDC dc);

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
};
