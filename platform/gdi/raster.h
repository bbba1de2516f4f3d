// Pixel work shared by the drawing calls: clipping, colour mapping, fills, pens and raster operations.
#pragma once
#include <cstdint>
#include "gdi/device_context.h"
#include "gdi/objects.h"

namespace gdi {

// Where a DC may draw, in surface coordinates: its clip limited to its surface.
Region drawingClip(const DeviceContext& dc);
// A logical rectangle of the DC in surface coordinates.
RECT toSurface(const DeviceContext& dc, const RECT& logical);

// The value COLOR takes on SURFACE: a monochrome surface holds only black or white.
Pixel colorOn(const Surface& surface, COLORREF color);

// Paints every pixel of AREA (already clipped to the surface).
void fillArea(Surface& surface, const Region& area, Pixel value);

// Draws lines with a pen: solid, dashed (gaps filled in OPAQUE background mode) or wide (a square nib).
class PenStroke {
 public:
  PenStroke(DeviceContext& dc, const PenObject& pen);
  // Draws from A to B in logical coordinates, leaving B out, as GDI lines do.
  void line(POINT a, POINT b);

 private:
  void plot(int x, int y);  // surface coordinates
  DeviceContext& dc_;
  Region clip_;
  Pixel color_;
  Pixel gapColor_;
  bool dashed_;
  bool fillGaps_;
  int width_;
  long step_ = 0;  // position in the dash pattern, continued across the lines of one stroke
};

// Ternary raster operations: the operation index is bits 16..23 of the ROP code.
inline uint8_t ropIndex(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
bool ropUsesSource(DWORD rop);
bool ropUsesPattern(DWORD rop);
bool ropUsesDestination(DWORD rop);
// The result of the operation for one pixel of pattern P, source S and destination D.
Pixel applyRop(uint8_t index, Pixel p, Pixel s, Pixel d);

}  // namespace gdi
