// Shared drawing helpers of the views.
#include "render/view_common.h"

#include <todaycmn.h>

#include <cwchar>

LOGFONTW viewFontDescription(LONG height, LONG weight) {
  LOGFONTW font = {};
  font.lfHeight = height;
  font.lfWeight = weight;
  wcscpy(font.lfFaceName, L"Tahoma");
  return font;
}

ViewColors viewColors(const TodaySettings& settings, HWND itemWindow) {
  if (!settings.noClearType) return {kClearTypeBackground, kClearTypeText};
  COLORREF text = static_cast<COLORREF>(SendMessageW(GetParent(itemWindow), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
  return {kViewKeyColor, text};
}

void copyFilter(WCHAR (&buffer)[kFilterChars], const WCHAR* text) {
  if (!text) text = L"";
  wcsncpy(buffer, text, kFilterChars - 1);
  buffer[kFilterChars - 1] = 0;
}

// What wvsprintfW writes at most, the terminator included, whatever its target holds.
constexpr size_t kFormattedChars = 1024;

void formatTextV(WCHAR* buffer, size_t chars, const WCHAR* format, va_list args) {
  WCHAR composed[kFormattedChars];
  int written = wvsprintfW(composed, format, args);
  size_t length = written > 0 ? static_cast<size_t>(written) : 0;
  if (length > chars - 1) length = chars - 1;
  wmemcpy(buffer, composed, length);
  buffer[length] = 0;
}

RECT drawMeasured(HDC dc, const WCHAR* text, int left, int top, int right, int bottom) {
  RECT rect = {left, top, right, bottom};
  DrawTextW(dc, text, -1, &rect, DT_CALCRECT | DT_INTERNAL);
  DrawTextW(dc, text, -1, &rect, DT_INTERNAL);
  return rect;
}

int drawSingleLine(HDC dc, const WCHAR* text, RECT rect) { return DrawTextW(dc, text, -1, &rect, DT_INTERNAL); }

int drawWrapped(HDC dc, const WCHAR* text, RECT rect) { return DrawTextW(dc, text, -1, &rect, DT_WORDBREAK); }

void fillRule(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  RECT rect = {left, top, right, bottom};
  if (brush) FillRect(dc, &rect, brush.get());
}

void fillBackground(HDC dc, COLORREF colour, PlainRows* plain) {
  const int rows = plain && plain->colour == colour ? plain->fromRow : kMaxContentRows;
  fillRule(dc, 0, 0, kViewWidth, rows, colour);
  if (plain) *plain = PlainRows{kMaxContentRows, colour};
}

HICON loadViewIcon(HINSTANCE module, int id) {
  return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

void drawIcon(HDC dc, HICON icon, int x, int y) {
  if (icon) DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

DATE localNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  DATE date = 0.0;
  SystemTimeToVariantTime(&now, &date);
  return date;
}
