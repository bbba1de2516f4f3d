// Entries from Pocket Outlook items: texts copied and cut to their buffers, flags widened.
#include "pim/pim_fill.h"

#include "pim/days_until.h"
#include "pim_connection.h"

namespace {

// Pocket Outlook's due date of a task that has none (1 January 4501).
constexpr DATE kNoDueDate = 949998.0;
constexpr LONG kSensitivityPrivate = 2;
constexpr LONG kImportanceHigh = 2;
constexpr LONG kImportanceNormal = 1;

// Copies a string property; the object model allocates it and the caller frees it.
template <size_t N, typename Item>
void copyText(BoundedText<N>& to, Item* item, HRESULT (STDMETHODCALLTYPE Item::*get)(BSTR*)) {
  UniqueBstr text;
  HRESULT result = (item->*get)(text.put());
  to.assign(SUCCEEDED(result) ? textOf(text) : L"");
}

template <typename Item>
LONG readFlag(Item* item, HRESULT (STDMETHODCALLTYPE Item::*get)(VARIANT_BOOL*)) {
  VARIANT_BOOL value = VARIANT_FALSE;
  if (FAILED((item->*get)(&value))) value = VARIANT_FALSE;
  return static_cast<LONG>(value);  // widened with its sign: -1 or 0
}

template <typename Item>
LONG readLong(Item* item, HRESULT (STDMETHODCALLTYPE Item::*get)(LONG*)) {
  LONG value = 0;
  if (FAILED((item->*get)(&value))) value = 0;
  return value;
}

template <typename Item>
DATE readDate(Item* item, HRESULT (STDMETHODCALLTYPE Item::*get)(DATE*)) {
  DATE value = 0.0;
  if (FAILED((item->*get)(&value))) value = 0.0;
  return value;
}

}  // namespace

void fillAppointment(AppointmentEntry& entry, IAppointment* appointment) {
  copyText(entry.subject, appointment, &IAppointment::get_Subject);
  if (entry.subject.empty()) entry.subject.assign(L"No Subject");
  copyText(entry.location, appointment, &IAppointment::get_Location);
  copyText(entry.categories, appointment, &IAppointment::get_Categories);
  entry.reminderSet = readFlag(appointment, &IAppointment::get_ReminderSet);
  entry.isPrivate = readLong(appointment, &IAppointment::get_Sensitivity) == kSensitivityPrivate ? 1 : 0;
  entry.oid = static_cast<DWORD>(readLong(appointment, &IAppointment::get_Oid));
  entry.start = readDate(appointment, &IAppointment::get_Start);
  entry.end = readDate(appointment, &IAppointment::get_End);
  entry.allDay = readFlag(appointment, &IAppointment::get_AllDayEvent) != 0 ? 1 : 0;
}

void fillTask(TaskEntry& entry, ITask* task, LONG sortDirection, LONG sortKey) {
  copyText(entry.subject, task, &ITask::get_Subject);
  copyText(entry.categories, task, &ITask::get_Categories);
  entry.isPrivate = readLong(task, &ITask::get_Sensitivity) == kSensitivityPrivate ? 1 : 0;
  entry.complete = readFlag(task, &ITask::get_Complete);
  DATE due = readDate(task, &ITask::get_DueDate);
  entry.dueDate = due == kNoDueDate ? 0.0 : due;
  LONG importance = readLong(task, &ITask::get_Importance);
  entry.importance = importance == kImportanceHigh ? 2 : (importance == kImportanceNormal ? 1 : 0);
  entry.oid = static_cast<DWORD>(readLong(task, &ITask::get_Oid));
  entry.sortDirection = sortDirection;
  entry.sortKey = sortKey;
}

void fillSpecialEvent(SpecialEventEntry& entry, IContact* contact, SpecialEventKind kind) {
  copyText(entry.firstName, contact, &IContact::get_FirstName);
  copyText(entry.lastName, contact, &IContact::get_LastName);
  copyText(entry.categories, contact, &IContact::get_Categories);
  entry.kind = kind;
  entry.date = readDate(contact, kind == kBirthday ? &IContact::get_Birthday : &IContact::get_Anniversary);
  YearlyOccurrence next = daysUntilNext(entry.date);
  entry.daysUntil = next.daysUntil;
  entry.years = next.years;
  entry.contactOid = static_cast<DWORD>(readLong(contact, &IContact::get_Oid));
}
