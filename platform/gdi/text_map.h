// What text is drawn where on a surface, so the screen can say which texts are visible.
// A text is listed while at least half of its area shows: paint over it and copies that carry it back both add
// up, so a band repainted piece by piece (around child windows) hides it, and a text uncovered piece by piece
// (a popup closing over a repaint that went round it) shows again. A small icon drawn beside a text leaves it
// listed while repainting its band hides it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "gdi/region.h"
#include "windef.h"

namespace gdi {

struct TextItem {
  std::wstring text;
  RECT rect;  // surface coordinates of the drawn line, clipped to what was painted or copied
  Region unpainted;  // the part of RECT that shows: not painted over since, or carried back by copies
  long long drawnArea = 0;  // the whole line's area where it was drawn (a copy may carry a part of it)
  bool shown() const { return unpainted.area() * 2 >= drawnArea; }
};

class TextMap {
 public:
  // A text drawn again with the same rectangle replaces the earlier entry instead of doubling it.
  void add(std::wstring text, const RECT& rect);
  // A copy carries PIECE of a line that reaches RECT here; pieces of the same line add up.
  void addCopied(std::wstring text, const RECT& rect, const Region& piece, long long drawnArea);
  // Every line COPIES carries (gathered by copyFrom or copyScaled before the copy painted over this map).
  void addCopies(const TextMap& copies);
  // An opaque fill or copy over AREA hides the texts it paints over. Most fills and copies lie clear of every
  // text: that is told inline, without a call or a region made.
  void erase(const RECT& area) {
    if (mayReach(area)) erase(Region(area));
  }
  void erase(const Region& area) {
    if (mayReach(area.bounds())) paintOverAndTidy(area);
  }
  // A blit copies the texts of SOURCE inside SOURCE_RECT, moved by (dx, dy) and clipped to CLIP.
  void copyFrom(const TextMap& source, const RECT& sourceRect, int dx, int dy, const RECT& clip);
  void copyFrom(const TextMap& source, const RECT& sourceRect, int dx, int dy, const Region& clip);
  // A stretching blit scales the rectangles too.
  void copyScaled(const TextMap& source, const RECT& sourceRect, const RECT& destRect, const RECT& clip);
  void copyScaled(const TextMap& source, const RECT& sourceRect, const RECT& destRect, const Region& clip) {
    if (source.mayReach(sourceRect)) copyScaledReaching(source, sourceRect, destRect, clip);
  }
  // A blit within this map's own surface: the same as copying the texts of SOURCE_RECT moved by (dx, dy) and
  // clipped to AREA, then painting AREA over, then adding the copies; texts painted over that a copy brings
  // back keep their place in the drawing order instead of being copied.
  void moveWithin(const RECT& sourceRect, int dx, int dy, const Region& area);
  void clear();
  // False when RECT lies clear of every text here (true may still find none).
  bool mayReach(const RECT& rect) const {
    return entries_.size() != forgotten_ && rect.left < reach_.right && reach_.left < rect.right &&
           rect.top < reach_.bottom && reach_.top < rect.bottom;
  }
  // The texts that show.
  std::vector<TextItem> items() const;

 private:
  // erase and copyScaled once the map's reach says a text may lie there.
  void paintOverAndTidy(const Region& area);
  void copyScaledReaching(const TextMap& source, const RECT& sourceRect, const RECT& destRect, const Region& clip);
  // Items stay in drawing order; a forgotten one is left as a hole (until holes outnumber the rest), so the
  // band index keeps pointing at the right places.
  struct Entry {
    TextItem item;
    bool forgotten = false;
  };
  static constexpr int kBandShift = 4;  // the index groups items by bands of 16 rows
  TextItem* find(const std::wstring& text, const RECT& rect);
  void append(TextItem item);
  void index(uint32_t position);
  void unindex(uint32_t position);
  void compact();
  // Visits the entries (not forgotten) whose rectangle may reach RECT, in drawing order.
  template <class Visit>
  void forEachReaching(const RECT& rect, Visit&& visit) const;
  // Painting over AREA without squeezing the holes out, so positions stay; tidy() squeezes them.
  void paintOver(const Region& area);
  void tidy();
  std::vector<Entry> entries_;
  // The entries whose rectangle reaches each band, for bands [bandBase_, bandBase_ + bands_.size()): texts lie
  // on their surface, so the bands are few and dense.
  const std::vector<uint32_t>* listedIn(LONG band) const;
  std::vector<uint32_t>& listFor(LONG band);
  void clearBands();
  std::vector<std::vector<uint32_t>> bands_;
  LONG bandBase_ = 0;
  size_t forgotten_ = 0;
  // A rectangle holding every entry's (wider once entries go): painting or copying outside it finds no text.
  RECT reach_{0, 0, 0, 0};
  void widenReach(const RECT& rect);
};

}  // namespace gdi
