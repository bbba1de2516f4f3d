// A set of non-overlapping rectangles: the visible part of a window, a DC's clip.
#pragma once
#include <vector>
#include "windef.h"

namespace gdi {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { if (r.right > r.left && r.bottom > r.top) rects_.push_back(r); }

  const std::vector<RECT>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  bool contains(int x, int y) const;
  RECT bounds() const;
  long long area() const;  // pixels covered

  void intersect(const RECT& r);
  void intersect(const Region& other);
  void subtract(const RECT& r);
  void unite(const RECT& r);
  void offset(int dx, int dy);

 private:
  std::vector<RECT> rects_;
};

// Rectangle helpers shared by the families.
bool intersectRect(RECT& out, const RECT& a, const RECT& b);
bool isEmptyRect(const RECT& r);

}  // namespace gdi
