// The store's entry records: appointments per day, tasks, special events, day captions, categories.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "pim/bounded_text.h"
#include "pim/entry_list.h"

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

// The keys each list is sorted by, ascending.
double sortKeyOf(const AppointmentEntry& entry);
double sortKeyOf(const TaskEntry& entry);
double sortKeyOf(const SpecialEventEntry& entry);
double sortKeyOf(const DayCaptionEntry& entry);
double sortKeyOf(const CategoryEntry& entry);

// The 16-bit code of a text's first character (0 for an empty text), whatever the width of WCHAR.
unsigned firstCharCode(const WCHAR* text);

// The day number of a DATE: the date truncated toward zero.
inline LONG dayNumberOf(DATE date) { return static_cast<LONG>(date); }
