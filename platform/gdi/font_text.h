// Text in a device context: its selected font's rasteriser and painting laid-out lines onto its surface.
#pragma once
#include "gdi/device_context.h"
#include "gdi/font_face.h"
#include "gdi/font_layout.h"
#include "gdi/region.h"
#include "gdi/surface.h"

namespace gdi {

// The rasteriser of the font selected into DC, or of the default font when none is; nullptr with
// ERROR_NOT_ENOUGH_MEMORY only when no font file can be loaded.
const FontFace* selectedFaceOrFail(const DeviceContext& dc);
// The rasteriser of the device's default font (Tahoma, 12-pixel cell, normal weight).
const FontFace* defaultFace();

// The bounding box of AREA inside CLIP; empty when they do not meet.
RECT clippedBounds(const Region& clip, const RECT& area);
// Fills AREA inside CLIP with COLOR and removes the texts it paints over from the surface's text map.
void fillOpaque(Surface& surface, const Region& clip, const RECT& area, Pixel color);

// Paints LINE with the top left of its cell at (x, y) (surface coordinates) in COLOR, inside CLIP: glyphs,
// then underline, strike-out and prefix underlines. Expanded tabs leave only space.
void paintLine(Surface& surface, const Region& clip, const FontFace& face, const TextLine& line, int x, int y,
               Pixel color, bool tabsExpanded);

}  // namespace gdi
