// GDI objects behind HGDIOBJ: bitmaps, brushes, pens, fonts; and icons behind HICON.
#pragma once
#include <memory>
#include <string>
#include "gdi/surface.h"
#include "wingdi.h"

namespace gdi {

class FontFace;  // a rasteriser instance for one LOGFONT (gdi/font_*.h)

struct GdiObject {
  enum class Kind { Bitmap, Brush, Pen, Font };
  explicit GdiObject(Kind k) : kind(k) {}
  virtual ~GdiObject() = default;
  Kind kind;
  bool stock = false;
  int selectedCount = 0;  // DCs holding it; a selected object cannot be deleted
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(Kind::Bitmap) {}
  std::shared_ptr<Surface> surface;
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(Kind::Brush) {}
  bool hollow = false;  // NULL_BRUSH
  COLORREF color = RGB(255, 255, 255);
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(Kind::Pen) {}
  int style = 0;  // PS_SOLID, PS_DASH, PS_NULL
  int width = 1;
  COLORREF color = RGB(0, 0, 0);
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(Kind::Font) {}
  LOGFONTW logFont{};
  std::shared_ptr<FontFace> face;  // created on first use
};

struct IconObject {
  int width = 0;
  int height = 0;
  std::vector<Pixel> color;  // width * height
  std::vector<bool> mask;    // true where the icon is transparent
};

}  // namespace gdi
