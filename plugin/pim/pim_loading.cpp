// Loading the store from Pocket Outlook (day window, tasks, special events) and moving the day window.
#include <cwchar>
#include <memory>

#include "pim/day_window.h"
#include "pim/days_until.h"
#include "pim/item_store.h"
#include "pim/pim_fill.h"
#include "pim_connection.h"

namespace {

const WCHAR kAllTasks[] = L"[Oid] <> 1 OR [Oid] = 1";
const WCHAR kContactsWithBirthday[] = L"[Birthday] <> 1/1/1900 OR [Birthday] = 1/1/1900";
const WCHAR kContactsWithAnniversary[] = L"[Anniversary] <> 1/1/1900 OR [Anniversary] = 1/1/1900 ";

// The items of a default folder, every occurrence of a recurring appointment on its own.
bool openItems(const PimConnection& connection, int folderKind, UniqueComPtr<IFolder>& folder,
               UniqueComPtr<IPOutlookItemCollection>& items) {
  if (!connection.openItems(folderKind, folder, items)) return false;
  items->put_IncludeRecurrences(VARIANT_TRUE);
  return true;
}

// Calls visit with every item that the restriction finds, as the given interface.
template <typename Item, typename Visit>
void forEachFound(IPOutlookItemCollection* items, const WCHAR* restriction, REFIID itemInterface,
                  Visit visit) {
  UniqueComPtr<Item> item;
  bool found = findFirst(items, restriction, itemInterface, reinterpret_cast<void**>(item.put()));
  while (found) {
    visit(item.get());
    item.reset();
    found = findNext(items, itemInterface, reinterpret_cast<void**>(item.put()));
  }
}

void loadTasks(ItemStore& store, const PimConnection& connection) {
  UniqueComPtr<IFolder> folder;
  UniqueComPtr<IPOutlookItemCollection> items;
  if (!openItems(connection, olFolderTasks, folder, items)) return;
  forEachFound<ITask>(items.get(), kAllTasks, IID_ITask, [&store](ITask* task) {
    auto entry = std::make_unique<TaskEntry>();
    fillTask(*entry, task, store.taskSortDirection(), store.taskSortKey());
    store.tasks().insert(std::move(entry));
  });
}

void loadSpecialEvents(ItemStore& store, const PimConnection& connection) {
  UniqueComPtr<IFolder> folder;
  if (FAILED(connection.application()->GetDefaultFolder(olFolderContacts, folder.put())) || !folder) return;
  const struct {
    const WCHAR* restriction;
    SpecialEventKind kind;
  } passes[] = {{kContactsWithBirthday, kBirthday}, {kContactsWithAnniversary, kAnniversary}};
  for (const auto& pass : passes) {
    UniqueComPtr<IPOutlookItemCollection> items;
    if (FAILED(folder->get_Items(items.put())) || !items) continue;
    items->put_IncludeRecurrences(VARIANT_TRUE);
    forEachFound<IContact>(items.get(), pass.restriction, IID_IContact, [&store, &pass](IContact* contact) {
      auto entry = std::make_unique<SpecialEventEntry>();
      fillSpecialEvent(*entry, contact, pass.kind);
      store.specialEvents().insert(std::move(entry));
    });
  }
}

// "[Start] <= D AND [End] >= D" with the day's short date for both.
void buildDayRestriction(const WCHAR* shortDate, WCHAR* text, size_t capacity) {
  const WCHAR* parts[] = {L"[Start] <= ", shortDate, L" AND [End] >= ", shortDate};
  size_t used = 0;
  for (const WCHAR* part : parts) {
    size_t length = wcslen(part);
    if (used + length >= capacity) length = capacity - 1 - used;
    wmemcpy(text + used, part, length);
    used += length;
  }
  text[used] = 0;
}

void loadDaySlots(ItemStore& store, const PimConnection& connection, int firstSlot) {
  UniqueComPtr<IFolder> folder;
  UniqueComPtr<IPOutlookItemCollection> items;
  bool haveCalendar = openItems(connection, olFolderCalendar, folder, items);
  DATE today = todayAtMidnight();
  for (int slot = firstSlot; slot < store.numDays(); ++slot) {
    DATE day = 0.0;
    SYSTEMTIME dayTime;
    if (!dayAfter(today, slot, &day, &dayTime)) continue;

    WCHAR caption[kDateTextChars];
    formatDayCaption(dayTime, slot == 0, caption);
    auto captionEntry = std::make_unique<DayCaptionEntry>();
    captionEntry->text.assign(caption);
    captionEntry->dayNumber = dayNumberOf(day);
    store.dayCaptions().insert(std::move(captionEntry));

    WCHAR shortDate[kDateTextChars];
    if (!haveCalendar || !formatShortDate(dayTime, shortDate)) continue;
    WCHAR restriction[2 * kDateTextChars + 32];
    buildDayRestriction(shortDate, restriction, sizeof restriction / sizeof restriction[0]);
    EntryList<AppointmentEntry>& dayList = store.dayList(slot);
    forEachFound<IAppointment>(items.get(), restriction, IID_IAppointment, [&dayList](IAppointment* item) {
      auto entry = std::make_unique<AppointmentEntry>();
      fillAppointment(*entry, item);
      dayList.insert(std::move(entry));
    });
  }
}

}  // namespace

bool ItemStore::loadDays(int n) {
  if (n < 0) n = 0;
  if (n > numDays_) n = numDays_;
  PimConnection connection;
  if (!connection.isOpen()) return false;
  if (n == numDays_) {
    loadTasks(*this, connection);
    loadSpecialEvents(*this, connection);
  }
  loadDaySlots(*this, connection, numDays_ - n);
  return true;
}

void ItemStore::shiftDays(DATE lastRefresh, DATE now) {
  LONG shift = dayNumberOf(now) - dayNumberOf(lastRefresh);
  if (shift == 0) return;  // the same day: nothing moves, day 0 keeps its one "Today, "
  if (shift >= numDays_ || shift < 0) {
    clearAll();
    loadDays(numDays_);
    return;
  }
  for (int slot = 0; slot < shift; ++slot) dayLists_[slot].clear();
  for (int slot = 0; slot < numDays_ - shift; ++slot) dayLists_[slot].takeOver(dayLists_[slot + shift]);
  for (LONG removed = 0; removed < shift && dayCaptions_.head(); ++removed) dayCaptions_.remove(dayCaptions_.head());
  if (DayCaptionEntry* first = dayCaptions_.head()) first->text.prepend(kTodayCaptionPrefix);
  loadDays(shift);
  for (SpecialEventEntry* event = specialEvents_.head(); event; event = event->next) {
    YearlyOccurrence next = daysUntilNext(event->date);
    event->daysUntil = next.daysUntil;
    event->years = next.years;
  }
  specialEvents_.resort();
}
