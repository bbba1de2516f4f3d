// The Start menu: Pocket Outlook's folders and every program in \Windows by name, between Today and Settings.
#include "shell/start_menu.h"

#include <algorithm>

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "shell/programs.h"
#include "shell/taskbar.h"
#include "today/today_screen.h"
#include "today/today_settings.h"
#include "user/window_manager.h"

namespace shell {
namespace {

constexpr wchar_t kToday[] = L"Today";
constexpr wchar_t kSettings[] = L"Settings";
constexpr wchar_t kProgramsPattern[] = L"\\Windows\\*.exe";
constexpr UINT kFirstCommand = 1;

// Pocket Outlook's folders are programs of the device's ROM, listed by the folder they open.
const StartEntry kRomPrograms[] = {
    {L"Calendar", L"poutlook.exe", L"calendar"},
    {L"Contacts", L"poutlook.exe", L"contacts"},
    {L"Tasks", L"poutlook.exe", L"tasks"},
};

bool lessIgnoringCase(const StartEntry& a, const StartEntry& b) {
  return device::foldCase(a.text) < device::foldCase(b.text);
}

std::vector<StartEntry> installedPrograms() {
  std::vector<StartEntry> found;
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW(kProgramsPattern, &data);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    std::wstring file = data.cFileName;
    if (isRomProgram(file)) continue;
    std::wstring name = file.substr(0, file.size() - 4);  // without ".exe"
    found.push_back(StartEntry{name, L"\\Windows\\" + file, L""});
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return found;
}

void showToday() {
  if (!today::isRunning()) {
    std::string error;
    if (!today::start(&error)) return;
  }
  SetForegroundWindow(today::screenWindow());
}

void run(const StartEntry& entry) {
  if (entry.file.empty()) {
    if (entry.text == kToday) showToday();
    else today::openSettings();
    return;
  }
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpVerb = L"open";
  info.lpFile = entry.file.c_str();
  info.lpParameters = entry.parameters.empty() ? nullptr : entry.parameters.c_str();
  info.lpDirectory = L"\\Windows";
  info.nShow = SW_SHOW;
  ShellExecuteExW(&info);
}

}  // namespace

std::vector<StartEntry> startMenuEntries() {
  std::vector<StartEntry> programs(std::begin(kRomPrograms), std::end(kRomPrograms));
  std::vector<StartEntry> installed = installedPrograms();
  programs.insert(programs.end(), installed.begin(), installed.end());
  std::stable_sort(programs.begin(), programs.end(), lessIgnoringCase);
  std::vector<StartEntry> entries{{kToday, L"", L""}};
  entries.insert(entries.end(), programs.begin(), programs.end());
  entries.push_back(StartEntry{kSettings, L"", L""});
  return entries;
}

void openStartMenu() {
  std::vector<StartEntry> entries = startMenuEntries();
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Separators set Today and Settings apart from the programs, as on the device.
    if (i + 1 == entries.size()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kFirstCommand + i, entries[i].text.c_str());
    if (i == 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 0,
                                                   kTaskbarHeight, taskbarWindow(), nullptr));
  DestroyMenu(menu);
  if (chosen >= kFirstCommand && chosen < kFirstCommand + entries.size()) run(entries[chosen - kFirstCommand]);
}

}  // namespace shell
