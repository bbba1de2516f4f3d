// The store's entry records: appointments per day, tasks, special events, day captions, categories.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "pim/bounded_text.h"
#include "pim/entry_list.h"
#include "pim/task_order.h"

// Record buffer sizes in characters (the terminator included).
constexpr size_t kSubjectChars = 700;
constexpr size_t kLocationChars = 500;
constexpr size_t kCategoriesChars = 256;
constexpr size_t kNameChars = 256;
constexpr size_t kCaptionChars = 700;
constexpr size_t kCategoryNameChars = 700;

// One occurrence of an appointment on one day.
struct AppointmentEntry {
  BoundedText<kSubjectChars> subject;
  BoundedText<kLocationChars> location;
  BoundedText<kCategoriesChars> categories;
  LONG reminderSet = 0;
  LONG isPrivate = 0;
  DATE start = 0.0;
  DATE end = 0.0;
  DWORD oid = 0;
  LONG bandTop = kEntryNotDrawn;
  LONG bandBottom = kEntryNotDrawn;
  LONG allDay = 0;
  AppointmentEntry* next = nullptr;
  AppointmentEntry* prev = nullptr;
};

struct TaskEntry {
  BoundedText<kSubjectChars> subject;
  BoundedText<kCategoriesChars> categories;
  LONG isPrivate = 0;
  LONG importance = 0;
  DATE dueDate = 0.0;  // 0.0: no due date
  LONG complete = 0;
  DWORD oid = 0;
  LONG sortKey = 0;
  LONG sortDirection = 1;
  LONG bandTop = kEntryNotDrawn;
  LONG bandBottom = kEntryNotDrawn;
  TaskEntry* next = nullptr;
  TaskEntry* prev = nullptr;
};

enum SpecialEventKind : BYTE { kBirthday = 0, kAnniversary = 1 };

// A contact's birthday or wedding anniversary.
struct SpecialEventEntry {
  BoundedText<kNameChars> firstName;
  BoundedText<kNameChars> lastName;
  BoundedText<kCategoriesChars> categories;
  DATE date = 0.0;  // as stored in the contact, with its year
  DWORD contactOid = 0;
  BYTE kind = kBirthday;
  LONG daysUntil = 0;
  LONG years = 0;
  LONG bandTop = kEntryNotDrawn;
  LONG bandBottom = kEntryNotDrawn;
  SpecialEventEntry* next = nullptr;
  SpecialEventEntry* prev = nullptr;
};

struct DayCaptionEntry {
  BoundedText<kCaptionChars> text;
  DayCaptionEntry* next = nullptr;
  DayCaptionEntry* prev = nullptr;
  LONG dayNumber = 0;
};

struct CategoryEntry {
  BoundedText<kCategoryNameChars> name;
  CategoryEntry* next = nullptr;
  CategoryEntry* prev = nullptr;
};

// The 16-bit code of a text's first character (0 for an empty text), whatever the width of WCHAR.
inline unsigned firstCharCode(const WCHAR* text) {
  unsigned code = static_cast<unsigned>(text[0]);
  // Where WCHAR holds whole code points, a character beyond the 16-bit range counts by the high
  // surrogate that begins it in UTF-16.
  if (code > 0xFFFF) code = 0xD800 + ((code - 0x10000) >> 10);
  return code;
}

// The day number of a DATE: the date truncated toward zero.
inline LONG dayNumberOf(DATE date) { return static_cast<LONG>(date); }

// The keys each list is sorted by, ascending; inline, as every insertion compares several.
inline double sortKeyOf(const AppointmentEntry& entry) { return entry.start; }
inline double sortKeyOf(const SpecialEventEntry& entry) { return entry.daysUntil; }
inline double sortKeyOf(const DayCaptionEntry& entry) { return entry.dayNumber; }
inline double sortKeyOf(const CategoryEntry& entry) { return firstCharCode(entry.name.c_str()); }

// The task key, from the sort key and direction the task carries: 0 for the tasks the ascending
// direction puts first and 1 for the others where the key is a condition.
inline double sortKeyOf(const TaskEntry& task) {
  const bool ascending = task.sortDirection == kSortAscending;
  switch (task.sortKey) {
    case kSortByDueDate:
      return ascending ? task.dueDate : -task.dueDate;
    case kSortByImportance:
      return ascending ? -static_cast<double>(task.importance) : static_cast<double>(task.importance);
    case kSortByComplete:
      return ((task.complete != 0) == ascending) ? 0.0 : 1.0;
    case kSortBySensitivity:
      return ((task.isPrivate != 0) == ascending) ? 0.0 : 1.0;
    case kSortBySubject: {
      const double code = firstCharCode(task.subject.c_str());
      return ascending ? code : -code;
    }
    default:
      return task.dueDate;
  }
}
