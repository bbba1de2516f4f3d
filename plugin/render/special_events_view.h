// The Special Events tab's content: coming birthdays and anniversaries, one composed line each, drawn off-screen.
#pragma once
#include <windows.h>
#include <unique_handle.h>

#include "pim/item_store.h"
#include "render/view_common.h"
#include "settings/today_settings.h"

// Days ahead that the "SEventDays" choice shows; an event exactly that many days away is shown.
int specialEventWindowDays(int specialEventDays);

class SpecialEventsView {
 public:
  SpecialEventsView(const TodaySettings& settings, ItemStore& store);
  SpecialEventsView(const SpecialEventsView&) = delete;
  SpecialEventsView& operator=(const SpecialEventsView&) = delete;

  void SetCategoryFilter(const WCHAR* text);
  // Draws the content anew; true when a drawn event falls on today.
  bool Rebuild(HWND itemWindow, HINSTANCE module);
  int GetHeight() const { return height_; }
  HDC GetBufferDC() const { return backBuffer_.dc(); }

 private:
  bool Render(HWND itemWindow, HDC dc);

  const TodaySettings& settings_;
  ItemStore& store_;
  int height_ = 0;
  BitmapDC backBuffer_;
  PlainRows plainRows_;  // rows of the back buffer below its content
  WCHAR filter_[kFilterChars] = {};
  LOGFONTW lineFont_;
};
