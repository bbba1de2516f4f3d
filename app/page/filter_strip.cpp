// The filter strip's drawing and its taps.
#include "page/filter_strip.h"

#include "drawing/app_drawing.h"
#include "page/page_style.h"
#include "resources/app_resources.h"
#include "search/run_search.h"

namespace {

constexpr int kStripWidth = 236, kStripHeight = 20;
constexpr int kButton = 19;
constexpr int kCalendarX = 30, kContactsX = 51, kTasksX = 72;
constexpr int kMatchStartX = 165, kMatchAnywhereX = 186, kOptionsX = 214;
constexpr int kSeparators[] = {95, 209};
constexpr int kSeparatorTop = 2, kSeparatorBottom = 17;
constexpr int kLabelChars = 40;

struct StripButton {
  int left, right;  // tapped x range, both inclusive
  RECT changed;
};

const StripButton kCalendarButton = {30, 49, {30, 0, 49, 19}};
const StripButton kContactsButton = {51, 70, {51, 0, 70, 19}};
const StripButton kTasksButton = {73, 90, {72, 0, 91, 19}};
const StripButton kMatchStartButton = {166, 183, {165, 0, 205, 19}};
const StripButton kMatchAnywhereButton = {187, 204, {165, 0, 205, 19}};

bool hits(const StripButton& button, int x) { return x >= button.left && x <= button.right; }

}  // namespace

FilterStrip::FilterStrip() : instance_(NULL), flags_(kDefaultFilterFlags), font_(tahomaFont(13, 700)) {}

void FilterStrip::create(HWND pageWindow, HINSTANCE instance) {
  instance_ = instance;
  WindowDC dc(pageWindow);
  surface_.create(dc.get(), kStripWidth, kStripHeight);
  const struct {
    BitmapDC* image;
    int id;
  } images[] = {{&calendarOn_, IDB_CALENDAR_ON},         {&calendarOff_, IDB_CALENDAR_OFF},
                {&contactsOn_, IDB_CONTACTS_ON},         {&contactsOff_, IDB_CONTACTS_OFF},
                {&tasksOn_, IDB_TASKS_ON},               {&tasksOff_, IDB_TASKS_OFF},
                {&matchStartOn_, IDB_MATCH_START_ON},    {&matchStartOff_, IDB_MATCH_START_OFF},
                {&matchAnywhereOn_, IDB_MATCH_ANYWHERE_ON}, {&matchAnywhereOff_, IDB_MATCH_ANYWHERE_OFF},
                {&options_, IDB_OPTIONS}};
  for (const auto& each : images) loadImage(*each.image, dc.get(), instance, each.id);
  font_ = tahomaFont(13, 700);
  draw();
}

void FilterStrip::draw() {
  if (surface_.empty()) return;
  HDC dc = surface_.dc();
  fillArea(dc, 0, 0, kStripWidth, kStripHeight, kPageBackground);
  copyImage(dc, kCalendarX, 0, kButton, kButton, (flags_ & InCalendar) ? calendarOn_ : calendarOff_);
  copyImage(dc, kContactsX, 0, kButton, kButton, (flags_ & InContacts) ? contactsOn_ : contactsOff_);
  copyImage(dc, kTasksX, 0, kButton, kButton, (flags_ & InTasks) ? tasksOn_ : tasksOff_);
  for (int x : kSeparators) {
    const POINT line[] = {{x, kSeparatorTop}, {x, kSeparatorBottom}};
    drawPolyline(dc, kPageLineColour, line, 2);
  }
  if (flags_ & MatchStart) {
    copyImage(dc, kMatchStartX, 0, kButton, kButton, matchStartOn_);
    copyImage(dc, kMatchAnywhereX, 0, kButton, kButton, matchAnywhereOff_);
  }
  if (flags_ & MatchAnywhere) {
    copyImage(dc, kMatchStartX, 0, kButton, kButton, matchStartOff_);
    copyImage(dc, kMatchAnywhereX, 0, kButton, kButton, matchAnywhereOn_);
  }
  copyImage(dc, kOptionsX, 0, kButton, kButton, options_);
  WCHAR label[kLabelChars] = {0};
  LoadStringW(instance_, IDS_IN_LABEL, label, kLabelChars);
  drawTextIn(dc, font_, kPageTextColour, label, RECT{4, 3, 60, 100}, DT_INTERNAL);
  LoadStringW(instance_, IDS_DIRECTION_LABEL, label, kLabelChars);
  drawTextIn(dc, font_, kPageTextColour, label, RECT{100, 3, 240, 100}, DT_INTERNAL);
}

bool FilterStrip::tap(int x, int y, RECT* changed) {
  const StripButton* hit = NULL;
  if (y >= 1 && y <= 18) {
    if (hits(kCalendarButton, x)) {
      flags_ ^= InCalendar;
      hit = &kCalendarButton;
    } else if (hits(kContactsButton, x)) {
      flags_ ^= InContacts;
      hit = &kContactsButton;
    } else if (hits(kTasksButton, x)) {
      flags_ ^= InTasks;
      hit = &kTasksButton;
    } else if (hits(kMatchStartButton, x)) {
      flags_ = (flags_ | MatchStart) & ~MatchAnywhere;
      hit = &kMatchStartButton;
    } else if (hits(kMatchAnywhereButton, x)) {
      flags_ = (flags_ | MatchAnywhere) & ~MatchStart;
      hit = &kMatchAnywhereButton;
    }
  }
  draw();
  if (hit) *changed = hit->changed;
  return hit != NULL;
}

void FilterStrip::release() {
  BitmapDC* all[] = {&surface_,       &calendarOn_,    &calendarOff_,   &contactsOn_,
                     &contactsOff_,   &tasksOn_,       &tasksOff_,      &matchStartOn_,
                     &matchStartOff_, &matchAnywhereOn_, &matchAnywhereOff_, &options_};
  for (BitmapDC* each : all) each->release();
}
