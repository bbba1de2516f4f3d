// The special events view's rebuild and rendering.
#include "render/special_events_view.h"

#include "render/text_builder.h"

namespace {

constexpr int kLineLeft = 12;
constexpr int kLineRight = 236;
constexpr int kMessageRight = 240;

using LineText = TextBuilder<kLineChars>;

// "In 12 days: First Last's ann. (10)".
void composeLine(const SpecialEventEntry& event, LineText& line) {
  if (event.daysUntil == 0) {
    line.append(L"Today:");
  } else if (event.daysUntil == 1) {
    line.append(L"Tomorrow:");
  } else {
    line.append(L"In ").appendNumber(event.daysUntil).append(L" days:");
  }
  line.append(L' ').append(event.firstName.c_str()).append(L' ').append(event.lastName.c_str()).append(L"'s");
  line.append(event.kind == kAnniversary ? L" ann. (" : L" b.d. (").appendNumber(event.years).append(L')');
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
  backBuffer_.release();
  LONG height = 0;
  if (fontHeightForTextSize(settings_.textSize, &height)) lineFont_.lfHeight = height;
  bool today = false;
  rebuildBackBuffer(backBuffer_, itemWindow, [&](HDC scratch) {
    today = Render(itemWindow, scratch);
    return height_;
  });
  return today;
}

bool SpecialEventsView::Render(HWND itemWindow, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  const ViewColors colours = viewColors(settings_, itemWindow);
  fillBackground(dc, colours.background);
  const int windowDays = specialEventWindowDays(settings_.specialEventDays);
  store_.resetSpecialEventBands();

  int y = 0;
  int lines = 0;
  bool today = false;
  for (SpecialEventEntry* event = store_.specialEvents().head(); event; event = event->next) {
    if (event->daysUntil > windowDays) continue;
    if (!passesCategoryFilter(event->categories.c_str(), filter_)) continue;
    y += 1;
    const int top = y;
    LineText line;
    composeLine(*event, line);
    event->bandTop = top;
    const bool isToday = event->daysUntil == 0;
    if (isToday) today = true;
    lineFont_.lfWeight = isToday ? kBoldWeight : 0;
    {
      UniqueFont font(CreateFontIndirectW(&lineFont_));
      SelectedObject fontSelection(dc, font.get());
      SetTextColor(dc, colours.text);
      y += drawWrapped(dc, line.c_str(), RECT{kLineLeft, top, kLineRight, kScratchHeight});
    }
    event->bandBottom = y;
    ++lines;
  }

  lineFont_.lfWeight = 0;
  if (lines == 0) {
    UniqueFont font(CreateFontIndirectW(&lineFont_));
    SelectedObject fontSelection(dc, font.get());
    SetTextColor(dc, colours.text);
    y += 1;
    y += drawWrapped(dc, L"There are no birthdays or anniversaries in the contacts database",
                     RECT{kLineLeft, y, kMessageRight, kScratchHeight});
  }
  height_ = y + 2;
  return today;
}
