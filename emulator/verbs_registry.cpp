// Registry verbs through the device's Reg* API: set, get, delete, dump and expect values.
#include <vector>

#include "kernel/wide_text.h"
#include "registry_text.h"
#include "script.h"
#include "unique_handle.h"
#include "verbs.h"

namespace emulator {
namespace {

// Registry names are at most 255 characters on the device; longer buffers are grown on ERROR_MORE_DATA.
constexpr DWORD initialNameChars = 256;
constexpr DWORD initialDataBytes = 1024;
constexpr size_t maxNameChars = 1 << 16;

std::string statusText(LONG status) {
  switch (status) {
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_INVALID_PARAMETER: return "invalid parameter";
    default: return "error " + std::to_string(status);
  }
}

bool report(LONG status, const std::string& what, std::string* error) {
  if (status == ERROR_SUCCESS) return true;
  *error = what + ": " + statusText(status);
  return false;
}

bool openKey(const Args& args, KeyPath* path, UniqueKey* key, std::string* error) {
  if (!parseKeyPath(args.text("KEY"), path, error)) return false;
  return report(RegOpenKeyExW(path->root, path->subkey.c_str(), 0, 0, key->put()), "key " + args.text("KEY"), error);
}

// The value NAME of KEY, its type and bytes.
bool readValue(const Args& args, DWORD* type, std::vector<uint8_t>* data, std::string* error) {
  KeyPath path;
  UniqueKey key;
  if (!openKey(args, &path, &key, error)) return false;
  std::wstring name = device::widen(args.text("NAME"));
  DWORD size = 0;
  LONG status = RegQueryValueExW(key.get(), name.c_str(), nullptr, type, nullptr, &size);
  data->assign(size, 0);
  if (status == ERROR_SUCCESS && size > 0)
    status = RegQueryValueExW(key.get(), name.c_str(), nullptr, type, data->data(), &size);
  if (!report(status, "value " + bareOrQuoted(args.text("NAME")) + " of " + args.text("KEY"), error)) return false;
  data->resize(size);
  return true;
}

}  // namespace

bool verbRegSet(Script&, const Args& args, std::string* error) {
  KeyPath path;
  if (!parseKeyPath(args.text("KEY"), &path, error)) return false;
  UniqueKey key;
  DWORD disposition = 0;
  LONG status = RegCreateKeyExW(path.root, path.subkey.c_str(), 0, nullptr, 0, 0, nullptr, key.put(), &disposition);
  if (!report(status, "key " + args.text("KEY"), error)) return false;
  std::wstring name = device::widen(args.text("NAME"));
  if (args.has("dword")) {
    DWORD value = args.dword("N");
    status = RegSetValueExW(key.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  } else {
    std::wstring text = device::widen(args.text("TEXT"));
    status = RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }
  return report(status, "value " + bareOrQuoted(args.text("NAME")), error);
}

bool verbRegGet(Script& script, const Args& args, std::string* error) {
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (!readValue(args, &type, &data, error)) return false;
  script.out() << formatValue(device::widen(args.text("NAME")), type, data) << '\n';
  return true;
}

bool verbExpectReg(Script&, const Args& args, std::string* error) {
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (!readValue(args, &type, &data, error)) return false;
  std::wstring name = device::widen(args.text("NAME"));
  std::string actual = formatValue(name, type, data);
  std::string wanted = bareOrQuoted(args.text("NAME")) +
                       (args.has("dword") ? " dword " + std::to_string(args.dword("N")) : " sz " + quote(args.text("TEXT")));
  if (actual == wanted) return true;
  *error = "expected " + wanted + ", found " + actual;
  return false;
}

bool verbExpectNoReg(Script&, const Args& args, std::string* error) {
  KeyPath path;
  UniqueKey key;
  if (!parseKeyPath(args.text("KEY"), &path, error)) return false;
  LONG status = RegOpenKeyExW(path.root, path.subkey.c_str(), 0, 0, key.put());
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (!report(status, "key " + args.text("KEY"), error)) return false;
  if (!args.has("NAME")) {
    *error = "key " + args.text("KEY") + " exists";
    return false;
  }
  std::wstring name = device::widen(args.text("NAME"));
  status = RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr);
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (!report(status, "value " + bareOrQuoted(args.text("NAME")), error)) return false;
  *error = "value " + bareOrQuoted(args.text("NAME")) + " of " + args.text("KEY") + " exists";
  return false;
}

bool verbRegDelete(Script&, const Args& args, std::string* error) {
  KeyPath path;
  if (!args.has("NAME")) {
    if (!parseKeyPath(args.text("KEY"), &path, error)) return false;
    if (path.subkey.empty()) {
      *error = "a root key cannot be deleted";
      return false;
    }
    return report(RegDeleteKeyW(path.root, path.subkey.c_str()), "key " + args.text("KEY"), error);
  }
  UniqueKey key;
  if (!openKey(args, &path, &key, error)) return false;
  std::wstring name = device::widen(args.text("NAME"));
  return report(RegDeleteValueW(key.get(), name.c_str()), "value " + bareOrQuoted(args.text("NAME")), error);
}

bool verbRegDump(Script& script, const Args& args, std::string* error) {
  KeyPath path;
  UniqueKey key;
  if (!openKey(args, &path, &key, error)) return false;
  std::vector<WCHAR> name(initialNameChars);
  std::vector<uint8_t> data(initialDataBytes);
  for (DWORD index = 0;;) {
    DWORD nameChars = static_cast<DWORD>(name.size()), dataBytes = static_cast<DWORD>(data.size()), type = 0;
    LONG status = RegEnumValueW(key.get(), index, name.data(), &nameChars, nullptr, &type, data.data(), &dataBytes);
    if (status == ERROR_NO_MORE_ITEMS) return true;
    if (status == ERROR_MORE_DATA && name.size() < maxNameChars) {
      name.resize(name.size() * 2);
      if (dataBytes > data.size()) data.resize(dataBytes);
      else data.resize(data.size() * 2);
      continue;
    }
    if (!report(status, "key " + args.text("KEY"), error)) return false;
    script.out() << formatValue(std::wstring_view(name.data(), nameChars), type,
                                std::vector<uint8_t>(data.begin(), data.begin() + dataBytes))
                 << '\n';
    ++index;
  }
}

}  // namespace emulator
