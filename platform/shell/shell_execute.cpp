// ShellExecuteEx: an installed program is started; other files are recorded as launches and shown as a notice.
#include <filesystem>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "shell/programs.h"
#include "user/window_manager.h"

namespace {

// The shell's error codes in hInstApp.
constexpr INT_PTR kFileNotFound = 2;

std::wstring text(LPCWSTR value) { return value ? value : L""; }

std::wstring lower(std::wstring value) { return device::foldCase(value); }

bool endsWith(const std::wstring& value, const std::wstring& ending) {
  return value.size() >= ending.size() && value.compare(value.size() - ending.size(), ending.size(), ending) == 0;
}

std::wstring baseName(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The device path of FILE: as given when it has a folder, else in DIRECTORY, else in \Windows.
std::wstring resolve(const std::wstring& file, const std::wstring& directory) {
  if (file.find(L'\\') != std::wstring::npos) return file;
  std::wstring folder = directory.empty() ? L"\\Windows" : directory;
  if (!endsWith(folder, L"\\")) folder += L"\\";
  return folder + file;
}

bool exists(const std::wstring& devicePath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(device::current().hostPath(devicePath), ec);
}


std::string quotedText(const std::wstring& value) { return "\"" + device::narrow(value) + "\""; }

}  // namespace

namespace shell {

// Pocket Outlook is part of the device's ROM: it runs though no file of it is in the device directory.
bool isRomProgram(const std::wstring& file) { return lower(baseName(file)) == L"poutlook.exe"; }

}  // namespace shell

extern "C" BOOL WINAPI ShellExecuteExW(LPSHELLEXECUTEINFOW lpExecInfo) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!lpExecInfo || lpExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW) || !lpExecInfo->lpFile) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::wstring file = text(lpExecInfo->lpFile), verb = text(lpExecInfo->lpVerb);
    std::wstring parameters = text(lpExecInfo->lpParameters), directory = text(lpExecInfo->lpDirectory);
    std::string logged = "launch verb " + quotedText(verb) + " file " + quotedText(file) + " parameters " +
                         quotedText(parameters) + " directory " + quotedText(directory);
    std::wstring path = resolve(file, directory);
    lpExecInfo->hInstApp = nullptr;
    if (!exists(path) && !shell::isRomProgram(file)) {
      device::eventLog().append(logged + " failed: not found");
      lpExecInfo->hInstApp = reinterpret_cast<HINSTANCE>(kFileNotFound);
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    device::eventLog().append(logged);
    // An installed module with a WinMain is a program of this device; anything else is only recorded.
    if (endsWith(lower(path), L".exe") && exists(path) && shell::startProgram(path, parameters)) return TRUE;
    std::wstring notice = L"Starting " + baseName(file);
    if (!parameters.empty()) notice += L" " + parameters;
    shell::showNotice(notice);
    return TRUE;
  });
}
