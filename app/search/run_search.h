// The search over Pocket Outlook's contacts, appointments and tasks, and the opening of a found item.
#pragma once
#include <windows.h>

#include "options/search_options.h"
#include "results/results_list.h"

// Filter flags of the search page's strip.
constexpr DWORD InCalendar = 0x01;
constexpr DWORD InContacts = 0x02;
constexpr DWORD InTasks = 0x04;
constexpr DWORD MatchStart = 0x10;
constexpr DWORD MatchAnywhere = 0x20;
constexpr DWORD kDefaultFilterFlags = InCalendar | InContacts | InTasks | MatchAnywhere;

// Searches the folders FLAGS selects for the text of EDIT_BOX, adding every match to RESULTS; an empty query
// is refused with a message box owned by PAGE_WINDOW.
void RunSearch(HWND editBox, HWND pageWindow, DWORD flags, const SearchOptions& options, ResultsList& results,
               HINSTANCE instance);

// Asks Pocket Outlook to show the item of KIND with object identifier OID; nothing when it is gone.
void OpenItem(ResultKind kind, DWORD oid);

// Gives back the COM initialisation the searches hold (at process exit).
void releaseSearchCom();
