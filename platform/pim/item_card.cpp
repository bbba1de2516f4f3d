// The card Display shows: an item's fields as labelled lines in the device locale's date and time words.
#include "kernel/wide_text.h"
#include "pim/com_objects.h"
#include "pim/ole_date.h"
#include "pimstore.h"
#include "windows.h"

namespace pim {
namespace {

SYSTEMTIME systemTime(double date) {
  DateParts parts = splitDate(date);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(parts.year);
  time.wMonth = static_cast<WORD>(parts.month);
  time.wDay = static_cast<WORD>(parts.day);
  time.wHour = static_cast<WORD>(parts.hour);
  time.wMinute = static_cast<WORD>(parts.minute);
  return time;
}

std::wstring longDate(double date) {
  SYSTEMTIME time = systemTime(date);
  WCHAR text[80] = {};
  return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, text, 80) ? text : L"";
}

std::wstring timeOfDay(double date) {
  SYSTEMTIME time = systemTime(date);
  WCHAR text[32] = {};
  return GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, 32) ? text : L"";
}

class Lines {
 public:
  Lines(const objstore::Record& record, std::vector<CardLine>& out) : record_(record), out_(out) {}

  const objstore::Property* find(CEPROPID id) const { return objstore::findProperty(record_, id); }
  void add(const wchar_t* label, const std::wstring& value, bool paragraph = false) {
    if (!value.empty()) out_.push_back(CardLine{label, value, paragraph});
  }
  // The notes come last, as a paragraph.
  void notes() {
    if (const objstore::Property* p = find(kNotes)) add(L"Notes:", p->text, true);
  }
  void text(const wchar_t* label, CEPROPID id) {
    if (const objstore::Property* p = find(id)) add(label, p->text);
  }
  void date(const wchar_t* label, CEPROPID id) {
    const objstore::Property* p = find(id);
    if (p && p->real != kNoDate) add(label, longDate(p->real));
  }
  double real(CEPROPID id, double fallback) const {
    const objstore::Property* p = find(id);
    return p ? p->real : fallback;
  }
  long number(CEPROPID id, long fallback) const {
    const objstore::Property* p = find(id);
    return p ? p->number : fallback;
  }

 private:
  const objstore::Record& record_;
  std::vector<CardLine>& out_;
};

void appointmentLines(Lines& lines, const Found* found) {
  double start = found && found->isOccurrence ? found->start : lines.real(kStart, 0);
  double end = found && found->isOccurrence ? found->end : lines.real(kEnd, start);
  bool allDay = lines.number(kAllDay, 0) != 0;
  lines.add(L"When:", longDate(start));
  if (allDay) lines.add(L"", L"All day");
  else lines.add(L"", timeOfDay(start) + L" - " + timeOfDay(end));
  if (dayOf(end) > dayOf(start) && !allDay) lines.add(L"Until:", longDate(end));
  lines.text(L"Where:", kLocation);
  lines.text(L"Categories:", kCategories);
  if (lines.number(kReminderSet, 0)) lines.add(L"Reminder:", L"On");
  if (lines.number(kSensitivity, olNormal) == olPrivate) lines.add(L"Sensitivity:", L"Private");
  lines.notes();
}

void taskLines(Lines& lines) {
  const objstore::Property* due = lines.find(kDueDate);
  lines.add(L"Due:", due && due->real != kNoDate ? longDate(due->real) : L"None");
  long importance = lines.number(kImportance, olImportanceNormal);
  lines.add(L"Priority:", importance == olImportanceHigh  ? L"High"
                          : importance == olImportanceLow ? L"Low"
                                                          : L"Normal");
  lines.add(L"Status:", lines.number(kComplete, 0) ? L"Completed" : L"Not completed");
  lines.text(L"Categories:", kCategories);
  if (lines.number(kSensitivity, olNormal) == olPrivate) lines.add(L"Sensitivity:", L"Private");
  lines.notes();
}

void contactLines(Lines& lines) {
  lines.text(L"Company:", kCompany);
  lines.text(L"Mobile tel:", kMobile);
  lines.text(L"Home tel:", kHomePhone);
  lines.text(L"Home2 tel:", kHome2Phone);
  lines.text(L"E-mail:", kEmail1);
  lines.text(L"E-mail 2:", kEmail2);
  lines.text(L"E-mail 3:", kEmail3);
  lines.date(L"Birthday:", kBirthday);
  lines.date(L"Anniversary:", kAnniversary);
  lines.text(L"Categories:", kCategories);
  lines.notes();
}

}  // namespace

ItemCard itemCard(Kind kind, const objstore::Record& record, const Found* found, const std::wstring& heading) {
  ItemCard card;
  card.heading = heading.empty() ? L"(no subject)" : heading;
  Lines lines(record, card.lines);
  switch (kind) {
    case Kind::Appointment:
      card.title = L"Calendar";
      appointmentLines(lines, found);
      break;
    case Kind::Task:
      card.title = L"Tasks";
      taskLines(lines);
      break;
    case Kind::Contact:
      card.title = L"Contacts";
      contactLines(lines);
      break;
  }
  return card;
}

}  // namespace pim
