// Key paths and values as the emulator's reg verbs write and print them ("HKLM\Software\X", NAME dword 7).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace registry {

// "HKLM\Software\X" or "HKEY_LOCAL_MACHINE\Software\X" into the predefined key and "Software\X".
bool splitKeyPath(std::wstring_view path, HKEY* root, std::wstring* subKey);

// One line per value: NAME dword N, NAME sz "TEXT", NAME expand_sz "TEXT", NAME multi_sz "A" "B",
// NAME binary 0a ff, or NAME hex(T) 0a ff for other types; the default value's NAME is @.
std::string describeValue(std::wstring_view name, DWORD type, const std::vector<uint8_t>& data);

}  // namespace registry
