// The programs "dUsedPIM" chooses between: its values, Pocket Informant's Start-menu shortcuts, and the search
// for a program's file that the item and the options dialog make before relying on one.
#pragma once
#include <windows.h>

enum UsedPim { kDefaultPim = 0, kPocketInformant = 1 };

inline constexpr WCHAR kInformantCalendarShortcut[] = L"\\Windows\\Start Menu\\Programs\\Informant Utils\\PICalendar.lnk";
inline constexpr WCHAR kInformantTasksShortcut[] = L"\\Windows\\Start Menu\\Programs\\Informant Utils\\PITasks.lnk";
inline constexpr WCHAR kInformantContactsShortcut[] =
    L"\\Windows\\Start Menu\\Programs\\Informant Utils\\PIContacts.lnk";

// A search handle of FindFirstFileW, closed when its owner ends.
class FileSearch {
 public:
  explicit FileSearch(const WCHAR* path) : handle_(FindFirstFileW(path, &found_)) {}
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;
  ~FileSearch() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  bool found() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  WIN32_FIND_DATAW found_ = {};
  HANDLE handle_;
};
