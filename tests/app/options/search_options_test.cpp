// The search switches in the registry: readers that repair what they find, writers, the snapshot's order.
#include <windows.h>

#include "options/search_options.h"
#include "kernel/wide_text.h"
#include "support/device_fixture.h"

namespace {

using testing_support::DeviceTest;

class SearchOptionsTest : public DeviceTest {
 protected:
  void store(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSearchOptionsKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
  // The stored value: its type and number, or type 0 when it is missing.
  std::pair<DWORD, DWORD> stored(const wchar_t* name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSearchOptionsKey, 0, 0, &key) != ERROR_SUCCESS) return {0, 0};
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) type = 0;
    RegCloseKey(key);
    return {type, value};
  }
};

TEST_F(SearchOptionsTest, AFirstReadCreatesTheKeyWithEverySwitchOn) {
  SearchOptions options = readSearchOptions();
  EXPECT_TRUE(options.firstName && options.lastName && options.homePhone && options.mobilePhone && options.company &&
              options.email);
  for (const wchar_t* name : {L"SearchContactFirstName", L"SearchContactLastName", L"SearchContactHomePhoneNum",
                              L"SearchContactMobileNum", L"SearchContactComapnyName", L"SearchContactEmailAddr"})
    EXPECT_EQ(stored(name), std::make_pair(DWORD{REG_DWORD}, DWORD{1})) << device::narrow(name);
}

TEST_F(SearchOptionsTest, StoredValuesReadAsOnOffOrRepairToOn) {
  const DWORD zero = 0, one = 1, two = 2, big = 0xFFFFFFFF;
  const BYTE fiveBytes[5] = {0, 0, 0, 0, 0};
  const struct {
    const char* what;
    DWORD type;
    const void* data;
    DWORD size;
    bool read;
    DWORD after;
  } rows[] = {
      {"0 is off", REG_DWORD, &zero, 4, false, 0},
      {"1 is on", REG_DWORD, &one, 4, true, 1},
      {"2 repairs to 1", REG_DWORD, &two, 4, true, 1},
      {"0xFFFFFFFF repairs to 1", REG_DWORD, &big, 4, true, 1},
      {"five bytes repair to 1", REG_BINARY, fiveBytes, 5, true, 1},
  };
  for (const auto& row : rows) {
    store(L"SearchContactEmailAddr", row.type, row.data, row.size);
    EXPECT_EQ(readSearchEmail(), row.read) << row.what;
    EXPECT_EQ(stored(L"SearchContactEmailAddr").second, row.after) << row.what;
  }
}

TEST_F(SearchOptionsTest, WritersStoreZeroOrOneAndTheSnapshotFollowsItsOrder) {
  writeSearchFirstName(false);
  writeSearchLastName(true);
  writeSearchHomePhone(false);
  writeSearchMobile(true);
  writeSearchCompany(false);
  writeSearchEmail(true);
  EXPECT_EQ(stored(L"SearchContactFirstName"), std::make_pair(DWORD{REG_DWORD}, DWORD{0}));
  EXPECT_EQ(stored(L"SearchContactMobileNum"), std::make_pair(DWORD{REG_DWORD}, DWORD{1}));
  SearchOptions options = readSearchOptions();
  const bool snapshot[] = {options.firstName, options.lastName, options.homePhone,
                           options.mobilePhone, options.company, options.email};
  const bool expected[] = {false, true, false, true, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(snapshot[i], expected[i]) << "position " << i;
}

}  // namespace
