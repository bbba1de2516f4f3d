// Reloading one appointment, task or contact from Pocket Outlook after a notification.
#include <wchar.h>

#include <memory>

#include "pim/notification_refresh.h"
#include "pim_connection.h"
#include "pim/pim_fill.h"

namespace {

constexpr size_t kRestrictionChars = 600;
constexpr int kShortDateChars = 254;
const WCHAR kAppointmentRestriction[] = L"[Oid] = %lu AND [Start] <= %ls AND [End] >= %ls";
const WCHAR kTaskRestriction[] = L"[Oid] = %lu";
const WCHAR kBirthdayRestriction[] = L"[Oid] = %lu AND [Birthday] <> 1/1/1900";
const WCHAR kAnniversaryRestriction[] = L"[Oid] = %lu AND [Anniversary] <> 1/1/1900";

// Today at 00:00 as a DATE.
DATE todayDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
  DATE date = 0.0;
  SystemTimeToVariantTime(&now, &date);
  return date;
}

// A day in the user's short date format, as Pocket Outlook parses restrictions.
void shortDateOf(DATE day, WCHAR (&text)[kShortDateChars]) {
  SYSTEMTIME time = {};
  text[0] = 0;
  if (VariantTimeToSystemTime(day, &time)) GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, NULL, text, kShortDateChars);
}

// Every occurrence that touches the window goes into each day slot from its start day to its end day.
bool reloadAppointment(ItemStore& store, DWORD oid) {
  PimConnection connection;
  ComRef<IFolder> folder;
  ComRef<IPOutlookItemCollection> items;
  if (!connection.isOpen() || !connection.openItems(olFolderCalendar, folder, items)) return false;
  items->put_IncludeRecurrences(VARIANT_TRUE);

  const DATE today = todayDate();
  WCHAR lastDay[kShortDateChars] = {};
  WCHAR firstDay[kShortDateChars] = {};
  shortDateOf(today + store.numDays(), lastDay);
  shortDateOf(today, firstDay);
  WCHAR restriction[kRestrictionChars];
  swprintf(restriction, kRestrictionChars, kAppointmentRestriction, static_cast<unsigned long>(oid), lastDay, firstDay);

  const LONG todayNumber = dayNumberOf(today);
  bool added = false;
  ComRef<IAppointment> item;
  bool more = findFirst(items.get(), restriction, IID_IAppointment, reinterpret_cast<void**>(item.receive()));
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
      auto entry = std::make_unique<AppointmentEntry>();
      fillAppointment(*entry, item.get());
      store.dayList(slot).insert(std::move(entry));
      added = true;
    }
    item.reset();
    more = recurring && findNext(items.get(), IID_IAppointment, reinterpret_cast<void**>(item.receive()));
  }
  return added;
}

// A task that is gone from Pocket Outlook makes a full reload of days, tasks and special events.
bool reloadTask(ItemStore& store, DWORD oid) {
  {
    PimConnection connection;
    ComRef<IFolder> folder;
    ComRef<IPOutlookItemCollection> items;
    if (!connection.isOpen() || !connection.openItems(olFolderTasks, folder, items)) return false;
    WCHAR restriction[kRestrictionChars];
    swprintf(restriction, kRestrictionChars, kTaskRestriction, static_cast<unsigned long>(oid));
    ComRef<ITask> item;
    if (findFirst(items.get(), restriction, IID_ITask, reinterpret_cast<void**>(item.receive()))) {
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
  swprintf(restriction, kRestrictionChars, format, static_cast<unsigned long>(oid));
  ComRef<IContact> item;
  if (!findFirst(items, restriction, IID_IContact, reinterpret_cast<void**>(item.receive()))) return false;
  auto entry = std::make_unique<SpecialEventEntry>();
  fillSpecialEvent(*entry, item.get(), kind);
  store.specialEvents().insert(std::move(entry));
  return true;
}

bool reloadContact(ItemStore& store, DWORD oid) {
  PimConnection connection;
  ComRef<IFolder> folder;
  ComRef<IPOutlookItemCollection> items;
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
