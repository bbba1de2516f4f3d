// The search page (class "TabWin"): the query row with its framed edit box and buttons, the filter strip, the
// separator and the result list; it turns taps into searches, clears, flag changes and the options dialog.
#pragma once
#include <windows.h>
#include <unique_handle.h>

#include "options/search_options.h"
#include "page/filter_strip.h"
#include "results/results_list.h"

class SearchPage {
 public:
  SearchPage();
  virtual ~SearchPage();
  SearchPage(const SearchPage&) = delete;
  SearchPage& operator=(const SearchPage&) = delete;

  // Registers "TabWin" and creates the page at (2, 28) in MAIN_WINDOW with its edit box and result list.
  HWND create(HWND mainWindow, HINSTANCE instance);
  // Releases every DC and bitmap of the page, the strip and the result list.
  void destroy();

  HWND window() const { return pageWindow_; }
  HWND editBox() const { return editBox_; }
  ResultsList& results() { return results_; }
  FilterStrip& strip() { return strip_; }
  const SearchOptions& options() const { return options_; }

  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void onCreate(HWND window);
  void onPaint();
  void onTap(int x, int y);
  void onEditNotification(UINT code);

  LOGFONTW font_;
  SearchOptions options_;
  BitmapDC searchButton_;
  BitmapDC clearButton_;
  FilterStrip strip_;
  HWND editBox_;
  HWND parent_;
  HWND resultsWindow_;
  ResultsList results_;
  HWND pageWindow_;
  HINSTANCE instance_;
};
