// The programs "dUsedPIM" chooses between: its values, Pocket Informant's Start-menu shortcuts, and the search
// for a program's file that the item and the options dialog make before relying on one.
#pragma once
#include <windows.h>
#include <unique_handle.h>

enum UsedPim { kDefaultPim = 0, kPocketInformant = 1 };

inline constexpr WCHAR kInformantCalendarShortcut[] = L"\\Windows\\Start Menu\\Programs\\Informant Utils\\PICalendar.lnk";
inline constexpr WCHAR kInformantTasksShortcut[] = L"\\Windows\\Start Menu\\Programs\\Informant Utils\\PITasks.lnk";
inline constexpr WCHAR kInformantContactsShortcut[] =
    L"\\Windows\\Start Menu\\Programs\\Informant Utils\\PIContacts.lnk";

// Whether FindFirstFileW finds PATH; the search is closed again at once.
inline bool fileFound(const WCHAR* path) {
  WIN32_FIND_DATAW found = {};
  return static_cast<bool>(UniqueFindFile(FindFirstFileW(path, &found)));
}
