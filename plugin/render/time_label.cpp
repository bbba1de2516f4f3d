// Time labels of the calendar view.
#include "render/time_label.h"

#include "render/view_common.h"

namespace {

struct ClockTime {
  int hour;
  int minute;
};

ClockTime clockTime(DATE when) {
  SYSTEMTIME time = {};
  VariantTimeToSystemTime(when, &time);
  return {time.wHour, time.wMinute};
}

// The morning and the afternoon form of each end of a 12-hour label.
const WCHAR* const kTwelveHourStart[2] = {L"%d:%02da-", L"%d:%02dp-"};
const WCHAR* const kTwelveHourEnd[2] = {L"%d:%02da:", L"%d:%02dp:"};

// One end of the label in 12-hour form: hour 0 stays 0 (0:15a), noon is 12p, the afternoon loses 12.
void formatTwelveHour(DATE when, const WCHAR* const (&forms)[2], WCHAR (&piece)[kTimeLabelChars]) {
  const ClockTime time = clockTime(when);
  const bool afternoon = time.hour >= 12;
  formatText(piece, forms[afternoon ? 1 : 0], time.hour > 12 ? time.hour - 12 : time.hour, time.minute);
}

}  // namespace

void FormatTimeLabelForDay(DATE start, DATE end, int timeFormat, DATE day, WCHAR (&label)[kTimeLabelChars]) {
  const LONG shownDay = static_cast<LONG>(day);
  const bool startsEarlier = static_cast<LONG>(start) < shownDay;
  const bool endsLater = static_cast<LONG>(end) > shownDay;
  if (startsEarlier && endsLater) {
    formatText(label, L"Multiday:");
    return;
  }
  if (timeFormat == 1) {
    WCHAR head[kTimeLabelChars] = L"Multiday-";
    WCHAR tail[kTimeLabelChars] = L"Multiday:";
    if (!startsEarlier) formatTwelveHour(start, kTwelveHourStart, head);
    if (!endsLater) formatTwelveHour(end, kTwelveHourEnd, tail);
    formatText(label, L"%s%s", head, tail);
    return;
  }
  const ClockTime from = clockTime(start);
  const ClockTime to = clockTime(end);
  if (startsEarlier) {
    formatText(label, L"Multiday-%d:%02d:", to.hour, to.minute);
  } else if (endsLater) {
    formatText(label, L"%d:%02d-Multiday:", from.hour, from.minute);
  } else {
    formatText(label, L"%d:%02d-%d:%02d:", from.hour, from.minute, to.hour, to.minute);
  }
}

void FormatTimeLabel(DATE start, DATE end, int timeFormat, int dayIndex, WCHAR (&label)[kTimeLabelChars]) {
  FormatTimeLabelForDay(start, end, timeFormat, todayDate() + dayIndex, label);
}
