// Formatting of key paths and values for the emulator's reg verbs.
#include "registry/value_text.h"

#include <cstdio>
#include <cstring>

#include "registry/key_tree.h"
#include "registry/registry_file.h"
#include "winreg.h"

namespace registry {

bool splitKeyPath(std::wstring_view path, HKEY* root, std::wstring* subKey) {
  size_t slash = path.find(L'\\');
  Root which;
  if (!rootFromName(path.substr(0, slash), &which)) return false;
  switch (which) {
    case Root::LocalMachine: *root = HKEY_LOCAL_MACHINE; break;
    case Root::CurrentUser: *root = HKEY_CURRENT_USER; break;
    case Root::ClassesRoot: *root = HKEY_CLASSES_ROOT; break;
    case Root::Users: *root = HKEY_USERS; break;
  }
  *subKey = slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(slash + 1));
  return true;
}

std::string describeValue(std::wstring_view name, DWORD type, const std::vector<uint8_t>& data) {
  std::string line = name.empty() ? std::string("@") : quoteText(name).substr(1, quoteText(name).size() - 2);
  std::wstring text;
  std::vector<std::wstring> strings;
  if (type == REG_DWORD && data.size() == sizeof(uint32_t)) {
    uint32_t number;
    std::memcpy(&number, data.data(), sizeof number);
    return line + " dword " + std::to_string(number);
  }
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && dataAsString(data, &text))
    return line + (type == REG_SZ ? " sz " : " expand_sz ") + quoteText(text);
  if (type == REG_MULTI_SZ && dataAsStrings(data, &strings)) {
    line += " multi_sz";
    for (auto& item : strings) line += " " + quoteText(item);
    return line;
  }
  char label[24];
  if (type == REG_BINARY) std::snprintf(label, sizeof label, " binary");
  else std::snprintf(label, sizeof label, " hex(%x)", static_cast<unsigned>(type));
  line += label;
  for (uint8_t byte : data) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", byte);
    line += hex;
  }
  return line;
}

}  // namespace registry
