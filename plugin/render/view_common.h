// What the three views share: geometry, colours of both schemes, font heights, text drawing and the rebuild.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <cstdarg>

#include "render/content_cut.h"
#include "render/gdi_guards.h"
#include "settings/today_settings.h"

constexpr int kViewWidth = 240;
constexpr int kScratchHeight = 3000;  // the surface a view is first drawn on
constexpr int kContentMargin = 2;     // rows below a view's last line
constexpr size_t kFilterChars = 256;
constexpr size_t kLineChars = 256;  // a composed line text keeps 255 characters

constexpr COLORREF kViewKeyColor = RGB(27, 157, 0);
constexpr COLORREF kClearTypeBackground = RGB(255, 255, 255);
constexpr COLORREF kClearTypeText = RGB(0, 60, 123);
constexpr COLORREF kPassedColor = RGB(90, 90, 90);
constexpr COLORREF kOverdueColor = RGB(255, 0, 0);

constexpr LONG kDefaultFontHeight = 14;
constexpr LONG kBoldWeight = 700;

// A LOGFONTW of the given height and weight in Tahoma, every other field 0.
LOGFONTW viewFontDescription(LONG height, LONG weight);

struct ViewColors {
  COLORREF background;
  COLORREF text;
};
// ClearType mode draws on white; otherwise on the key colour with the Today screen's text colour.
ViewColors viewColors(const TodaySettings& settings, HWND itemWindow);

// Copies a filter text into a view's buffer, cut to its 255 characters.
void copyFilter(WCHAR (&buffer)[kFilterChars], const WCHAR* text);

// Composes FORMAT with wvsprintfW and keeps the first CHARS - 1 characters of the result in BUFFER.
void formatTextV(WCHAR* buffer, size_t chars, const WCHAR* format, va_list args);
// wsprintfW into a fixed buffer: a text longer than the buffer holds is cut to fit.
template <size_t Chars>
void formatText(WCHAR (&buffer)[Chars], const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  formatTextV(buffer, Chars, format, args);
  va_end(args);
}

// Single-line text measured at (left, top) and drawn there; returns the text's rectangle.
RECT drawMeasured(HDC dc, const WCHAR* text, int left, int top, int right = kViewWidth, int bottom = kMaxContentRows);
// Single-line text drawn unmeasured in a rectangle; returns the height DrawTextW gives.
int drawSingleLine(HDC dc, const WCHAR* text, RECT rect);
// Word-wrapped text drawn (clipped) in a rectangle; returns the height DrawTextW gives.
int drawWrapped(HDC dc, const WCHAR* text, RECT rect);

// Fills the whole surface a view is drawn on.
void fillBackground(HDC dc, COLORREF colour);
// A filled rectangle whose right and bottom edges are exclusive.
void fillRule(HDC dc, int left, int top, int right, int bottom, COLORREF colour);

// Icons loaded for one drawing; a missing one stays null and draws nothing.
HICON loadViewIcon(HINSTANCE module, int id);
void drawIcon(HDC dc, HICON icon, int x, int y);

// The current local time, the midnight that begins a DATE's day, and today's date at midnight.
DATE localNow();
inline DATE dayOf(DATE when) { return static_cast<DATE>(static_cast<LONG>(when)); }
inline DATE todayDate() { return dayOf(localNow()); }

// Draws a view with RENDER (HDC -> content height, at most kMaxContentRows) into a 240 x 3000 scratch
// bitmap compatible with WINDOW_DC and puts a 240 x height copy of it into BUFFER, which the caller has
// released. Taller content is drawn again, straight into a buffer of its height.
template <typename Render>
void renderIntoBackBuffer(BitmapDC& buffer, HDC windowDC, Render&& render) {
  int height = 0;
  {
    BitmapDC scratch;
    if (!scratch.create(windowDC, kViewWidth, kScratchHeight)) return;
    height = render(scratch.dc());
    if (height > 0 && height <= kScratchHeight) {
      if (buffer.create(windowDC, kViewWidth, height))
        BitBlt(buffer.dc(), 0, 0, kViewWidth, height, scratch.dc(), 0, 0, SRCCOPY);
      return;
    }
  }
  if (height > kScratchHeight && buffer.create(windowDC, kViewWidth, height)) render(buffer.dc());
}
