// Painting text onto surfaces: glyph ink, underline and strike-out strokes, opaque cells, clipping.
#include <algorithm>

#include "gdi/font_text.h"
#include "gdi/gdi_state.h"
#include "gdi/objects.h"
#include "winbase.h"
#include "winerror.h"

namespace gdi {

const FontFace* defaultFace() {
  static const std::shared_ptr<FontFace> face = FontFace::forLogFont(LOGFONTW{});
  return face.get();
}

namespace {

const FontFace* selectedFace(const DeviceContext& dc) {
  GdiObject* object = dc.font ? findObject(dc.font) : nullptr;
  if (!object || object->kind != GdiObject::Kind::Font) return defaultFace();
  auto* font = static_cast<FontObject*>(object);
  if (!font->face) font->face = FontFace::forLogFont(font->logFont);
  return font->face ? font->face.get() : defaultFace();
}

}  // namespace

const FontFace* selectedFaceOrFail(const DeviceContext& dc) {
  const FontFace* face = selectedFace(dc);
  if (!face) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return face;
}

RECT clippedBounds(const Region& clip, const RECT& area) {
  RECT bounds{0, 0, 0, 0};
  bool any = false;
  for (const RECT& r : clip.rects()) {
    RECT piece;
    if (!intersectRect(piece, r, area)) continue;
    if (!any) {
      bounds = piece;
      any = true;
      continue;
    }
    bounds.left = std::min(bounds.left, piece.left);
    bounds.top = std::min(bounds.top, piece.top);
    bounds.right = std::max(bounds.right, piece.right);
    bounds.bottom = std::max(bounds.bottom, piece.bottom);
  }
  return bounds;
}

namespace {

// Sets every pixel of AREA that lies inside CLIP and on the surface.
void fillInside(Surface& surface, const Region& clip, const RECT& area, Pixel color) {
  RECT onSurface{0, 0, surface.width, surface.height};
  for (const RECT& r : clip.rects()) {
    RECT inClip, piece;
    if (!intersectRect(inClip, r, area) || !intersectRect(piece, inClip, onSurface)) continue;
    for (LONG y = piece.top; y < piece.bottom; ++y)
      std::fill_n(surface.pixels.begin() + static_cast<ptrdiff_t>(y) * surface.width + piece.left,
                  piece.right - piece.left, color);
  }
}

// Paints the inked pixels of GLYPH with its top left at (left, top), inside each of PIECES (on the surface).
void paintGlyph(Surface& surface, const RectList& pieces, const GlyphBitmap& glyph, int left, int top,
                Pixel color) {
  if (glyph.ink.empty()) return;
  // A glyph wholly inside the one piece, as most of a row's are, is painted run by run without clamping.
  const RECT& only = pieces.front();
  if (pieces.size() == 1 && left >= only.left && left + glyph.width <= only.right && top >= only.top &&
      top + glyph.rows <= only.bottom) {
    Pixel* origin = surface.pixels.data() + static_cast<size_t>(top) * surface.width + left;
    for (const GlyphBitmap::Run& run : glyph.runs)
      std::fill_n(origin + static_cast<size_t>(run.row) * surface.width + run.begin, run.end - run.begin, color);
    return;
  }
  for (const RECT& r : pieces) {
    const LONG x0 = std::max<LONG>(r.left, left), x1 = std::min<LONG>(r.right, left + glyph.width);
    const LONG y0 = std::max<LONG>(r.top, top), y1 = std::min<LONG>(r.bottom, top + glyph.rows);
    if (x0 >= x1 || y0 >= y1) continue;
    for (const GlyphBitmap::Run& run : glyph.runs) {
      const LONG y = top + run.row;
      if (y < y0) continue;
      if (y >= y1) break;
      const LONG from = std::max<LONG>(x0, left + run.begin), to = std::min<LONG>(x1, left + run.end);
      if (from < to) std::fill_n(surface.pixels.data() + static_cast<size_t>(y) * surface.width + from, to - from, color);
    }
  }
}

}  // namespace

void fillOpaque(Surface& surface, const Region& clip, const RECT& area, Pixel color) {
  Region painted = clip;
  painted.intersect(area);
  fillInside(surface, painted, area, color);
  surface.texts.erase(painted);
}

void paintLine(Surface& surface, const Region& clip, const FontFace& face, const TextLine& line, int x, int y,
               Pixel color, bool tabsExpanded) {
  struct Placed {
    const GlyphBitmap* glyph;
    int left;
    int top;
  };
  const int baseline = y + face.metrics().tmAscent;
  // On the stack for a line of usual length: a row of the result list is a line or two.
  constexpr size_t kOnStack = 128;
  Placed onStack[kOnStack];
  std::vector<Placed> spilled;
  Placed* placed = onStack;
  if (line.text.size() > kOnStack) {
    spilled.resize(line.text.size());
    placed = spilled.data();
  }
  size_t count = 0;
  RECT ink{0, 0, 0, 0};  // the box of every inked glyph
  for (size_t i = 0; i < line.text.size(); ++i) {
    wchar_t c = line.text[i];
    if (c == L'\t' && tabsExpanded) continue;
    const GlyphBitmap& glyph = face.glyph(c);
    if (glyph.ink.empty()) continue;
    const Placed glyphAt{&glyph, x + line.x[i] + glyph.left, baseline - glyph.top};
    const RECT box{glyphAt.left, glyphAt.top, glyphAt.left + glyph.width, glyphAt.top + glyph.rows};
    ink = count == 0 ? box
                     : RECT{std::min(ink.left, box.left), std::min(ink.top, box.top), std::max(ink.right, box.right),
                            std::max(ink.bottom, box.bottom)};
    placed[count++] = glyphAt;
  }
  // Each glyph is clipped to the parts of the clip (on the surface) that the line's ink reaches.
  RectList pieces;
  if (count > 0 && intersectRect(ink, ink, RECT{0, 0, surface.width, surface.height}))
    for (const RECT& r : clip.rects()) {
      RECT piece;
      if (intersectRect(piece, r, ink)) pieces.push_back(piece);
    }
  if (!pieces.empty())
    for (size_t i = 0; i < count; ++i) {
      const Placed& p = placed[i];
      paintGlyph(surface, pieces, *p.glyph, p.left, p.top, color);
    }
  auto stroke = [&](int from, int to, int top, int thickness) {
    fillInside(surface, clip, RECT{x + from, y + top, x + to, y + top + thickness}, color);
  };
  if (face.underline()) stroke(0, line.width, face.underlineTop(), face.underlineThickness());
  if (face.strikeOut()) stroke(0, line.width, face.strikeOutTop(), face.strikeOutThickness());
  for (size_t i : line.prefixed) {
    int end = i + 1 < line.x.size() ? line.x[i + 1] : line.width;
    stroke(line.x[i], end, face.underlineTop(), face.underlineThickness());
  }
}

}  // namespace gdi
