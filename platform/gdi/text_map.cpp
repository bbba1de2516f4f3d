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
  double scaled = destStart + static_cast<double>(value - sourceStart) * destSize / sourceSize;
  return static_cast<LONG>(std::lround(scaled));
}

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void TextMap::add(std::wstring text, const RECT& rect) {
  if (isEmptyRect(rect)) return;
  for (TextItem& item : items_) {
    if (item.text == text && sameRect(item.rect, rect)) {
      item.unpainted = Region(rect);  // drawn again: all of it shows
      item.drawnArea = rectArea(rect);
      return;
    }
  }
  items_.push_back(TextItem{std::move(text), rect, Region(rect), rectArea(rect)});
}

void TextMap::addCopied(std::wstring text, const RECT& rect, const Region& piece, long long drawnArea) {
  for (TextItem& item : items_) {
    if (item.text == text && sameRect(item.rect, rect)) {
      for (const RECT& part : piece.rects()) item.unpainted.unite(part);
      return;
    }
  }
  items_.push_back(TextItem{std::move(text), rect, piece, drawnArea});
}

void TextMap::addCopies(const TextMap& copies) {
  for (const TextItem& item : copies.items_) addCopied(item.text, item.rect, item.unpainted, item.drawnArea);
}

std::vector<TextItem> TextMap::items() const {
  std::vector<TextItem> shown;
  for (const TextItem& item : items_)
    if (item.shown()) shown.push_back(item);
  return shown;
}

void TextMap::erase(const RECT& area) { erase(Region(area)); }

void TextMap::erase(const Region& area) {
  if (area.empty()) return;
  RECT bounds = area.bounds();
  // A text painted over wholly is forgotten; one partly covered is kept, hidden, for copies to bring back.
  std::erase_if(items_, [&](TextItem& item) {
    RECT overlap;
    if (!intersectRect(overlap, item.rect, bounds)) return false;
    for (const RECT& painted : area.rects()) item.unpainted.subtract(painted);
    return item.unpainted.empty();
  });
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

void TextMap::copyScaled(const TextMap& source, const RECT& sourceRect, const RECT& destRect, const Region& clip) {
  LONG sourceWidth = sourceRect.right - sourceRect.left, sourceHeight = sourceRect.bottom - sourceRect.top;
  LONG destWidth = destRect.right - destRect.left, destHeight = destRect.bottom - destRect.top;
  if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) return;
  // Copy first: SOURCE may be this map.
  std::vector<TextItem> copied;
  for (const TextItem& item : source.items_) {
    if (!item.shown()) continue;
    RECT mapped{scaleEdge(item.rect.left, sourceRect.left, sourceWidth, destRect.left, destWidth),
                scaleEdge(item.rect.top, sourceRect.top, sourceHeight, destRect.top, destHeight),
                scaleEdge(item.rect.right, sourceRect.left, sourceWidth, destRect.left, destWidth),
                scaleEdge(item.rect.bottom, sourceRect.top, sourceHeight, destRect.top, destHeight)};
    if (isEmptyRect(mapped)) continue;
    // The line as far as the copy reaches; the clip decides which part of it this copy shows.
    RECT reached;
    if (!intersectRect(reached, mapped, destRect)) continue;
    Region piece(reached);
    piece.intersect(clip);
    if (piece.empty()) continue;
    copied.push_back(TextItem{item.text, reached, piece, rectArea(mapped)});
  }
  for (TextItem& item : copied) addCopied(std::move(item.text), item.rect, item.unpainted, item.drawnArea);
}

}  // namespace gdi
