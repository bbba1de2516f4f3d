// The Tasks tab's content: one line per task with its check box, due label, icons and subject, drawn off-screen.
#pragma once
#include <windows.h>
#include <unique_handle.h>

#include "pim/item_store.h"
#include "render/view_common.h"
#include "settings/today_settings.h"

class TasksView {
 public:
  TasksView(const TodaySettings& settings, ItemStore& store);
  TasksView(const TasksView&) = delete;
  TasksView& operator=(const TasksView&) = delete;

  void SetCategoryFilter(const WCHAR* text);
  // Draws the content anew; true when a drawn task is due today.
  bool Rebuild(HWND itemWindow, HINSTANCE module);
  int GetHeight() const { return height_; }
  HDC GetBufferDC() const { return backBuffer_.dc(); }

 private:
  bool Render(HWND itemWindow, HINSTANCE module, HDC dc);

  const TodaySettings& settings_;
  ItemStore& store_;
  int height_ = 0;
  BitmapDC backBuffer_;
  PlainRows plainRows_;  // rows of the back buffer below its content
  LOGFONTW lineFont_;
  WCHAR filter_[kFilterChars] = {};
};
