// The task list's key, computed from the sort key and direction each task carries.
#include "pim/entries.h"
#include "pim/task_order.h"

namespace {

// 0 for the entries the ascending direction puts first, 1 for the others.
double firstWhen(bool condition, bool ascending) {
  return (condition == ascending) ? 0.0 : 1.0;
}

}  // namespace

double sortKeyOf(const TaskEntry& task) {
  bool ascending = task.sortDirection == kSortAscending;
  switch (task.sortKey) {
    case kSortByDueDate:
      return ascending ? task.dueDate : -task.dueDate;
    case kSortByImportance:
      return ascending ? -static_cast<double>(task.importance) : static_cast<double>(task.importance);
    case kSortByComplete:
      return firstWhen(task.complete != 0, ascending);
    case kSortBySensitivity:
      return firstWhen(task.isPrivate != 0, ascending);
    case kSortBySubject: {
      double code = firstCharCode(task.subject.c_str());
      return ascending ? code : -code;
    }
    default:
      return task.dueDate;
  }
}
