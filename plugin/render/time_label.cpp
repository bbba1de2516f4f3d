// Time labels of the calendar view.
#include "render/time_label.h"

#include <cwchar>

#include "render/text_builder.h"
#include "render/view_common.h"

namespace {

using LabelBuilder = TextBuilder<kTimeLabelChars>;

void appendTime(LabelBuilder& label, DATE when, int timeFormat) {
  SYSTEMTIME time = {};
  VariantTimeToSystemTime(when, &time);
  int hour = time.wHour;
  if (timeFormat == 1) {
    // Hour 0 stays 0 (0:15a), noon is 12p, the afternoon loses 12.
    WCHAR suffix = hour < 12 ? L'a' : L'p';
    if (hour > 12) hour -= 12;
    label.appendNumber(hour).append(L':').appendTwoDigits(time.wMinute).append(suffix);
  } else {
    label.appendNumber(hour).append(L':').appendTwoDigits(time.wMinute);
  }
}

}  // namespace

void FormatTimeLabelForDay(DATE start, DATE end, int timeFormat, DATE day, WCHAR (&label)[kTimeLabelChars]) {
  const LONG shownDay = static_cast<LONG>(day);
  const bool startsEarlier = static_cast<LONG>(start) < shownDay;
  const bool endsLater = static_cast<LONG>(end) > shownDay;
  LabelBuilder text;
  if (startsEarlier) {
    text.append(L"Multiday");
    if (!endsLater) {
      text.append(L'-');
      appendTime(text, end, timeFormat);
    }
  } else {
    appendTime(text, start, timeFormat);
    text.append(L'-');
    if (endsLater) {
      text.append(L"Multiday");
    } else {
      appendTime(text, end, timeFormat);
    }
  }
  text.append(L':');
  wcscpy(label, text.c_str());
}

void FormatTimeLabel(DATE start, DATE end, int timeFormat, int dayIndex, WCHAR (&label)[kTimeLabelChars]) {
  FormatTimeLabelForDay(start, end, timeFormat, todayDate() + dayIndex, label);
}
