// The Start menu: Pocket Outlook's folders and every program in \Windows by name, between Today and Settings.
#include "shell/start_menu.h"

#include <algorithm>

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "shell/programs.h"
#include "today/today_screen.h"
#include "today/today_settings.h"
#include "unique_handle.h"
#include "user/window_manager.h"

namespace shell {
namespace {

constexpr wchar_t kToday[] = L"Today";
constexpr wchar_t kSettings[] = L"Settings";
constexpr wchar_t kProgramsPattern[] = L"\\Windows\\*.exe";

// Pocket Outlook's folders are programs of the device's ROM, listed by the folder they open.
const StartEntry kRomPrograms[] = {
    {L"Calendar", L"poutlook.exe", L"calendar", StartIcon::Calendar},
    {L"Contacts", L"poutlook.exe", L"contacts", StartIcon::Contacts},
    {L"Tasks", L"poutlook.exe", L"tasks", StartIcon::Tasks},
};

bool lessIgnoringCase(const StartEntry& a, const StartEntry& b) {
  return device::foldCase(a.text) < device::foldCase(b.text);
}

std::vector<StartEntry> installedPrograms() {
  std::vector<StartEntry> found;
  WIN32_FIND_DATAW data{};
  UniqueFindFile search(FindFirstFileW(kProgramsPattern, &data));
  if (!search) return found;
  do {
    std::wstring file = data.cFileName;
    if (isRomProgram(file)) continue;
    std::wstring name = file.substr(0, file.size() - 4);  // without ".exe"
    found.push_back(StartEntry{name, L"\\Windows\\" + file, L"", StartIcon::Program});
  } while (FindNextFileW(search.get(), &data));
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
  std::vector<StartEntry> entries{{kToday, L"", L"", StartIcon::Today}};
  entries.insert(entries.end(), programs.begin(), programs.end());
  entries.push_back(StartEntry{kSettings, L"", L"", StartIcon::Settings});
  return entries;
}

void openStartMenu() {
  std::vector<StartEntry> entries = startMenuEntries();
  int chosen = chooseStartEntry(entries);
  if (chosen >= 0) run(entries[static_cast<size_t>(chosen)]);
}

}  // namespace shell
