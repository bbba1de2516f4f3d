// Colours of the search page and its filter strip.
#pragma once
#include <windows.h>

constexpr COLORREF kPageBackground = RGB(162, 181, 217);
constexpr COLORREF kPageLineColour = RGB(84, 112, 164);
constexpr COLORREF kPageTextColour = RGB(0, 60, 123);
