// The text map: texts per surface, removed by opaque painting and carried by blits.
#include "gdi/text_map.h"

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

long long rectArea(const RECT& r) {
  return isEmptyRect(r) ? 0 : static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

// Scales an edge from the source rectangle's span into the destination's (nearest pixel edge).
LONG scaleEdge(LONG value, LONG sourceStart, LONG sourceSize, LONG destStart, LONG destSize) {
  if (destSize == sourceSize) return destStart + (value - sourceStart);  // what the division gives, exactly
  double scaled = destStart + static_cast<double>(value - sourceStart) * destSize / sourceSize;
  return static_cast<LONG>(std::lround(scaled));
}

constexpr size_t kCompactAfter = 64;  // holes left before they are worth squeezing out

bool contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void TextMap::clear() {
  entries_.clear();
  clearBands();
  forgotten_ = 0;
  reach_ = RECT{0, 0, 0, 0};
}

void TextMap::widenReach(const RECT& rect) {
  if (isEmptyRect(reach_)) {
    reach_ = rect;
    return;
  }
  reach_ = RECT{std::min(reach_.left, rect.left), std::min(reach_.top, rect.top), std::max(reach_.right, rect.right),
                std::max(reach_.bottom, rect.bottom)};
}

const std::vector<uint32_t>* TextMap::listedIn(LONG band) const {
  const LONG at = band - bandBase_;
  return at >= 0 && at < static_cast<LONG>(bands_.size()) ? &bands_[static_cast<size_t>(at)] : nullptr;
}

std::vector<uint32_t>& TextMap::listFor(LONG band) {
  if (bands_.empty()) bandBase_ = band;
  if (band < bandBase_) {
    bands_.insert(bands_.begin(), static_cast<size_t>(bandBase_ - band), std::vector<uint32_t>());
    bandBase_ = band;
  }
  const size_t at = static_cast<size_t>(band - bandBase_);
  if (at >= bands_.size()) bands_.resize(at + 1);
  return bands_[at];
}

// The lists keep their room: a surface's texts come back to the same bands.
void TextMap::clearBands() {
  for (std::vector<uint32_t>& listed : bands_) listed.clear();
}

TextItem* TextMap::find(const std::wstring& text, const RECT& rect) {
  const std::vector<uint32_t>* listed = listedIn(rect.top >> kBandShift);
  if (!listed) return nullptr;
  for (uint32_t position : *listed) {
    Entry& entry = entries_[position];
    if (!entry.forgotten && sameRect(entry.item.rect, rect) && entry.item.text == text) return &entry.item;
  }
  return nullptr;
}

void TextMap::index(uint32_t position) {
  const RECT& rect = entries_[position].item.rect;
  for (LONG band = rect.top >> kBandShift; band <= (rect.bottom - 1) >> kBandShift; ++band)
    listFor(band).push_back(position);
}

void TextMap::unindex(uint32_t position) {
  const RECT& rect = entries_[position].item.rect;
  for (LONG band = rect.top >> kBandShift; band <= (rect.bottom - 1) >> kBandShift; ++band) {
    const std::vector<uint32_t>* found = listedIn(band);
    if (!found) continue;
    std::vector<uint32_t>& listed = bands_[static_cast<size_t>(band - bandBase_)];
    auto it = std::find(listed.begin(), listed.end(), position);
    if (it != listed.end()) listed.erase(it);
  }
}

void TextMap::append(TextItem item) {
  widenReach(item.rect);
  entries_.push_back(Entry{std::move(item)});
  index(static_cast<uint32_t>(entries_.size() - 1));
}

void TextMap::compact() {
  std::erase_if(entries_, [](const Entry& entry) { return entry.forgotten; });
  forgotten_ = 0;
  clearBands();
  reach_ = RECT{0, 0, 0, 0};
  for (uint32_t position = 0; position < entries_.size(); ++position) {
    index(position);
    widenReach(entries_[position].item.rect);
  }
}

void TextMap::add(std::wstring text, const RECT& rect) {
  if (isEmptyRect(rect)) return;
  if (TextItem* item = find(text, rect)) {
    item->unpainted = Region(rect);  // drawn again: all of it shows
    item->drawnArea = rectArea(rect);
    return;
  }
  append(TextItem{std::move(text), rect, Region(rect), rectArea(rect)});
}

void TextMap::addCopied(std::wstring text, const RECT& rect, const Region& piece, long long drawnArea) {
  if (TextItem* item = find(text, rect)) {
    for (const RECT& part : piece.rects()) item->unpainted.unite(part);
    return;
  }
  append(TextItem{std::move(text), rect, piece, drawnArea});
}

void TextMap::addCopies(const TextMap& copies) {
  for (const Entry& entry : copies.entries_)
    if (!entry.forgotten) addCopied(entry.item.text, entry.item.rect, entry.item.unpainted, entry.item.drawnArea);
}

std::vector<TextItem> TextMap::items() const {
  std::vector<TextItem> shown;
  for (const Entry& entry : entries_)
    if (!entry.forgotten && entry.item.shown()) shown.push_back(entry.item);
  return shown;
}

void TextMap::paintOverAndTidy(const Region& area) {
  paintOver(area);
  tidy();
}

void TextMap::paintOver(const Region& area) {
  if (area.empty() || entries_.size() == forgotten_) return;
  RECT bounds = area.bounds();
  RECT touched;
  if (!intersectRect(touched, bounds, reach_)) return;  // no text lies there
  // A text painted over wholly is forgotten; one partly covered is kept, hidden, for copies to bring back.
  auto paintOver = [&](Entry& entry) {
    RECT overlap;
    if (entry.forgotten || !intersectRect(overlap, entry.item.rect, bounds)) return;
    for (const RECT& painted : area.rects()) entry.item.unpainted.subtract(painted);
    if (!entry.item.unpainted.empty()) return;
    entry.forgotten = true;
    ++forgotten_;
  };
  const LONG firstBand = bounds.top >> kBandShift, lastBand = (bounds.bottom - 1) >> kBandShift;
  if (static_cast<size_t>(lastBand - firstBand) >= entries_.size() - forgotten_) {
    for (Entry& entry : entries_) paintOver(entry);
  } else {
    for (LONG band = firstBand; band <= lastBand; ++band) {
      const std::vector<uint32_t>* found = listedIn(band);
      if (!found) continue;
      // An entry listed in several bands is painted over once, in the first band of the area it reaches.
      for (uint32_t position : *found)
        if (std::max(firstBand, entries_[position].item.rect.top >> kBandShift) == band) paintOver(entries_[position]);
    }
  }
}

void TextMap::tidy() {
  if (forgotten_ == entries_.size())
    clear();
  else if (forgotten_ > kCompactAfter && forgotten_ * 2 > entries_.size())
    compact();
}

template <class Visit>
void TextMap::forEachReaching(const RECT& rect, Visit&& visit) const {
  const LONG firstBand = rect.top >> kBandShift, lastBand = (rect.bottom - 1) >> kBandShift;
  // A few bands of a long map: only the entries the band index lists there (and sorted); over many bands the
  // entries in order are cheaper, holes and all.
  if (static_cast<size_t>(lastBand - firstBand) * 4 >= entries_.size() - forgotten_) {
    for (uint32_t position = 0; position < entries_.size(); ++position)
      if (!entries_[position].forgotten) visit(position);
    return;
  }
  // Gathered on the stack while they are few: every blit of a surface with texts asks, most of them for a few.
  constexpr size_t kOnStack = 64;
  uint32_t onStack[kOnStack];
  std::vector<uint32_t> spilled;
  size_t count = 0;
  for (LONG band = firstBand; band <= lastBand; ++band) {
    const std::vector<uint32_t>* found = listedIn(band);
    if (!found) continue;
    // An entry listed in several bands is taken once, in the first band of RECT it reaches.
    for (uint32_t position : *found) {
      if (entries_[position].forgotten || std::max(firstBand, entries_[position].item.rect.top >> kBandShift) != band)
        continue;
      if (count < kOnStack) {
        onStack[count++] = position;
        continue;
      }
      if (spilled.empty()) spilled.assign(onStack, onStack + kOnStack);
      spilled.push_back(position);
    }
  }
  uint32_t* first = spilled.empty() ? onStack : spilled.data();
  uint32_t* last = spilled.empty() ? onStack + count : spilled.data() + spilled.size();
  std::sort(first, last);
  for (uint32_t* it = first; it != last; ++it) visit(*it);
}

void TextMap::moveWithin(const RECT& sourceRect, int dx, int dy, const Region& area) {
  const RECT destRect{sourceRect.left + dx, sourceRect.top + dy, sourceRect.right + dx, sourceRect.bottom + dy};
  if (isEmptyRect(sourceRect) || area.empty()) return;
  struct Moved {
    uint32_t position;
    RECT reached;
    Region piece;
    long long drawnArea;
  };
  std::vector<Moved> moved;
  // A text wholly in the moved rows that lies in AREA and lands in it is painted over and brought back whole
  // by its copy: it only moves. No other text can share its text and new rectangle but a copy that follows.
  std::vector<uint32_t> shifted;
  const bool oneRect = area.rects().size() == 1;
  const RECT painted = area.bounds();
  forEachReaching(sourceRect, [&](uint32_t position) {
    const TextItem& item = entries_[position].item;
    if (!item.shown()) return;
    const RECT mapped{item.rect.left + dx, item.rect.top + dy, item.rect.right + dx, item.rect.bottom + dy};
    if (oneRect && contains(sourceRect, item.rect) && contains(painted, item.rect) && contains(painted, mapped)) {
      shifted.push_back(position);
      return;
    }
    RECT reached;
    if (!intersectRect(reached, mapped, destRect)) return;
    Region piece(reached);
    piece.intersect(area);
    if (piece.empty()) return;
    moved.push_back(Moved{position, reached, std::move(piece), rectArea(mapped)});
  });
  for (uint32_t position : shifted) {
    entries_[position].forgotten = true;  // out of the paint: it comes back whole
    ++forgotten_;
  }
  paintOver(area);
  // When most of the map shifts, its band lists are made again at once instead of entry by entry.
  const bool indexAgain = shifted.size() * 2 > entries_.size() - forgotten_ + shifted.size();
  for (uint32_t position : shifted) {
    Entry& entry = entries_[position];
    if (!indexAgain) unindex(position);
    RECT& rect = entry.item.rect;
    rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    widenReach(rect);
    entry.item.unpainted = Region(entry.item.rect);
    entry.item.drawnArea = rectArea(entry.item.rect);
    entry.forgotten = false;
    --forgotten_;
    if (!indexAgain) index(position);
  }
  if (indexAgain) {
    clearBands();
    for (uint32_t position = 0; position < entries_.size(); ++position)
      if (!entries_[position].forgotten) index(position);
  }
  for (Moved& m : moved) {
    if (TextItem* same = find(entries_[m.position].item.text, m.reached)) {
      for (const RECT& part : m.piece.rects()) same->unpainted.unite(part);
      continue;
    }
    Entry& source = entries_[m.position];
    if (!source.forgotten) {
      append(TextItem{source.item.text, m.reached, std::move(m.piece), m.drawnArea});
      continue;
    }
    // Painted over by the move itself: the copy takes its place.
    unindex(m.position);
    source.item.rect = m.reached;
    widenReach(m.reached);
    source.item.unpainted = std::move(m.piece);
    source.item.drawnArea = m.drawnArea;
    source.forgotten = false;
    --forgotten_;
    index(m.position);
  }
  tidy();
}

void TextMap::copyFrom(const TextMap& source, const RECT& sourceRect, int dx, int dy, const RECT& clip) {
  copyFrom(source, sourceRect, dx, dy, Region(clip));
}

void TextMap::copyFrom(const TextMap& source, const RECT& sourceRect, int dx, int dy, const Region& clip) {
  RECT destRect{sourceRect.left + dx, sourceRect.top + dy, sourceRect.right + dx, sourceRect.bottom + dy};
  copyScaled(source, sourceRect, destRect, clip);
}

void TextMap::copyScaled(const TextMap& source, const RECT& sourceRect, const RECT& destRect, const RECT& clip) {
  copyScaled(source, sourceRect, destRect, Region(clip));
}

void TextMap::copyScaledReaching(const TextMap& source, const RECT& sourceRect, const RECT& destRect,
                                 const Region& clip) {
  LONG sourceWidth = sourceRect.right - sourceRect.left, sourceHeight = sourceRect.bottom - sourceRect.top;
  LONG destWidth = destRect.right - destRect.left, destHeight = destRect.bottom - destRect.top;
  if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) return;
  if (source.entries_.size() == source.forgotten_) return;  // no text to carry
  // Copy first: SOURCE may be this map.
  const RECT clipBounds = clip.bounds();  // a line outside it shows nothing of itself
  // Unscaled, only the lines that the clip reaches, moved back onto the source, can show anything: the search for
  // them is kept to that part (a busy sign's copy of a header reaches a corner of it).
  RECT searched = sourceRect;
  if (sourceWidth == destWidth && sourceHeight == destHeight) {
    const LONG dx = destRect.left - sourceRect.left, dy = destRect.top - sourceRect.top;
    const RECT clipOnSource{clipBounds.left - dx, clipBounds.top - dy, clipBounds.right - dx, clipBounds.bottom - dy};
    if (!intersectRect(searched, sourceRect, clipOnSource)) return;
  }
  RECT touched;
  if (!intersectRect(touched, searched, source.reach_)) return;
  std::vector<TextItem> copied;
  auto copy = [&](const Entry& entry) {
    const TextItem& item = entry.item;
    if (entry.forgotten || !item.shown()) return;
    RECT mapped{scaleEdge(item.rect.left, sourceRect.left, sourceWidth, destRect.left, destWidth),
                scaleEdge(item.rect.top, sourceRect.top, sourceHeight, destRect.top, destHeight),
                scaleEdge(item.rect.right, sourceRect.left, sourceWidth, destRect.left, destWidth),
                scaleEdge(item.rect.bottom, sourceRect.top, sourceHeight, destRect.top, destHeight)};
    if (isEmptyRect(mapped)) return;
    // The line as far as the copy reaches; the clip decides which part of it this copy shows.
    RECT reached, within;
    if (!intersectRect(reached, mapped, destRect) || !intersectRect(within, reached, clipBounds)) return;
    Region piece(reached);
    piece.intersect(clip);
    if (piece.empty()) return;
    copied.push_back(TextItem{item.text, reached, piece, rectArea(mapped)});
  };
  source.forEachReaching(searched, [&](uint32_t position) { copy(source.entries_[position]); });
  for (TextItem& item : copied) addCopied(std::move(item.text), item.rect, item.unpainted, item.drawnArea);
}

}  // namespace gdi
