// What the three views share: geometry, colours of both schemes, font heights, text drawing and the rebuild.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <unique_handle.h>

#include <cstdarg>
#include <type_traits>

#include "render/content_cut.h"
#include "settings/today_settings.h"

constexpr int kViewWidth = 240;
constexpr int kFirstSurfaceRows = 3000;  // the rows of the surface a view is drawn on, unless it is taller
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

// What a kept surface holds below the content of its last drawing: from FROM_ROW down, only COLOUR.
struct PlainRows {
  int fromRow = kMaxContentRows;
  COLORREF colour = CLR_INVALID;
};
// Fills the surface a view is drawn on, sparing the rows of PLAIN that hold COLOUR already; PLAIN is
// known again when the drawing has ended (renderIntoBackBuffer sets its row).
void fillBackground(HDC dc, COLORREF colour, PlainRows* plain = nullptr);
// A filled rectangle whose right and bottom edges are exclusive.
void fillRule(HDC dc, int left, int top, int right, int bottom, COLORREF colour);

// Icons loaded for one drawing; a missing one stays null and draws nothing.
HICON loadViewIcon(HINSTANCE module, int id);
void drawIcon(HDC dc, HICON icon, int x, int y);

// The current local time, the midnight that begins a DATE's day, and today's date at midnight.
DATE localNow();
inline DATE dayOf(DATE when) { return static_cast<DATE>(static_cast<LONG>(when)); }
inline DATE todayDate() { return dayOf(localNow()); }

// Rows a taller surface grows by, so content that grows a little is not drawn twice each time.
constexpr int kSurfaceGrowth = 1024;

// The rows of the surface for content HEIGHT rows tall: 3000, or for taller content the height rounded up to
// kSurfaceGrowth rows, at most kMaxContentRows.
inline int surfaceRows(int height) {
  if (height <= kFirstSurfaceRows) return kFirstSurfaceRows;
  const int rows = (height + kSurfaceGrowth - 1) / kSurfaceGrowth * kSurfaceGrowth;
  return rows > kMaxContentRows ? kMaxContentRows : rows;
}

// Draws a view with RENDER (HDC [, kept] -> content height, at most kMaxContentRows) on BUFFER, a 240-wide
// bitmap compatible with WINDOW_DC that is kept from one rebuild to the next while the content fits in it:
// surfaceRows of the content's height (drawn again on a new surface when it no longer fits). KEPT tells
// RENDER that BUFFER still holds its last drawing. Rows below the content hold the background; the painter
// copies only the rows the view has. PLAIN follows which rows of BUFFER hold nothing but the background, for
// RENDER's fillBackground.
template <typename Render>
void renderIntoBackBuffer(BitmapDC& buffer, PlainRows& plain, HDC windowDC, Render&& render) {
  auto draw = [&](bool kept) {
    if constexpr (std::is_invocable_v<Render&, HDC, bool>) {
      return render(buffer.dc(), kept);
    } else {
      return render(buffer.dc());
    }
  };
  const bool kept = !buffer.empty();
  if (!kept) {
    plain = PlainRows{};
    if (!buffer.create(windowDC, kViewWidth, kFirstSurfaceRows)) return;
  }
  const int height = draw(kept);
  plain.fromRow = height;
  const int rows = surfaceRows(height);
  // Content that fits again in the first surface's rows gives the memory of a taller one back.
  if (height > buffer.height() || (rows == kFirstSurfaceRows && buffer.height() > kFirstSurfaceRows)) {
    plain = PlainRows{};
    if (buffer.create(windowDC, kViewWidth, rows)) plain.fromRow = draw(false);
  }
}

// renderIntoBackBuffer for a view whose RENDER (HDC -> content height) lays its content out alike on any
// surface: without a surface yet, the content is measured on a one-row one (where next to nothing is
// drawn) and the surface is made the rows it needs, so tall content is drawn once.
template <typename Render>
void renderMeasuredIntoBackBuffer(BitmapDC& buffer, PlainRows& plain, HDC windowDC, Render&& render) {
  if (buffer.empty()) {
    BitmapDC measure;
    if (measure.create(windowDC, kViewWidth, 1)) {
      const int height = render(measure.dc());
      measure.release();
      plain = PlainRows{};
      if (!buffer.create(windowDC, kViewWidth, surfaceRows(height))) return;
      plain.fromRow = render(buffer.dc());
      return;
    }
  }
  renderIntoBackBuffer(buffer, plain, windowDC, render);
}
