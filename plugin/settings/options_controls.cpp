// The options dialog's lists, check boxes and pages, and the order in which OK stores them.
#include "settings/options_controls.h"

#include "resources/resource.h"

namespace {

const WCHAR* const kPageItems[] = {L"General", L"Calendar tab", L"Tasks tab", L"Contacts tab"};
const WCHAR* const kUsedPimItems[] = {L"Default PIM", L"Pocket Informant"};
const WCHAR* const kDayBreakerItems[] = {L"Full", L"Completion", L"None"};
const WCHAR* const kPassedTodayItems[] = {L"Draw regular", L"Draw grayed", L"Don't draw"};
const WCHAR* const kOnClickItems[] = {L"Use tap-menus", L"Open item", L"Open software"};
const WCHAR* const kTextSizeItems[] = {L"X Small", L"Small", L"Medium", L"Large"};
const WCHAR* const kAlertDaysItems[] = {L"7 Days", L"30 Days", L"Year"};
const WCHAR* const kBarIconsItems[] = {L"Small", L"Large"};
const WCHAR* const kTimeFormatItems[] = {L"24 Hours", L"12 Hours"};

template <size_t Count>
void addItems(HWND dialog, int id, const WCHAR* const (&items)[Count]) {
  for (const WCHAR* item : items) SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

// A list of numbers FIRST, FIRST + STEP, ... (COUNT of them).
void addNumbers(HWND dialog, int id, int first, int step, int count) {
  for (int index = 0; index < count; ++index) {
    WCHAR text[12];
    wsprintfW(text, L"%d", first + index * step);
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

void select(HWND dialog, int id, int position) {
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

void check(HWND dialog, int id, bool checked) {
  SendDlgItemMessageW(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// One stored value: a list's position plus OFFSET, or a check box's state; STORE is its setter.
struct StoredControl {
  int id;
  bool checkBox;
  int offset;
  void (TodaySettings::*store)(int) const;
};

const StoredControl kStoredOnOk[] = {
    {IDC_USED_PIM, false, 0, &TodaySettings::setUsedPim},
    {IDC_HEIGHT, false, 0, &TodaySettings::setHeightLimit},
    {IDC_BAR_ICONS, false, 0, &TodaySettings::setBarIcons},
    {IDC_ON_CLICK, false, 0, &TodaySettings::setOnClick},
    {IDC_ALERT_DAYS, false, 0, &TodaySettings::setSEventDays},
    {IDC_INCLUDE_LOCATION, true, 0, &TodaySettings::setIncldLocation},
    {IDC_INCLUDE_COUNTERS, true, 0, &TodaySettings::setIncldCounters},
    {IDC_INCLUDE_TASKS, true, 0, &TodaySettings::setIncldTasksInCR},
    {IDC_SKIP_EMPTY_DAYS, true, 0, &TodaySettings::setHideNoAppoDays},
    {IDC_HIDE_COMPLETED, true, 0, &TodaySettings::setHideCompletedTasks},
    {IDC_CLEARTYPE, true, 0, &TodaySettings::setCleartype},
    {IDC_DAY_BREAKER, false, 0, &TodaySettings::setDayBreaker},
    {IDC_PASSED_TODAY, false, 0, &TodaySettings::setAppoPassedToday},
    {IDC_DAYS, false, 1, &TodaySettings::setNumOfDays},  // the list starts at one day
    {IDC_TIME_FORMAT, false, 0, &TodaySettings::setTimeFormat},
    {IDC_TEXT_SIZE, false, 0, &TodaySettings::setTextSize},
};

int storedValue(HWND dialog, const StoredControl& control) {
  if (control.checkBox) return static_cast<int>(SendDlgItemMessageW(dialog, control.id, BM_GETCHECK, 0, 0) & 1);
  return static_cast<int>(SendDlgItemMessageW(dialog, control.id, CB_GETCURSEL, 0, 0)) + control.offset;
}

const int kGeneralControls[] = {IDC_ON_CLICK_LABEL, IDC_ON_CLICK,  IDC_HEIGHT_LABEL,    IDC_HEIGHT,
                                IDC_TEXT_SIZE_LABEL, IDC_TEXT_SIZE, IDC_BAR_ICONS_LABEL, IDC_BAR_ICONS,
                                IDC_USED_PIM_LABEL, IDC_USED_PIM,  IDC_CLEARTYPE};
const int kCalendarControls[] = {IDC_DAYS_LABEL,        IDC_DAYS,          IDC_TIME_FORMAT_LABEL, IDC_TIME_FORMAT,
                                 IDC_DAY_BREAKER_LABEL, IDC_DAY_BREAKER,   IDC_PASSED_TODAY_LABEL, IDC_PASSED_TODAY,
                                 IDC_SKIP_EMPTY_DAYS,   IDC_INCLUDE_LOCATION, IDC_INCLUDE_COUNTERS, IDC_INCLUDE_TASKS};
const int kTasksControls[] = {IDC_HIDE_COMPLETED};
const int kContactsControls[] = {IDC_ALERT_DAYS_LABEL, IDC_ALERT_DAYS};

struct PageControls {
  const int* ids;
  size_t count;
};

template <size_t Count>
constexpr PageControls page(const int (&ids)[Count]) {
  return PageControls{ids, Count};
}

const PageControls kPages[] = {page(kGeneralControls), page(kCalendarControls), page(kTasksControls),
                               page(kContactsControls)};

void showControls(HWND dialog, const PageControls& controls, int command) {
  for (size_t index = 0; index < controls.count; ++index) ShowWindow(GetDlgItem(dialog, controls.ids[index]), command);
}

}  // namespace

void fillOptionsControls(HWND dialog, const TodaySettings& settings) {
  addItems(dialog, IDC_PAGE_SELECTOR, kPageItems);
  select(dialog, IDC_PAGE_SELECTOR, kGeneralPage);
  addItems(dialog, IDC_USED_PIM, kUsedPimItems);
  select(dialog, IDC_USED_PIM, settings.usedPim);
  addItems(dialog, IDC_DAY_BREAKER, kDayBreakerItems);
  select(dialog, IDC_DAY_BREAKER, settings.dayBreaker);
  addItems(dialog, IDC_PASSED_TODAY, kPassedTodayItems);
  select(dialog, IDC_PASSED_TODAY, settings.appoPassedToday);
  addItems(dialog, IDC_ON_CLICK, kOnClickItems);
  select(dialog, IDC_ON_CLICK, settings.onClick);
  addItems(dialog, IDC_TEXT_SIZE, kTextSizeItems);
  select(dialog, IDC_TEXT_SIZE, settings.textSize);
  addItems(dialog, IDC_ALERT_DAYS, kAlertDaysItems);
  select(dialog, IDC_ALERT_DAYS, settings.specialEventDays);
  addNumbers(dialog, IDC_DAYS, 1, 1, kMostNumOfDays);
  select(dialog, IDC_DAYS, settings.numOfDays - 1);  // no selection for 0 days
  const int lowestHeight = itemHeightForLimit(0), heightStep = itemHeightForLimit(1) - lowestHeight;
  addNumbers(dialog, IDC_HEIGHT, lowestHeight, heightStep, kHeightLimitCount);
  select(dialog, IDC_HEIGHT, (settings.itemHeight - lowestHeight) / heightStep);
  addItems(dialog, IDC_BAR_ICONS, kBarIconsItems);
  select(dialog, IDC_BAR_ICONS, settings.barIcons);
  addItems(dialog, IDC_TIME_FORMAT, kTimeFormatItems);
  select(dialog, IDC_TIME_FORMAT, settings.timeFormat);

  check(dialog, IDC_SKIP_EMPTY_DAYS, settings.showEmptyDays == 0);
  check(dialog, IDC_CLEARTYPE, settings.noClearType == 0);
  check(dialog, IDC_INCLUDE_LOCATION, settings.hideLocation == 0);
  check(dialog, IDC_HIDE_COMPLETED, settings.showCompletedTasks == 0);
  check(dialog, IDC_INCLUDE_COUNTERS, settings.hideCounters == 0);
  check(dialog, IDC_INCLUDE_TASKS, settings.hideTasksInCalendar == 0);
}

void storeOptionsControls(HWND dialog, const TodaySettings& settings) {
  for (const StoredControl& control : kStoredOnOk) (settings.*control.store)(storedValue(dialog, control));
}

void showOptionsPage(HWND dialog, LRESULT position) {
  for (const PageControls& controls : kPages) showControls(dialog, controls, SW_HIDE);
  if (position >= 0 && position < static_cast<LRESULT>(sizeof kPages / sizeof kPages[0]))
    showControls(dialog, kPages[position], SW_SHOW);
}
