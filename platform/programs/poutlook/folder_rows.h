// The lines a folder shows: day headings and appointments of the coming days, tasks, contacts by name.
#pragma once
#include <string>
#include <vector>

#include <windows.h>
#include <pimstore.h>
#include <unique_handle.h>

enum class Folder { Calendar, Tasks, Contacts };

// One line of the list; ITEM (released with the row) is what a tap displays.
struct FolderRow {
  std::wstring text;
  std::wstring detail;  // right-aligned: a time, a due date, a phone
  bool heading = false;
  bool done = false;    // a completed task
  UniqueComPtr<IDispatch> item;
};

// How many days the calendar lists, today included.
inline constexpr int kCalendarDays = 7;

// The folder's lines as Pocket Outlook holds them now; a message line when there is nothing to show.
std::vector<FolderRow> readFolderRows(Folder folder);
// The window title of the folder: "Calendar", "Tasks", "Contacts".
const wchar_t* folderTitle(Folder folder);
// Shows the row's item card (its Display); false for headings.
bool displayRow(const FolderRow& row);
