// Reading key paths and writing values in the scenario language's registry notation.
#include "registry_text.h"

#include <cstdio>
#include <cstring>

#include "kernel/wide_text.h"
#include "script_syntax.h"

namespace emulator {
namespace {

struct RootName {
  std::wstring_view shortName, longName;
  HKEY root;
};

const RootName roots[] = {
    {L"HKLM", L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKCU", L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKCR", L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKU", L"HKEY_USERS", HKEY_USERS},
};

// The wide characters of a string value, without its terminator(s).
std::wstring wideText(const std::vector<uint8_t>& data) {
  std::wstring text(data.size() / sizeof(WCHAR), L'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(WCHAR));
  return text;
}

}  // namespace

bool parseKeyPath(std::string_view text, KeyPath* path, std::string* error) {
  std::wstring wide = device::widen(text);
  size_t slash = wide.find(L'\\');
  std::wstring_view rootName = std::wstring_view(wide).substr(0, slash);
  path->root = nullptr;
  for (const RootName& root : roots)
    if (device::equalsIgnoreCase(rootName, root.shortName) || device::equalsIgnoreCase(rootName, root.longName))
      path->root = root.root;
  if (!path->root) {
    *error = "unknown registry root in '" + device::excerpt(text) + "' (expected HKLM, HKCU, HKCR, HKU or HKEY_...)";
    return false;
  }
  if (wide.find(L"\\\\") != std::wstring::npos) {
    *error = "empty key name in '" + device::excerpt(text) + "'";
    return false;
  }
  path->subkey = slash == std::wstring::npos ? L"" : wide.substr(slash + 1);
  if (!path->subkey.empty() && path->subkey.back() == L'\\') path->subkey.pop_back();  // a trailing \ is fine
  return true;
}

std::string formatValue(std::wstring_view name, DWORD type, const std::vector<uint8_t>& data) {
  std::string line = bareOrQuoted(device::narrow(name));
  switch (type) {
    case REG_DWORD:
      if (data.size() == sizeof(DWORD)) {
        DWORD value = 0;
        std::memcpy(&value, data.data(), sizeof value);
        return line + " dword " + std::to_string(value);
      }
      break;
    case REG_SZ:
    case REG_EXPAND_SZ: {
      std::wstring text = wideText(data);
      text = text.substr(0, text.find(L'\0'));
      return line + (type == REG_SZ ? " sz " : " expand_sz ") + quote(device::narrow(text));
    }
    case REG_MULTI_SZ: {
      line += " multi_sz";
      std::wstring text = wideText(data);
      size_t start = 0;
      while (start < text.size() && text[start] != L'\0') {
        size_t end = text.find(L'\0', start);
        if (end == std::wstring::npos) end = text.size();
        line += " " + quote(device::narrow(std::wstring_view(text).substr(start, end - start)));
        start = end + 1;
      }
      return line;
    }
    default:
      break;
  }
  // Binary data, and any value whose size does not fit its type, as hex bytes.
  line += type == REG_BINARY ? " binary" : " type " + std::to_string(type);
  for (uint8_t byte : data) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", byte);
    line += hex;
  }
  return line;
}

}  // namespace emulator
