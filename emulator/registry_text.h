// Registry keys and values as the scenario language writes them: HKLM\Software\X, NAME dword N, NAME sz "TEXT".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windows.h"

namespace emulator {

struct KeyPath {
  HKEY root = nullptr;
  std::wstring subkey;  // empty for the root itself
};

// "HKLM\Software\Microsoft" (also HKCU, HKCR, HKU and the HKEY_ long forms; case-insensitive);
// false with the reason for an unknown root or an empty component.
bool parseKeyPath(std::string_view text, KeyPath* path, std::string* error);

// One value as a line: NAME dword N, NAME sz "TEXT", NAME expand_sz "TEXT", NAME multi_sz "A" "B", NAME binary 0a ff.
std::string formatValue(std::wstring_view name, DWORD type, const std::vector<uint8_t>& data);

}  // namespace emulator
