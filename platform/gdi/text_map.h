// What text is drawn where on a surface, so the screen can say which texts are visible.
// A text counts as painted over, or as carried by a blit, when at least half of its rectangle's area is;
// paint over it adds up, so a band repainted piece by piece (around child windows) removes it too.
// So a small icon drawn beside a text leaves it listed while repainting its band removes it.
#pragma once
#include <string>
#include <vector>
#include "gdi/region.h"
#include "windef.h"

namespace gdi {

struct TextItem {
  std::wstring text;
  RECT rect;  // surface coordinates of the drawn line, clipped to what was painted
  Region unpainted;  // the part of RECT not painted over since the text was drawn
};

class TextMap {
 public:
  // A text drawn again with the same rectangle replaces the earlier entry instead of doubling it.
  void add(std::wstring text, const RECT& rect);
  // An opaque fill or copy over AREA removes the texts it paints over.
  void erase(const RECT& area);
  void erase(const Region& area);
  // A blit copies the texts of SOURCE inside SOURCE_RECT, moved by (dx, dy) and clipped to CLIP.
  void copyFrom(const TextMap& source, const RECT& sourceRect, int dx, int dy, const RECT& clip);
  void copyFrom(const TextMap& source, const RECT& sourceRect, int dx, int dy, const Region& clip);
  // A stretching blit scales the rectangles too.
  void copyScaled(const TextMap& source, const RECT& sourceRect, const RECT& destRect, const RECT& clip);
  void copyScaled(const TextMap& source, const RECT& sourceRect, const RECT& destRect, const Region& clip);
  void clear() { items_.clear(); }
  const std::vector<TextItem>& items() const { return items_; }

 private:
  std::vector<TextItem> items_;
};

}  // namespace gdi
