// The plug-in's sixteen settings, kept as REG_DWORD values in the registry key of its Today item.
#pragma once
#include <windows.h>

// One process-wide object. Each getter reads its value straight from the registry, writing the default
// back when the value is missing, not 4 bytes long or out of range; each setter writes straight through.
// The fields change only in reload; six of them hold the negation of their value.
class TodaySettings {
 public:
  TodaySettings();

  void reload();

  int getHeightLimit() const;
  int getNumOfDays() const;
  int getOnClick() const;
  int getTextSize() const;
  int getIncldLocation() const;
  int getTimeFormat() const;
  int getHideNoAppoDays() const;
  int getHideCompletedTasks() const;
  int getSEventDays() const;
  int getBarIcons() const;
  int getDayBreaker() const;
  int getAppoPassedToday() const;
  int getUsedPim() const;
  int getIncldCounters() const;
  int getIncldTasksInCR() const;
  int getCleartype() const;

  void setHeightLimit(int value) const;
  void setNumOfDays(int value) const;
  void setOnClick(int value) const;
  void setTextSize(int value) const;
  void setIncldLocation(int value) const;
  void setTimeFormat(int value) const;
  void setHideNoAppoDays(int value) const;
  void setHideCompletedTasks(int value) const;
  void setSEventDays(int value) const;
  void setBarIcons(int value) const;
  void setDayBreaker(int value) const;
  void setAppoPassedToday(int value) const;
  void setUsedPim(int value) const;
  void setIncldCounters(int value) const;
  void setIncldTasksInCR(int value) const;
  void setCleartype(int value) const;

  int itemHeight = 0;  // pixels: dHeightLimit * 20 + 80
  int barIcons = 0;
  int onClick = 0;
  int textSize = 0;
  int usedPim = 0;
  int noClearType = 0;
  int showEmptyDays = 0;
  int timeFormat = 0;
  int hideLocation = 0;
  int numOfDays = 0;
  int dayBreaker = 0;
  int appoPassedToday = 0;
  int hideCounters = 0;
  int hideTasksInCalendar = 0;
  int showCompletedTasks = 0;
  int specialEventDays = 0;
};

// How many item heights "dHeightLimit" chooses from (0..9), and the most calendar days "dNumOfDays" holds.
constexpr int kHeightLimitCount = 10;
constexpr int kMostNumOfDays = 30;

// The item height in pixels for a "dHeightLimit" value.
inline int itemHeightForLimit(int heightLimit) { return heightLimit * 20 + 80; }

// The font height of a "TextSize" value; false for a value outside 0..3.
bool fontHeightForTextSize(int textSize, LONG* height);
