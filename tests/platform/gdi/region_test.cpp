// Region arithmetic: pieces never overlap, so areas add up and membership is exact.
#include <gtest/gtest.h>

#include "gdi/region.h"

namespace {

using gdi::Region;

// Counts pixels of a small grid inside the region, checking the rectangles do not overlap.
long long coveredPixels(const Region& region) {
  long long count = 0;
  for (int y = -5; y < 40; ++y)
    for (int x = -5; x < 40; ++x) {
      int hits = 0;
      for (const RECT& r : region.rects()) hits += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      EXPECT_LE(hits, 1) << x << "," << y;
      count += hits;
    }
  return count;
}

TEST(Region, UniteSubtractIntersect) {
  Region region(RECT{0, 0, 20, 20});
  region.unite(RECT{10, 10, 30, 30});
  EXPECT_EQ(region.area(), 400 + 400 - 100);
  EXPECT_EQ(coveredPixels(region), region.area());

  region.subtract(RECT{5, 5, 15, 15});
  EXPECT_EQ(region.area(), 700 - 100);
  EXPECT_FALSE(region.contains(10, 10));
  EXPECT_TRUE(region.contains(4, 4));
  EXPECT_TRUE(region.contains(29, 29));
  EXPECT_EQ(coveredPixels(region), region.area());

  Region clip(RECT{0, 0, 12, 40});
  clip.unite(RECT{25, 0, 40, 40});
  region.intersect(clip);
  EXPECT_TRUE(region.contains(11, 0));
  EXPECT_FALSE(region.contains(12, 0));
  EXPECT_TRUE(region.contains(25, 25));
  EXPECT_EQ(coveredPixels(region), region.area());

  RECT bounds = region.bounds();
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.right, 30);
  region.offset(-100, 0);
  EXPECT_FALSE(region.contains(0, 0));
  EXPECT_TRUE(region.contains(-100, 0));
}

TEST(Region, EmptyCases) {
  EXPECT_TRUE(Region(RECT{5, 5, 5, 10}).empty());
  EXPECT_TRUE(Region(RECT{5, 5, 1, 10}).empty());
  Region region(RECT{0, 0, 10, 10});
  region.subtract(RECT{-1, -1, 11, 11});
  EXPECT_TRUE(region.empty());
  RECT b = region.bounds();
  EXPECT_TRUE(gdi::isEmptyRect(b));

  RECT out{1, 1, 1, 1};
  EXPECT_FALSE(gdi::intersectRect(out, RECT{0, 0, 5, 5}, RECT{5, 0, 9, 5})) << "touching edges share no pixel";
  EXPECT_EQ(out.right, 0);
  EXPECT_TRUE(gdi::intersectRect(out, RECT{0, 0, 5, 5}, RECT{4, 3, 9, 9}));
  EXPECT_EQ(out.left, 4);
  EXPECT_EQ(out.bottom, 5);
}

}  // namespace
