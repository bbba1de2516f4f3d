// The store's own operations: construction, tear-down, queries, hit tests, removal, task resort.
#include "pim/item_store.h"

#include <algorithm>
#include <cwchar>

namespace {

template <typename Entry>
bool bandHolds(const Entry& entry, LONG y) {
  return entry.bandTop <= y && y <= entry.bandBottom;
}

template <typename Entry>
Entry* firstInBand(const EntryList<Entry>& list, LONG y) {
  for (Entry* entry = list.head(); entry; entry = entry->next) {
    if (bandHolds(*entry, y)) return entry;
  }
  return nullptr;
}

template <typename Entry, typename Matches>
bool removeFirst(EntryList<Entry>& list, Matches matches) {
  for (Entry* entry = list.head(); entry; entry = entry->next) {
    if (matches(*entry)) {
      list.remove(entry);
      return true;
    }
  }
  return false;
}

template <typename Entry>
void resetBands(EntryList<Entry>& list) {
  for (Entry* entry = list.head(); entry; entry = entry->next) {
    entry->bandTop = kEntryNotDrawn;
    entry->bandBottom = kEntryNotDrawn;
  }
}

}  // namespace

bool passesCategoryFilter(const WCHAR* categories, const WCHAR* filter) {
  if (!filter) filter = L"";
  if (!categories) categories = L"";
  return wcsstr(filter, L"All") != nullptr || wcsstr(categories, filter) != nullptr;
}

ItemStore::ItemStore(LONG& taskSortDirection, LONG& taskSortKey)
    : taskSortDirectionRef_(taskSortDirection), taskSortKeyRef_(taskSortKey) {}

ItemStore::~ItemStore() {
  categories_.clear();
  dayCaptions_.clear();
  specialEvents_.clear();
  tasks_.clear();
  for (int slot = kMaxDays - 1; slot >= 0; --slot) dayLists_[slot].clear();
}

void ItemStore::setNumDays(int days) {
  numDays_ = days < 0 ? 0 : (days > kMaxDays ? kMaxDays : days);
}

void ItemStore::clearAll() {
  for (EntryList<AppointmentEntry>& day : dayLists_) day.clear();
  tasks_.clear();
  specialEvents_.clear();
  dayCaptions_.clear();
}

bool ItemStore::dayHasVisibleAppointment(int slot, const WCHAR* filter) const {
  if (slot < 0 || slot >= kMaxDays) return false;
  const EntryList<AppointmentEntry>& day = dayLists_[slot];
  if (filter && wcsstr(filter, L"All")) return !day.empty();
  for (AppointmentEntry* entry = day.head(); entry; entry = entry->next) {
    if (passesCategoryFilter(entry->categories.c_str(), filter)) return true;
  }
  return false;
}

const ItemStore::TasksByDueDay& ItemStore::tasksByDueDay() const {
  TasksByDueDay& index = tasksByDueDay_;
  if (index.known && index.listChanges == tasks_.changes()) return index;
  index.known = false;
  index.dueOn.clear();
  index.place.clear();
  size_t place = 0;
  for (TaskEntry* task = tasks_.head(); task; task = task->next) {
    index.dueOn[dayNumberOf(task->dueDate)].push_back({place, task});
    index.place.emplace(task, place);
    ++place;
  }
  index.listChanges = tasks_.changes();
  index.known = true;
  return index;
}

int ItemStore::countTasksDueOn(LONG dayNumber) const {
  const TasksByDueDay& index = tasksByDueDay();
  auto due = index.dueOn.find(dayNumber);
  return due == index.dueOn.end() ? 0 : static_cast<int>(due->second.size());
}

namespace {

bool isDueOn(const TaskEntry& task, DATE day, const WCHAR* filter) {
  return static_cast<DATE>(dayNumberOf(task.dueDate)) == day && passesCategoryFilter(task.categories.c_str(), filter);
}

}  // namespace

TaskEntry* ItemStore::findTaskDueOn(DATE day, TaskEntry* from, const WCHAR* filter) const {
  if (!from) return nullptr;
  // Only a whole day number in range can equal a due date's day.
  if (!(day >= -2147483648.0 && day <= 2147483647.0) || static_cast<DATE>(static_cast<LONG>(day)) != day)
    return nullptr;
  const TasksByDueDay& index = tasksByDueDay();
  auto start = index.place.find(from);
  if (start == index.place.end()) {  // a task outside the list: walk from it
    for (TaskEntry* task = from; task; task = task->next)
      if (isDueOn(*task, day, filter)) return task;
    return nullptr;
  }
  auto due = index.dueOn.find(static_cast<LONG>(day));
  if (due == index.dueOn.end()) return nullptr;
  const auto& tasks = due->second;
  auto task = std::lower_bound(tasks.begin(), tasks.end(), start->second,
                               [](const TasksByDueDay::Placed& placed, size_t place) { return placed.place < place; });
  for (; task != tasks.end(); ++task)
    if (passesCategoryFilter(task->task->categories.c_str(), filter)) return task->task;
  return nullptr;
}

void ItemStore::resetAppointmentBands(int slot) {
  if (slot >= 0 && slot < kMaxDays) resetBands(dayLists_[slot]);
}

void ItemStore::resetSpecialEventBands() { resetBands(specialEvents_); }

bool ItemStore::hitTestAppointment(LONG y, DWORD* oid) const {
  for (int slot = 0; slot < numDays_; ++slot) {
    if (AppointmentEntry* entry = firstInBand(dayLists_[slot], y)) {
      if (oid) *oid = entry->oid;
      return true;
    }
  }
  return false;
}

TaskEntry* ItemStore::hitTestTask(LONG y, DWORD* oid) const {
  TaskEntry* task = firstInBand(tasks_, y);
  if (task && oid) *oid = task->oid;
  return task;
}

bool ItemStore::hitTestSpecialEvent(LONG y, DWORD* contactOid) const {
  SpecialEventEntry* event = firstInBand(specialEvents_, y);
  if (event && contactOid) *contactOid = event->contactOid;
  return event != nullptr;
}

void ItemStore::resortTasks(LONG direction, LONG key) {
  for (TaskEntry* task = tasks_.head(); task; task = task->next) {
    task->sortDirection = direction;
    task->sortKey = key;
  }
  tasks_.resort();
}

bool ItemStore::removeItem(DWORD oid, int kind) {
  switch (kind) {
    case kAppointmentItem: {
      bool removed = false;
      for (int slot = 0; slot < numDays_; ++slot) {
        if (removeFirst(dayLists_[slot], [oid](const AppointmentEntry& e) { return e.oid == oid; })) {
          removed = true;
        }
      }
      return removed;
    }
    case kTaskItem:
      return removeFirst(tasks_, [oid](const TaskEntry& e) { return e.oid == oid; });
    case kContactItem: {
      auto ofContact = [oid](const SpecialEventEntry& e) { return e.contactOid == oid; };
      if (!removeFirst(specialEvents_, ofContact)) return false;
      removeFirst(specialEvents_, ofContact);
      return true;
    }
    default:
      return false;
  }
}
