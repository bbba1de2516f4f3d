// The filter strip under the query row: "In :" with the three folder toggles, "Direction :" with the match pair,
// and the options button, drawn into its own 236 x 20 surface whenever it changes.
#pragma once
#include <windows.h>
#include <unique_handle.h>

class FilterStrip {
 public:
  FilterStrip();
  FilterStrip(const FilterStrip&) = delete;
  FilterStrip& operator=(const FilterStrip&) = delete;

  // Makes the surface and loads the images compatible with PAGE_WINDOW, then draws the strip.
  void create(HWND pageWindow, HINSTANCE instance);
  void draw();
  // A tap at (X, Y) of the strip: changes the flags it hits, redraws, and gives the changed rectangle.
  bool tap(int x, int y, RECT* changed);
  void release();

  DWORD flags() const { return flags_; }
  void setFlags(DWORD flags) { flags_ = flags; }
  HDC surface() const { return surface_.dc(); }

 private:
  HINSTANCE instance_;
  DWORD flags_;
  LOGFONTW font_;
  BitmapDC surface_;
  BitmapDC calendarOn_, calendarOff_, contactsOn_, contactsOff_, tasksOn_, tasksOff_;
  BitmapDC matchStartOn_, matchStartOff_, matchAnywhereOn_, matchAnywhereOff_, options_;
};
