// The filter strip's taps: which flags each button changes, the rectangle it gives back, and the rows that miss.
#include <gtest/gtest.h>

#include "page/filter_strip.h"
#include "search/run_search.h"

namespace {

TEST(FilterStrip, TapsChangeTheirFlagsAndGiveTheirRectangles) {
  const struct {
    int x, y;
    DWORD before, after;
    bool hit;
    RECT changed;
  } rows[] = {
      {30, 1, kDefaultFilterFlags, kDefaultFilterFlags & ~InCalendar, true, {30, 0, 49, 19}},
      {49, 18, kDefaultFilterFlags & ~InCalendar, kDefaultFilterFlags, true, {30, 0, 49, 19}},  // toggled back
      {51, 9, kDefaultFilterFlags, kDefaultFilterFlags & ~InContacts, true, {51, 0, 70, 19}},
      {72, 9, kDefaultFilterFlags, kDefaultFilterFlags, false, {}},  // the task toggle's tap range starts at 73
      {73, 9, kDefaultFilterFlags, kDefaultFilterFlags & ~InTasks, true, {72, 0, 91, 19}},
      {170, 9, kDefaultFilterFlags, (kDefaultFilterFlags & ~MatchAnywhere) | MatchStart, true, {165, 0, 205, 19}},
      {190, 9, kDefaultFilterFlags, kDefaultFilterFlags, true, {165, 0, 205, 19}},  // already anywhere: redrawn
      {30, 0, kDefaultFilterFlags, kDefaultFilterFlags, false, {}},   // strip row 0 hits nothing
      {30, 19, kDefaultFilterFlags, kDefaultFilterFlags, false, {}},  // nor does row 19
      {120, 9, kDefaultFilterFlags, kDefaultFilterFlags, false, {}},
  };
  for (const auto& row : rows) {
    FilterStrip strip;
    strip.setFlags(row.before);
    RECT changed = {};
    EXPECT_EQ(strip.tap(row.x, row.y, &changed), row.hit) << row.x << "," << row.y;
    EXPECT_EQ(strip.flags(), row.after) << row.x << "," << row.y;
    if (row.hit) {
      EXPECT_EQ(changed.left, row.changed.left) << row.x;
      EXPECT_EQ(changed.right, row.changed.right) << row.x;
      EXPECT_EQ(changed.bottom, row.changed.bottom) << row.x;
    }
  }
}

}  // namespace
