// A set of non-overlapping rectangles: the visible part of a window, a DC's clip.
#pragma once
#include <cstddef>
#include <vector>
#include "windef.h"

namespace gdi {

// Rectangles kept in place up to a few, so the usual one-rectangle clip or update never allocates; more spill to
// one array of their own. Copying and moving a list of a few is a copy of those few: every paint and blit
// copies regions several times over.
class RectList {
 public:
  static constexpr size_t kInPlace = 4;

  RectList() = default;
  RectList(const RectList& other) {
    if (other.size_ > kInPlace) {
      *this = other;
      return;
    }
    // A few in place, as a paint's update and clip are: copied here without a call.
    const RECT* from = other.data();
    for (size_t i = 0; i < other.size_; ++i) inPlace_[i] = from[i];
    size_ = other.size_;
  }
  RectList(RectList&& other) noexcept { *this = static_cast<RectList&&>(other); }
  ~RectList() { delete[] heap_; }
  RectList& operator=(const RectList& other);
  RectList& operator=(RectList&& other) noexcept;

  const RECT* begin() const { return data(); }
  const RECT* end() const { return data() + size_; }
  RECT* begin() { return data(); }
  RECT* end() { return data() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const RECT& front() const { return data()[0]; }
  RECT& operator[](size_t i) { return data()[i]; }

  void push_back(const RECT& r) {
    if (heap_ ? size_ == capacity_ : size_ == kInPlace) grow();
    data()[size_++] = r;
  }
  void append(const RectList& more) {
    for (const RECT& r : more) push_back(r);
  }
  void shrink(size_t n);  // keeps the first N
  void clear() { shrink(0); }

 private:
  const RECT* data() const { return heap_ ? heap_ : inPlace_; }
  RECT* data() { return heap_ ? heap_ : inPlace_; }
  void grow();  // room for one more

  RECT inPlace_[kInPlace];
  RECT* heap_ = nullptr;  // every rectangle, once there were more than kInPlace
  size_t size_ = 0;
  size_t capacity_ = 0;  // of heap_
};

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { if (r.right > r.left && r.bottom > r.top) rects_.push_back(r); }

  const RectList& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  bool contains(int x, int y) const;
  // Inline for the usual single rectangle: every paint, blit and text painted asks for it.
  RECT bounds() const { return rects_.size() == 1 ? rects_.front() : boundsOfAll(); }
  long long area() const;  // pixels covered

  void intersect(const RECT& r);
  void intersect(const Region& other);
  void subtract(const RECT& r);
  void unite(const RECT& r);
  void offset(int dx, int dy);

 private:
  RECT boundsOfAll() const;
  RectList rects_;
};

// Rectangle helpers shared by the families, inline: every drawing call clips with them, several times over.
inline bool isEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline bool intersectRect(RECT& out, const RECT& a, const RECT& b) {
  const RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
               a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (isEmptyRect(r)) {
    out = RECT{0, 0, 0, 0};
    return false;
  }
  out = r;
  return true;
}

}  // namespace gdi
