// Reloading one appointment, task or contact from Pocket Outlook after a notification.
#include <memory>

#include "pim/day_window.h"
#include "pim/notification_refresh.h"
#include "pim_connection.h"
#include "pim/pim_fill.h"

namespace {

const WCHAR kAppointmentRestriction[] = L"[Oid] = %lu AND [Start] <= %s AND [End] >= %s";
const WCHAR kTaskRestriction[] = L"[Oid] = %lu";
const WCHAR kBirthdayRestriction[] = L"[Oid] = %lu AND [Birthday] <> 1/1/1900";
const WCHAR kAnniversaryRestriction[] = L"[Oid] = %lu AND [Anniversary] <> 1/1/1900";

constexpr size_t kOidDigits = 10;
// Holds the longest restriction wsprintfW can make here: the appointment's, with two full short dates.
constexpr size_t kRestrictionChars = 600;
static_assert(sizeof kAppointmentRestriction / sizeof(WCHAR) + kOidDigits + 2 * (kDateTextChars - 1) <=
                  kRestrictionChars,
              "a restriction is never cut");

// Day slot OFFSET of the window that starts on TODAY in the user's short date; empty when it cannot be written.
void shortDateOf(DATE today, int offset, WCHAR (&text)[kDateTextChars]) {
  DATE day = 0.0;
  SYSTEMTIME time = {};
  text[0] = 0;
  if (dayAfter(today, offset, &day, &time)) formatShortDate(time, text);
}

// Every occurrence that touches the window goes into each day slot from its start day to its end day.
bool reloadAppointment(ItemStore& store, DWORD oid) {
  PimConnection connection;
  UniqueComPtr<IFolder> folder;
  UniqueComPtr<IPOutlookItemCollection> items;
  if (!connection.isOpen() || !connection.openItems(olFolderCalendar, folder, items)) return false;
  items->put_IncludeRecurrences(VARIANT_TRUE);

  const DATE today = todayAtMidnight();
  WCHAR lastDay[kDateTextChars];
  WCHAR firstDay[kDateTextChars];
  shortDateOf(today, store.numDays(), lastDay);
  shortDateOf(today, 0, firstDay);
  WCHAR restriction[kRestrictionChars];
  wsprintfW(restriction, kAppointmentRestriction, oid, lastDay, firstDay);

  const LONG todayNumber = dayNumberOf(today);
  bool added = false;
  UniqueComPtr<IAppointment> item;
  bool more = findFirst(items.get(), restriction, IID_IAppointment, reinterpret_cast<void**>(item.put()));
  while (more) {
    VARIANT_BOOL recurring = VARIANT_FALSE;
    item->get_IsRecurring(&recurring);
    AppointmentEntry scratch;
    fillAppointment(scratch, item.get());
    LONG first = dayNumberOf(scratch.start) - todayNumber;
    if (first < 0) first = 0;
    LONG stop = dayNumberOf(scratch.end) - todayNumber + 1;
    if (stop > store.numDays()) stop = store.numDays();
    for (LONG slot = first; slot < stop; ++slot) {
      store.dayList(slot).insert(std::make_unique<AppointmentEntry>(scratch));
      added = true;
    }
    item.reset();
    more = recurring && findNext(items.get(), IID_IAppointment, reinterpret_cast<void**>(item.put()));
  }
  return added;
}

// A task that is gone from Pocket Outlook makes a full reload of days, tasks and special events.
bool reloadTask(ItemStore& store, DWORD oid) {
  {
    PimConnection connection;
    UniqueComPtr<IFolder> folder;
    UniqueComPtr<IPOutlookItemCollection> items;
    if (!connection.isOpen() || !connection.openItems(olFolderTasks, folder, items)) return false;
    WCHAR restriction[kRestrictionChars];
    wsprintfW(restriction, kTaskRestriction, oid);
    UniqueComPtr<ITask> item;
    if (findFirst(items.get(), restriction, IID_ITask, reinterpret_cast<void**>(item.put()))) {
      auto entry = std::make_unique<TaskEntry>();
      fillTask(*entry, item.get(), store.taskSortDirection(), store.taskSortKey());
      store.tasks().insert(std::move(entry));
      return true;
    }
  }
  store.clearAll();
  store.loadDays(store.numDays());
  return true;
}

bool reloadSpecialEvent(IPOutlookItemCollection* items, ItemStore& store, const WCHAR* format, DWORD oid,
                        SpecialEventKind kind) {
  WCHAR restriction[kRestrictionChars];
  wsprintfW(restriction, format, oid);
  UniqueComPtr<IContact> item;
  if (!findFirst(items, restriction, IID_IContact, reinterpret_cast<void**>(item.put()))) return false;
  auto entry = std::make_unique<SpecialEventEntry>();
  fillSpecialEvent(*entry, item.get(), kind);
  store.specialEvents().insert(std::move(entry));
  return true;
}

bool reloadContact(ItemStore& store, DWORD oid) {
  PimConnection connection;
  UniqueComPtr<IFolder> folder;
  UniqueComPtr<IPOutlookItemCollection> items;
  if (!connection.isOpen() || !connection.openItems(olFolderContacts, folder, items)) return false;
  bool birthday = reloadSpecialEvent(items.get(), store, kBirthdayRestriction, oid, kBirthday);
  bool anniversary = reloadSpecialEvent(items.get(), store, kAnniversaryRestriction, oid, kAnniversary);
  return birthday || anniversary;
}

}  // namespace

bool reloadItem(ItemStore& store, DWORD oid, int kind) {
  if (kind == kAppointmentItem) return reloadAppointment(store, oid);
  if (kind == kTaskItem) return reloadTask(store, oid);
  if (kind == kContactItem) return reloadContact(store, oid);
  return false;
}
