// Regions as lists of non-overlapping rectangles, and the rectangle helpers the families share.
#include "gdi/region.h"

#include <algorithm>

namespace gdi {

RectList& RectList::operator=(const RectList& other) {
  if (this == &other) return *this;
  if (other.size_ <= kInPlace) {
    delete[] heap_;
    heap_ = nullptr;
    capacity_ = 0;
    std::copy(other.begin(), other.end(), inPlace_);
  } else if (heap_ && capacity_ >= other.size_) {
    std::copy(other.begin(), other.end(), heap_);
  } else {
    RECT* copy = new RECT[other.size_];
    std::copy(other.begin(), other.end(), copy);
    delete[] heap_;
    heap_ = copy;
    capacity_ = other.size_;
  }
  size_ = other.size_;
  return *this;
}

RectList& RectList::operator=(RectList&& other) noexcept {
  if (this == &other) return *this;
  delete[] heap_;
  heap_ = other.heap_;
  capacity_ = other.capacity_;
  size_ = other.size_;
  if (!heap_) std::copy(other.inPlace_, other.inPlace_ + size_, inPlace_);
  other.heap_ = nullptr;
  other.capacity_ = 0;
  other.size_ = 0;
  return *this;
}

void RectList::grow() {
  const size_t capacity = heap_ ? capacity_ * 2 : kInPlace * 2;
  RECT* larger = new RECT[capacity];
  std::copy(begin(), end(), larger);
  delete[] heap_;
  heap_ = larger;
  capacity_ = capacity;
}

void RectList::shrink(size_t n) {
  if (n >= size_) return;
  size_ = n;
  if (heap_ && n <= kInPlace) {
    // Back in place, so a region that grew once does not keep its allocation.
    std::copy(heap_, heap_ + n, inPlace_);
    delete[] heap_;
    heap_ = nullptr;
    capacity_ = 0;
  }
}

namespace {

// The parts of R outside CUT (at most four: a band above, below, and the two sides between).
void appendDifference(RectList& out, const RECT& r, const RECT& cut) {
  RECT overlap;
  if (!intersectRect(overlap, r, cut)) {
    out.push_back(r);
    return;
  }
  if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
  if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
  if (r.left < overlap.left) out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < r.right) out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
}

}  // namespace

bool Region::contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

RECT Region::boundsOfAll() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

long long Region::area() const {
  long long total = 0;
  for (const RECT& r : rects_) total += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
  return total;
}

void Region::intersect(const RECT& clip) {
  if (rects_.size() == 1) {
    RECT part;
    if (intersectRect(part, rects_[0], clip))
      rects_[0] = part;
    else
      rects_.clear();
    return;
  }
  // In place: every drawing call clips its region once, so this allocates nothing.
  size_t kept = 0;
  for (const RECT& r : rects_) {
    RECT part;
    if (intersectRect(part, r, clip)) rects_[kept++] = part;
  }
  rects_.shrink(kept);
}

void Region::intersect(const Region& other) {
  // One rectangle, as a window's visible part mostly is: the same as cutting to it, in place.
  if (other.rects_.size() == 1) {
    const RECT only = other.rects_.front();
    intersect(only);
    return;
  }
  RectList kept;
  for (const RECT& a : rects_)
    for (const RECT& b : other.rects_) {
      RECT part;
      if (intersectRect(part, a, b)) kept.push_back(part);
    }
  rects_ = std::move(kept);
}

void Region::subtract(const RECT& cut) {
  if (isEmptyRect(cut)) return;
  // A cut that misses every rectangle changes nothing: a window's visible part subtracts each sibling above it,
  // and most lie elsewhere.
  bool touches = false;
  for (const RECT& r : rects_)
    if (r.left < cut.right && cut.left < r.right && r.top < cut.bottom && cut.top < r.bottom) {
      touches = true;
      break;
    }
  if (!touches) return;
  RectList kept;
  for (const RECT& r : rects_) appendDifference(kept, r, cut);
  rects_ = std::move(kept);
}

void Region::unite(const RECT& added) {
  if (isEmptyRect(added)) return;
  // Only the parts of ADDED not yet covered are appended, so the rectangles never overlap.
  RectList pieces;
  pieces.push_back(added);
  for (const RECT& existing : rects_) {
    RectList next;
    for (const RECT& p : pieces) appendDifference(next, p, existing);
    pieces = std::move(next);
    if (pieces.empty()) return;
  }
  rects_.append(pieces);
}

void Region::offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

}  // namespace gdi
