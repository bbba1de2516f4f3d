// Installs the built plug-in into the open device and registers it with the Today screen.
#include "install.h"

#include <cstdlib>
#include <system_error>

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "shell/taskbar.h"
#include "today/today_screen.h"
#include "todaycmn.h"
#include "unique_handle.h"
#include "windows.h"

namespace emulator {
namespace {

constexpr wchar_t kPluginFile[] = L"Norvane.dll";
constexpr wchar_t kApplicationFile[] = L"Norvane.exe";  // the search application the item starts
constexpr wchar_t kPocketOutlookFile[] = L"poutlook.exe";
constexpr wchar_t kItemName[] = L"Norvane";

std::wstring itemKeyPath() { return std::wstring(today::kItemsKey) + L"\\" + kItemName; }

bool isRegistered() {
  UniqueKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, itemKeyPath().c_str(), 0, 0, key.put()) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  return RegQueryValueExW(key.get(), L"DLL", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
}

bool registerItem(std::string* error) {
  UniqueKey key;
  LONG result =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, itemKeyPath().c_str(), 0, nullptr, 0, 0, nullptr, key.put(), nullptr);
  if (result != ERROR_SUCCESS) {
    *error = "cannot register the Today item (error " + std::to_string(result) + ")";
    return false;
  }
  auto dword = [&](const wchar_t* name, DWORD value) {
    RegSetValueExW(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  };
  std::wstring dll = std::wstring(L"\\Windows\\") + kPluginFile;
  RegSetValueExW(key.get(), L"DLL", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                 static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t)));
  dword(L"Enabled", 1);
  dword(L"Order", 0);
  dword(L"Type", tlitCustom);
  dword(L"Options", 1);
  return true;
}

// The device's copy of the built FILE in \Windows follows the build: copied when missing or when the build's
// file differs.
bool copyModule(const std::wstring& file, std::string* error) {
  std::string name = device::narrow(file);
  std::filesystem::path built = builtModulesFolder() / name;
  std::filesystem::path installed = device::current().hostPath(L"\\Windows\\" + file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(built, ec)) {
    if (std::filesystem::is_regular_file(installed, ec)) return true;  // a device used without a build
    *error = name + " is not built (looked in " + builtModulesFolder().string() + ")";
    return false;
  }
  bool same = std::filesystem::is_regular_file(installed, ec) &&
              std::filesystem::file_size(installed, ec) == std::filesystem::file_size(built, ec) &&
              std::filesystem::last_write_time(installed, ec) >= std::filesystem::last_write_time(built, ec);
  if (same) return true;
  std::filesystem::copy_file(built, installed, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    *error = "cannot copy " + name + " into the device: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path builtModulesFolder() {
  if (const char* folder = std::getenv("NORVANE_MODULES"); folder && *folder) return folder;
  return NORVANE_BUILD_MODULES;
}

bool installPrograms(std::string* error) {
  bool registered = isRegistered();
  if (!copyModule(kPluginFile, error) || !copyModule(kApplicationFile, error)) return false;
  return registered || registerItem(error);
}

bool startDeviceShell(std::string* error) {
  // The device's own programs (Pocket Outlook) come with the build, as a ROM comes with the device.
  std::string missing;
  if (!copyModule(kPocketOutlookFile, &missing) && missing.find("not built") == std::string::npos) {
    *error = missing;
    return false;
  }
  shell::startShell();
  return true;
}

}  // namespace emulator
