// The search switches in the registry: one reader and one writer per value over one open-or-create routine.
#include "options/search_options.h"

#include <unique_handle.h>

const WCHAR kSearchOptionsKey[] = L"Software\\ZENTHRA\\Norvane";

namespace {

const WCHAR kFirstName[] = L"SearchContactFirstName";
const WCHAR kLastName[] = L"SearchContactLastName";
const WCHAR kHomePhone[] = L"SearchContactHomePhoneNum";
const WCHAR kMobile[] = L"SearchContactMobileNum";
const WCHAR kCompany[] = L"SearchContactComapnyName";
const WCHAR kEmail[] = L"SearchContactEmailAddr";

// The options key, opened or created; empty when neither works.
UniqueKey openOptionsKey() {
  HKEY key = NULL;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSearchOptionsKey, 0, NULL, 0, 0, NULL, &key, &disposition) !=
      ERROR_SUCCESS)
    return UniqueKey();
  return UniqueKey(key);
}

void writeValue(HKEY key, const WCHAR* name, DWORD value) {
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

bool readSwitch(const WCHAR* name) {
  UniqueKey key = openOptionsKey();
  if (!key.get()) return true;
  BYTE data[4] = {0, 0, 0, 0};
  DWORD size = sizeof data;
  DWORD type = 0;
  if (RegQueryValueExW(key.get(), name, NULL, &type, data, &size) == ERROR_SUCCESS) {
    DWORD number = static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) |
                   (static_cast<DWORD>(data[2]) << 16) | (static_cast<DWORD>(data[3]) << 24);
    if (number == 0 || number == 1) return number == 1;
  }
  // Missing, longer than four bytes or out of range: the value repairs itself to on.
  writeValue(key.get(), name, 1);
  return true;
}

void writeSwitch(const WCHAR* name, bool on) {
  UniqueKey key = openOptionsKey();
  if (key.get()) writeValue(key.get(), name, on ? 1 : 0);
}

}  // namespace

bool readSearchFirstName() { return readSwitch(kFirstName); }
bool readSearchLastName() { return readSwitch(kLastName); }
bool readSearchHomePhone() { return readSwitch(kHomePhone); }
bool readSearchMobile() { return readSwitch(kMobile); }
bool readSearchCompany() { return readSwitch(kCompany); }
bool readSearchEmail() { return readSwitch(kEmail); }

void writeSearchFirstName(bool on) { writeSwitch(kFirstName, on); }
void writeSearchLastName(bool on) { writeSwitch(kLastName, on); }
void writeSearchHomePhone(bool on) { writeSwitch(kHomePhone, on); }
void writeSearchMobile(bool on) { writeSwitch(kMobile, on); }
void writeSearchCompany(bool on) { writeSwitch(kCompany, on); }
void writeSearchEmail(bool on) { writeSwitch(kEmail, on); }

SearchOptions readSearchOptions() {
  SearchOptions options;
  options.firstName = readSearchFirstName();
  options.lastName = readSearchLastName();
  options.homePhone = readSearchHomePhone();
  options.mobilePhone = readSearchMobile();
  options.company = readSearchCompany();
  options.email = readSearchEmail();
  return options;
}
