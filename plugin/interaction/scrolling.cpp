// Scrolling the shown view: the chevrons' timer steps and the coast when the stylus is lifted.
#include <windows.h>

#include "host/handlers.h"
#include "host/module_objects.h"
#include "host/timers.h"
#include "interaction/item_redraw.h"

namespace {

constexpr LONG kScrollStep = 10;
// The coast after a release: three shrinking steps with a pause after each of the first two.
constexpr LONG kCoastSteps[] = {8, 6, 3};
constexpr DWORD kCoastPauseMs = 50;

LONG& shownScroll() { return scrollOf(itemWindowState, itemWindowState.currentTab); }

bool lastCoastStep(size_t index) { return index + 1 == sizeof kCoastSteps / sizeof kCoastSteps[0]; }

// Each step is taken only while more than a header's height remains to the end, so the steps (17 pixels
// together) never pass it.
void coastTowardEnd(HWND window, const ViewArea& area) {
  LONG& scroll = shownScroll();
  for (size_t index = 0; index < sizeof kCoastSteps / sizeof kCoastSteps[0]; ++index) {
    if (scroll <= area.itemHeight - area.contentHeight) return;
    scroll -= kCoastSteps[index];
    redrawScrolledView(window, area);
    if (!lastCoastStep(index)) Sleep(kCoastPauseMs);
  }
}

void coastTowardTop(HWND window, const ViewArea& area) {
  LONG& scroll = shownScroll();
  if (scroll >= 0) {
    scroll = 0;
    redrawScrolledView(window, area);
    return;
  }
  for (size_t index = 0; index < sizeof kCoastSteps / sizeof kCoastSteps[0]; ++index) {
    scroll += kCoastSteps[index];
    if (scroll > 0) scroll = 0;
    redrawScrolledView(window, area);
    if (scroll == 0) return;
    if (!lastCoastStep(index)) Sleep(kCoastPauseMs);
  }
}

}  // namespace

LRESULT onScrollTimer(HWND window, UINT, WPARAM wParam, LPARAM) {
  const ViewArea area = shownViewArea();
  LONG& scroll = shownScroll();
  if (wParam == ITEM_TIMER_SCROLL_DOWN) {
    scroll -= kScrollStep;
    if (scroll < area.lowestOffset()) {
      KillTimer(window, ITEM_TIMER_SCROLL_DOWN);
      scroll = area.lowestOffset();
    }
  } else {
    scroll += kScrollStep;
    if (scroll > 0) {
      KillTimer(window, ITEM_TIMER_SCROLL_UP);
      scroll = 0;
    }
  }
  redrawScrolledView(window, area);
  return 0;
}

// A running timer is what tells that the stylus rested on a chevron.
LRESULT onStylusUp(HWND window, UINT, WPARAM, LPARAM) {
  const ViewArea area = shownViewArea();
  if (!area.scrolls()) return 0;
  if (KillTimer(window, ITEM_TIMER_SCROLL_DOWN))
    coastTowardEnd(window, area);
  else if (KillTimer(window, ITEM_TIMER_SCROLL_UP))
    coastTowardTop(window, area);
  return 0;
}
