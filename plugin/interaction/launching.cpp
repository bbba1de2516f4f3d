// The launch table: the shell is asked to open Pocket Outlook, a Pocket Informant shortcut or the search program.
#include "interaction/launching.h"

#include <shellapi.h>

#include "host/module_objects.h"
#include "settings/pim_programs.h"

namespace {

const WCHAR kOpenVerb[] = L"open";
const WCHAR kWindowsFolder[] = L"\\windows";
const WCHAR kPocketOutlook[] = L"poutlook.exe";
const WCHAR kSearchProgram[] = L"norvane.exe";
const WCHAR kSearchParameter[] = L"search";

struct PimProgram {
  const WCHAR* pocketOutlookParameter;
  const WCHAR* informantShortcut;
};

const PimProgram kCalendarProgram = {L"calendar", kInformantCalendarShortcut};
const PimProgram kTasksProgram = {L"tasks", kInformantTasksShortcut};
const PimProgram kContactsProgram = {L"contacts", kInformantContactsShortcut};

void shellOpen(HWND window, const WCHAR* verb, const WCHAR* file, const WCHAR* parameters, const WCHAR* directory) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof info;  // 60 on the device
  info.fMask = 0;
  info.hwnd = window;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  info.nShow = 0;
  ShellExecuteEx(&info);
}

void launchPim(HWND window, const PimProgram& program) {
  if (todaySettings.usedPim == kPocketInformant)
    shellOpen(window, NULL, program.informantShortcut, NULL, NULL);
  else
    shellOpen(window, kOpenVerb, kPocketOutlook, program.pocketOutlookParameter, kWindowsFolder);
}

}  // namespace

void launchCalendar(HWND window) { launchPim(window, kCalendarProgram); }
void launchTasks(HWND window) { launchPim(window, kTasksProgram); }
void launchContacts(HWND window) { launchPim(window, kContactsProgram); }

void launchSearch(HWND window) { shellOpen(window, kOpenVerb, kSearchProgram, kSearchParameter, kWindowsFolder); }

void launchProgramOfTab(HWND window, LONG tab) {
  if (tab == kTasksTab)
    launchTasks(window);
  else if (tab == kSpecialEventsTab)
    launchContacts(window);
  else
    launchCalendar(window);
}
