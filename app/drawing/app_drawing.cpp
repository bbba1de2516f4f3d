// Drawing helpers of the application over the device's GDI.
#include "drawing/app_drawing.h"

#include <cwchar>

void fillArea(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  if (!brush) return;
  RECT rect = {left, top, right, bottom};
  FillRect(dc, &rect, brush.get());
}

void drawPolyline(HDC dc, COLORREF colour, const POINT* points, int count) {
  UniquePen pen(CreatePen(PS_SOLID, 1, colour));
  SelectedObject selection(dc, pen.get());
  Polyline(dc, points, count);
}

LOGFONTW tahomaFont(LONG height, LONG weight) {
  LOGFONTW font = {};
  font.lfHeight = height;
  font.lfWeight = weight;
  wcscpy(font.lfFaceName, L"Tahoma");
  return font;
}

void drawTextIn(HDC dc, const LOGFONTW& font, COLORREF colour, const WCHAR* text, RECT rect, UINT format) {
  FontForDrawing selection(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text, -1, &rect, format);
}

void drawTextIn(HDC dc, HFONT font, COLORREF colour, const WCHAR* text, RECT rect, UINT format) {
  SelectedObject selection(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text, -1, &rect, format);
}

bool loadImage(BitmapDC& image, HDC reference, HINSTANCE instance, int id) {
  return image.adopt(reference, LoadBitmapW(instance, MAKEINTRESOURCEW(id)));
}

void copyImage(HDC dc, int x, int y, int width, int height, const BitmapDC& image) {
  if (!image.empty()) BitBlt(dc, x, y, width, height, image.dc(), 0, 0, SRCCOPY);
}
