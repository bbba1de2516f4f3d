// The item window's three timers.
#pragma once
#include <windows.h>

constexpr UINT_PTR ITEM_TIMER_SCROLL_UP = 1;
constexpr UINT_PTR ITEM_TIMER_SCROLL_DOWN = 2;
constexpr UINT_PTR ITEM_TIMER_SHELL_RESET = 3;

// A step of the scroll timers while the stylus rests on a chevron.
LRESULT onScrollTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
