// The plug-in's cache of Pocket Outlook data: day lists, tasks, special events, captions, categories.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <unordered_map>
#include <vector>

#include "pim/entries.h"
#include "pim/entry_list.h"

constexpr int kMaxDays = 30;
constexpr int kInitialNumDays = 5;

// Kinds of item that removeItem knows, numbered as the database notification tags.
enum PimItemKind { kAppointmentItem = 1, kTaskItem = 2, kContactItem = 3 };

class ItemStore {
 public:
  // The two process-wide task ordering values are kept by reference.
  ItemStore(LONG& taskSortDirection, LONG& taskSortKey);
  ItemStore(const ItemStore&) = delete;
  ItemStore& operator=(const ItemStore&) = delete;
  ~ItemStore();

  int numDays() const { return numDays_; }
  // Values outside 0..30 are held to that range.
  void setNumDays(int days);

  EntryList<AppointmentEntry>& dayList(int slot) { return dayLists_[slot]; }
  EntryList<TaskEntry>& tasks() { return tasks_; }
  EntryList<SpecialEventEntry>& specialEvents() { return specialEvents_; }
  EntryList<DayCaptionEntry>& dayCaptions() { return dayCaptions_; }
  EntryList<CategoryEntry>& categories() { return categories_; }
  LONG taskSortDirection() const { return taskSortDirectionRef_; }
  LONG taskSortKey() const { return taskSortKeyRef_; }

  // Frees the day lists, tasks, special events and captions; the categories stay.
  void clearAll();

  // Queries of the views.
  bool dayHasVisibleAppointment(int slot, const WCHAR* filter) const;
  int countTasksDueOn(LONG dayNumber) const;
  TaskEntry* findTaskDueOn(DATE day, TaskEntry* from, const WCHAR* filter) const;
  void resetAppointmentBands(int slot);
  void resetSpecialEventBands();

  // Hit tests of the taps; the identifier is written only when something is found.
  bool hitTestAppointment(LONG y, DWORD* oid) const;
  TaskEntry* hitTestTask(LONG y, DWORD* oid) const;
  bool hitTestSpecialEvent(LONG y, DWORD* contactOid) const;

  // Gives every task the direction and key, then resorts the list by them.
  void resortTasks(LONG direction, LONG key);
  void resortSpecialEvents() { specialEvents_.resort(); }

  // Removes the entries of one item (kind: PimItemKind); false when nothing was removed.
  bool removeItem(DWORD oid, int kind);

  // Loading from Pocket Outlook: the last n day slots of the window, and first the tasks and the
  // special events when n is the whole window. False, with the store unchanged, when Pocket
  // Outlook cannot be reached.
  bool loadDays(int n);
  // Moves the day window from the date of the last refresh to the date now.
  void shiftDays(DATE lastRefresh, DATE now);

 private:
  // The tasks due on each day, in list order, with each task's place in the list; read again from the
  // list when it has changed since (tasks change their due dates only by being removed and inserted).
  struct TasksByDueDay {
    unsigned long listChanges = 0;
    bool known = false;
    struct Placed {
      size_t place;
      TaskEntry* task;
    };
    std::unordered_map<LONG, std::vector<Placed>> dueOn;
    std::unordered_map<const TaskEntry*, size_t> place;
  };
  const TasksByDueDay& tasksByDueDay() const;

  int numDays_ = kInitialNumDays;
  EntryList<AppointmentEntry> dayLists_[kMaxDays];
  EntryList<TaskEntry> tasks_;
  EntryList<SpecialEventEntry> specialEvents_;
  EntryList<DayCaptionEntry> dayCaptions_;
  EntryList<CategoryEntry> categories_;
  LONG& taskSortDirectionRef_;
  LONG& taskSortKeyRef_;
  mutable TasksByDueDay tasksByDueDay_;
};

// True when an entry with these categories passes the filter: the filter contains "All", or the
// categories contain the filter (both case-sensitive).
bool passesCategoryFilter(const WCHAR* categories, const WCHAR* filter);
