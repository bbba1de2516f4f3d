// TodaySettings: the getters that repair their values, the setters and reload, over one table of values; the font height of each text size.
#include "settings/today_settings.h"

#include <unique_handle.h>

namespace {

const wchar_t kSettingsKey[] = L"Software\\Microsoft\\today\\items\\Norvane";

struct SettingValue {
  const wchar_t* name;
  DWORD maximum;  // the range is 0..maximum
  DWORD defaultValue;
};

enum Setting {
  HeightLimit,
  NumOfDays,
  OnClick,
  TextSize,
  IncldLocation,
  TimeFormat,
  HideNoAppoDays,
  HideCompletedTasks,
  SEventDays,
  BarIcons,
  DayBreaker,
  AppoPassedToday,
  UsedPim,
  IncldCounters,
  IncldTasksInCR,
  Cleartype,
};

// In the order reload reads them.
const SettingValue kValues[] = {
    {L"dHeightLimit", kHeightLimitCount - 1, 2}, {L"dNumOfDays", kMostNumOfDays, 7},     {L"OnClick", 2, 0},
    {L"TextSize", 3, 1},         {L"IncldLocation", 1, 1},   {L"TimeFormat", 1, 0},
    {L"HideNoAppoDays", 1, 0},   {L"HideCompletedTasks", 1, 0}, {L"SEventDays", 2, 2},
    {L"dBarIcons", 1, 1},        {L"dDayBreaker", 2, 1},     {L"dAppoPassedToday", 2, 0},
    {L"dUsedPIM", 1, 0},         {L"IncldCounters", 1, 1},   {L"IncldTasksInCR", 1, 1},
    {L"Cleartype", 1, 0},
};
static_assert(sizeof kValues / sizeof kValues[0] == Cleartype + 1, "one value per setting, in the same order");

// The settings key, opened (never created) for one call and closed after it; empty when it is missing.
UniqueKey openSettingsKey() {
  HKEY key = NULL;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, 0, &key) != ERROR_SUCCESS) return UniqueKey();
  return UniqueKey(key);
}

void writeValue(HKEY key, const wchar_t* name, DWORD value) {
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

int readValue(Setting setting) {
  const SettingValue& entry = kValues[setting];
  UniqueKey key = openSettingsKey();
  // Without the key (the item is not registered) the default stands and nothing is written.
  if (!key.get()) return static_cast<int>(entry.defaultValue);
  DWORD value = 0;
  DWORD size = sizeof value;
  // The registry type is not examined: four bytes in range are the value.
  LONG result = RegQueryValueExW(key.get(), entry.name, NULL, NULL, reinterpret_cast<BYTE*>(&value), &size);
  if (result == ERROR_SUCCESS && size == sizeof value && value <= entry.maximum) return static_cast<int>(value);
  writeValue(key.get(), entry.name, entry.defaultValue);
  return static_cast<int>(entry.defaultValue);
}

void storeValue(Setting setting, int value) {
  UniqueKey key = openSettingsKey();
  if (key.get()) writeValue(key.get(), kValues[setting].name, static_cast<DWORD>(value));
}

int negated(int value) { return value == 1 ? 0 : 1; }

}  // namespace

TodaySettings::TodaySettings() { reload(); }

void TodaySettings::reload() {
  itemHeight = itemHeightForLimit(getHeightLimit());
  numOfDays = getNumOfDays();
  onClick = getOnClick();
  textSize = getTextSize();
  hideLocation = negated(getIncldLocation());
  timeFormat = getTimeFormat();
  showEmptyDays = negated(getHideNoAppoDays());
  showCompletedTasks = negated(getHideCompletedTasks());
  specialEventDays = getSEventDays();
  barIcons = getBarIcons();
  dayBreaker = getDayBreaker();
  appoPassedToday = getAppoPassedToday();
  usedPim = getUsedPim();
  hideCounters = negated(getIncldCounters());
  hideTasksInCalendar = negated(getIncldTasksInCR());
  noClearType = negated(getCleartype());
}

int TodaySettings::getHeightLimit() const { return readValue(HeightLimit); }
int TodaySettings::getNumOfDays() const { return readValue(NumOfDays); }
int TodaySettings::getOnClick() const { return readValue(OnClick); }
int TodaySettings::getTextSize() const { return readValue(TextSize); }
int TodaySettings::getIncldLocation() const { return readValue(IncldLocation); }
int TodaySettings::getTimeFormat() const { return readValue(TimeFormat); }
int TodaySettings::getHideNoAppoDays() const { return readValue(HideNoAppoDays); }
int TodaySettings::getHideCompletedTasks() const { return readValue(HideCompletedTasks); }
int TodaySettings::getSEventDays() const { return readValue(SEventDays); }
int TodaySettings::getBarIcons() const { return readValue(BarIcons); }
int TodaySettings::getDayBreaker() const { return readValue(DayBreaker); }
int TodaySettings::getAppoPassedToday() const { return readValue(AppoPassedToday); }
int TodaySettings::getUsedPim() const { return readValue(UsedPim); }
int TodaySettings::getIncldCounters() const { return readValue(IncldCounters); }
int TodaySettings::getIncldTasksInCR() const { return readValue(IncldTasksInCR); }
int TodaySettings::getCleartype() const { return readValue(Cleartype); }

void TodaySettings::setHeightLimit(int value) const { storeValue(HeightLimit, value); }
void TodaySettings::setNumOfDays(int value) const { storeValue(NumOfDays, value); }
void TodaySettings::setOnClick(int value) const { storeValue(OnClick, value); }
void TodaySettings::setTextSize(int value) const { storeValue(TextSize, value); }
void TodaySettings::setIncldLocation(int value) const { storeValue(IncldLocation, value); }
void TodaySettings::setTimeFormat(int value) const { storeValue(TimeFormat, value); }
void TodaySettings::setHideNoAppoDays(int value) const { storeValue(HideNoAppoDays, value); }
void TodaySettings::setHideCompletedTasks(int value) const { storeValue(HideCompletedTasks, value); }
void TodaySettings::setSEventDays(int value) const { storeValue(SEventDays, value); }
void TodaySettings::setBarIcons(int value) const { storeValue(BarIcons, value); }
void TodaySettings::setDayBreaker(int value) const { storeValue(DayBreaker, value); }
void TodaySettings::setAppoPassedToday(int value) const { storeValue(AppoPassedToday, value); }
void TodaySettings::setUsedPim(int value) const { storeValue(UsedPim, value); }
void TodaySettings::setIncldCounters(int value) const { storeValue(IncldCounters, value); }
void TodaySettings::setIncldTasksInCR(int value) const { storeValue(IncldTasksInCR, value); }
void TodaySettings::setCleartype(int value) const { storeValue(Cleartype, value); }

bool fontHeightForTextSize(int textSize, LONG* height) {
  static const LONG kHeights[] = {11, 12, 13, 14};
  if (textSize < 0 || textSize > 3) return false;
  *height = kHeights[textSize];
  return true;
}
