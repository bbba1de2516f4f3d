// The keys the task list can be sorted by, and the direction values.
#pragma once
#include <windows.h>

enum TaskSortKey : LONG {
  kSortByDueDate = 0,
  kSortByImportance = 1,
  kSortByComplete = 2,
  kSortBySensitivity = 3,
  kSortBySubject = 4,
};

constexpr LONG kSortAscending = 1;
constexpr LONG kSortDescending = 0;
