// Drawing helpers of the application: filled rectangles, pen lines, text in a described font, bitmaps in DCs.
#pragma once
#include <windows.h>
#include <unique_handle.h>

// Fills [left, right) x [top, bottom) with COLOUR.
void fillArea(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
inline void fillArea(HDC dc, const RECT& rect, COLORREF colour) {
  fillArea(dc, rect.left, rect.top, rect.right, rect.bottom, colour);
}

// A solid 1-pixel polyline in COLOUR through COUNT points.
void drawPolyline(HDC dc, COLORREF colour, const POINT* points, int count);

// A font made from a description, selected into a DC for one drawing; deselected and deleted when it goes.
class FontForDrawing {
 public:
  FontForDrawing(HDC dc, const LOGFONTW& description)
      : font_(CreateFontIndirectW(&description)), selection_(dc, font_.get()) {}
  FontForDrawing(const FontForDrawing&) = delete;
  FontForDrawing& operator=(const FontForDrawing&) = delete;

 private:
  UniqueFont font_;
  SelectedObject selection_;
};

// A LOGFONTW in Tahoma with the height and weight, every other field 0.
LOGFONTW tahomaFont(LONG height, LONG weight);

// Draws TEXT in RECT with FORMAT in the described font, colour and a transparent background.
void drawTextIn(HDC dc, const LOGFONTW& font, COLORREF colour, const WCHAR* text, RECT rect, UINT format);
// The same in a font already made.
void drawTextIn(HDC dc, HFONT font, COLORREF colour, const WCHAR* text, RECT rect, UINT format);

// Loads bitmap ID of INSTANCE into IMAGE's own memory DC compatible with REFERENCE.
bool loadImage(BitmapDC& image, HDC reference, HINSTANCE instance, int id);

// Copies WIDTH x HEIGHT of IMAGE (from its origin) to (X, Y).
void copyImage(HDC dc, int x, int y, int width, int height, const BitmapDC& image);
