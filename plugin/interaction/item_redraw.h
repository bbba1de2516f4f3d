// Redraws that the taps and commands ask for: the whole item, the view area after a scroll step, the tasks.
#pragma once
#include <windows.h>

// What the shown tab's view area measures: the header height h, the item height H, the content height c.
struct ViewArea {
  LONG header;
  LONG itemHeight;
  LONG contentHeight;
  // True when the content is taller than the area below the header, so it scrolls.
  bool scrolls() const { return itemHeight < header + contentHeight; }
  // The scroll offset that shows the content's end.
  LONG lowestOffset() const { return itemHeight - header - contentHeight; }
};
ViewArea shownViewArea();

// Header bar and view painted anew, erasing first.
void redrawWholeItem(HWND window);
// Only the view area, (0, h - 1)-(240, H), at once: a scroll step leaves the header bar alone.
void redrawScrolledView(HWND window, const ViewArea& area);

// Resorts the tasks by the current key and direction and redraws the tasks view and the item.
void reorderTasks(HWND window);
