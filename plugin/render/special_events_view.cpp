// The special events view's rebuild and rendering.
#include "render/special_events_view.h"

namespace {

constexpr int kLineLeft = 12;
constexpr int kLineRight = 236;
constexpr int kMessageRight = 240;

// "In 12 days: First Last's ann. (10)".
void composeLine(const SpecialEventEntry& event, WCHAR (&line)[kLineChars]) {
  WCHAR prefix[kLineChars];
  if (event.daysUntil == 0) {
    formatText(prefix, L"Today:");
  } else if (event.daysUntil == 1) {
    formatText(prefix, L"Tomorrow:");
  } else {
    formatText(prefix, L"In %d days:", static_cast<int>(event.daysUntil));
  }
  WCHAR names[kLineChars];
  formatText(names, L"%s %s %s's", prefix, event.firstName.c_str(), event.lastName.c_str());
  const WCHAR* kindForm = event.kind == kAnniversary ? L"%s ann. (%d)" : L"%s b.d. (%d)";
  formatText(line, kindForm, names, static_cast<int>(event.years));
}

}  // namespace

int specialEventWindowDays(int specialEventDays) {
  switch (specialEventDays) {
    case 0:
      return 7;
    case 1:
      return 30;
    default:
      return 400;
  }
}

SpecialEventsView::SpecialEventsView(const TodaySettings& settings, ItemStore& store)
    : settings_(settings), store_(store), lineFont_(viewFontDescription(kDefaultFontHeight, 0)) {}

void SpecialEventsView::SetCategoryFilter(const WCHAR* text) { copyFilter(filter_, text); }

bool SpecialEventsView::Rebuild(HWND itemWindow, HINSTANCE) {
  LONG height = 0;
  if (fontHeightForTextSize(settings_.textSize, &height)) lineFont_.lfHeight = height;
  bool today = false;
  WindowDC window(itemWindow);
  renderMeasuredIntoBackBuffer(backBuffer_, plainRows_, window.get(), [&](HDC surface) {
    today = Render(itemWindow, surface);
    return height_;
  });
  return today;
}

bool SpecialEventsView::Render(HWND itemWindow, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  const ViewColors colours = viewColors(settings_, itemWindow);
  fillBackground(dc, colours.background, &plainRows_);
  const int windowDays = specialEventWindowDays(settings_.specialEventDays);
  store_.resetSpecialEventBands();

  // Two fonts for every line (today's events are bold), made once for the whole list.
  lineFont_.lfWeight = 0;
  LOGFONTW todayFont = lineFont_;
  todayFont.lfWeight = kBoldWeight;
  UniqueFont plain(CreateFontIndirectW(&lineFont_));
  UniqueFont bold(CreateFontIndirectW(&todayFont));
  SelectedObject fontSelection(dc, plain.get());
  SetTextColor(dc, colours.text);

  int y = 0;
  int lines = 0;
  bool today = false;
  ContentCut cut;
  for (SpecialEventEntry* event = store_.specialEvents().head(); event; event = event->next) {
    if (event->daysUntil > windowDays) continue;
    if (!passesCategoryFilter(event->categories.c_str(), filter_)) continue;
    if (cut.reached()) {
      cut.skip();
      continue;
    }
    const int start = y;
    y += 1;
    const int top = y;
    WCHAR line[kLineChars];
    composeLine(*event, line);
    event->bandTop = top;
    const bool isToday = event->daysUntil == 0;
    SelectObject(dc, isToday ? bold.get() : plain.get());
    y += drawWrapped(dc, line, RECT{kLineLeft, top, kLineRight, kMaxContentRows});
    event->bandBottom = y;
    ++lines;
    if (cut.place(start, y, true, &event->bandTop, &event->bandBottom) && isToday) today = true;
  }

  if (lines == 0 || cut.reached()) {
    SelectObject(dc, plain.get());
    if (lines == 0) {
      y += 1;
      y += drawWrapped(dc, L"There are no birthdays or anniversaries in the contacts database",
                       RECT{kLineLeft, y, kMessageRight, kMaxContentRows});
    }
    y = cut.close(dc, y, colours.background, colours.text);
  }
  height_ = y + kContentMargin;
  return today;
}
