// Region arithmetic: pieces never overlap, so areas add up and membership is exact.
#include <gtest/gtest.h>

#include <utility>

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

TEST(Region, ManyRectanglesSurviveCopyMoveAndShrink) {
  // Ten separate columns: more pieces than are kept in place.
  Region comb;
  for (int i = 0; i < 10; ++i) comb.unite(RECT{i * 4, 0, i * 4 + 2, 30});
  ASSERT_EQ(comb.rects().size(), 10u);
  EXPECT_EQ(comb.area(), 10 * 2 * 30);

  Region copy = comb;
  Region moved = std::move(copy);
  Region assigned(RECT{0, 0, 1, 1});
  assigned = moved;
  for (const Region* r : {&comb, &moved, &assigned}) {
    EXPECT_EQ(r->area(), 600);
    EXPECT_EQ(coveredPixels(*r), 600);
    EXPECT_TRUE(r->contains(36, 29));
    EXPECT_FALSE(r->contains(38, 0));
  }

  assigned.intersect(RECT{0, 0, 10, 5});  // three columns left
  EXPECT_EQ(assigned.rects().size(), 3u);
  EXPECT_EQ(assigned.area(), 3 * 2 * 5);
  assigned.unite(RECT{20, 20, 22, 22});
  EXPECT_EQ(coveredPixels(assigned), 34);
  EXPECT_EQ(moved.area(), 600) << "copies share nothing";

  // A copy of a small region taken into a large one, and back.
  moved = assigned;
  EXPECT_EQ(moved.area(), 34);
  moved.subtract(RECT{4, 0, 40, 40});
  EXPECT_EQ(moved.area(), 10);
}

}  // namespace
