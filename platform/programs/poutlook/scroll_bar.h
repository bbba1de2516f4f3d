// The list's scroll bar, drawn by the program: arrows at both ends and a thumb the size of what shows.
#pragma once
#include <windows.h>

struct ScrollBar {
  RECT area;    // client coordinates, the bar's full height
  int first;    // the first line shown
  int visible;  // lines that fit
  int total;    // lines in all
};

inline constexpr int kScrollBarWidth = 13;

void paintScrollBar(HDC dc, const ScrollBar& bar);
// The first line after a tap at POINT on the bar: a line with the arrows, a page on the track.
int scrollBarTap(const ScrollBar& bar, POINT point);
