// The Reg* functions: opening and creating keys, values of every size, deletion, enumeration and errors.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/device_fixture.h"
#include "support/last_error.h"
#include "windows.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using testing_support::DeviceTest;

constexpr wchar_t kItemKey[] = L"Software\\Microsoft\\today\\items\\Norvane";

class RegistryApiTest : public DeviceTest {
 protected:
  HKEY create(const wchar_t* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, 0, nullptr, &key, disposition), ERROR_SUCCESS);
    return key;
  }
  static void setDword(HKEY key, const wchar_t* name, DWORD value) {
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
  }
  static void setString(HKEY key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
  }
  static std::vector<std::wstring> valueNames(HKEY key) {
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
      WCHAR name[64];
      DWORD length = 64;
      LONG status = RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) {
        EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
        return names;
      }
      names.emplace_back(name, length);
    }
  }
};

TEST_F(RegistryApiTest, OpenNeverCreatesAKey) {
  HKEY key = reinterpret_cast<HKEY>(1);
  setLastErrorSentinel();
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kItemKey, 0, 0, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, 0, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists(deviceDir / "registry.txt"));
}

TEST_F(RegistryApiTest, CreateMakesIntermediateKeysAndReportsDisposition) {
  DWORD disposition = 0;
  HKEY key = create(kItemKey, &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\today", 0, KEY_READ, &parent), ERROR_SUCCESS);
  // Existing key, other spelling: opened, and the first spelling stays.
  key = create(L"SOFTWARE\\microsoft\\TODAY\\Items\\norvane", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  WCHAR name[16];
  DWORD length = 16;
  ASSERT_EQ(RegEnumKeyExW(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(name, length), L"items");
  length = 16;
  EXPECT_EQ(RegEnumKeyExW(parent, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  // Relative to an opened key, and a new handle to the key itself for an empty path.
  HKEY child = nullptr, same = nullptr;
  ASSERT_EQ(RegCreateKeyExW(key, L"Sub", 0, nullptr, 0, 0, nullptr, &child, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  ASSERT_EQ(RegOpenKeyExW(key, L"", 0, 0, &same), ERROR_SUCCESS);
  EXPECT_NE(same, key);
  // A trailing backslash names the same key.
  HKEY trailing = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\", 0, 0, &trailing), ERROR_SUCCESS);
  for (HKEY open : {key, parent, child, same, trailing}) EXPECT_EQ(RegCloseKey(open), ERROR_SUCCESS);
}

// The sizes a caller sees: probing with no buffer, exact and short buffers, strings counted in bytes of WCHAR.
TEST_F(RegistryApiTest, QueryReportsSizesAndShortBuffers) {
  HKEY key = create(kItemKey);
  setDword(key, L"dNumOfDays", 7);
  setString(key, L"Label", L"abc");
  ASSERT_EQ(RegSetValueExW(key, L"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  const DWORD labelSize = 4 * sizeof(WCHAR);

  struct Row {
    const wchar_t* name;
    bool withBuffer;
    DWORD capacity;
    LONG status;
    DWORD size;
    DWORD type;
  };
  const Row rows[] = {
      {L"dNumOfDays", false, 0, ERROR_SUCCESS, 4, REG_DWORD},
      {L"dNumOfDays", true, 4, ERROR_SUCCESS, 4, REG_DWORD},
      {L"dNumOfDays", true, 64, ERROR_SUCCESS, 4, REG_DWORD},
      {L"dNumOfDays", true, 3, ERROR_MORE_DATA, 4, REG_DWORD},
      {L"Label", false, 0, ERROR_SUCCESS, labelSize, REG_SZ},
      {L"Label", true, labelSize, ERROR_SUCCESS, labelSize, REG_SZ},
      {L"Label", true, labelSize - 1, ERROR_MORE_DATA, labelSize, REG_SZ},
      {L"Label", true, 4, ERROR_MORE_DATA, labelSize, REG_SZ},
      {L"Empty", true, 0, ERROR_SUCCESS, 0, REG_BINARY},
      {L"Missing", true, 64, ERROR_FILE_NOT_FOUND, 64, 0xFFFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    BYTE buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    DWORD type = 0xFFFF, size = row.capacity;
    setLastErrorSentinel();
    EXPECT_EQ(RegQueryValueExW(key, row.name, nullptr, &type, row.withBuffer ? buffer : nullptr, &size), row.status);
    EXPECT_EQ(size, row.size);
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(GetLastError(), row.status == ERROR_SUCCESS ? kLeftUnchanged : static_cast<DWORD>(row.status));
    if (row.status == ERROR_MORE_DATA) {
      EXPECT_EQ(buffer[0], 0xEE) << "a short buffer is left alone";
    }
    if (row.status == ERROR_SUCCESS && row.withBuffer && row.type == REG_SZ) {
      EXPECT_EQ(std::wstring(reinterpret_cast<const WCHAR*>(buffer)), L"abc");
    }
    if (row.status == ERROR_SUCCESS && row.withBuffer && row.type == REG_DWORD) {
      EXPECT_EQ(*reinterpret_cast<const DWORD*>(buffer), 7u);
    }
  }
  // Neither type nor size wanted: only whether the value exists.
  EXPECT_EQ(RegQueryValueExW(key, L"Label", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryApiTest, DefaultValueIsTheEmptyOrMissingName) {
  HKEY key = create(kItemKey);
  setString(key, nullptr, L"first");
  setString(key, L"", L"second");
  WCHAR text[16];
  DWORD size = sizeof text;
  ASSERT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(text), L"second");
  EXPECT_EQ(valueNames(key), std::vector<std::wstring>{L""});
  EXPECT_EQ(RegDeleteValueW(key, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, L"", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryApiTest, NamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
  HKEY key = create(kItemKey);
  setDword(key, L"dNumOfDays", 7);
  setDword(key, L"DNUMOFDAYS", 9);
  setDword(key, L"Überblick", 1);
  DWORD value = 0, size = sizeof value;
  ASSERT_EQ(RegQueryValueExW(key, L"dnumofdays", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 9u);
  size = sizeof value;
  EXPECT_EQ(RegQueryValueExW(key, L"üBERBLICK", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(valueNames(key), (std::vector<std::wstring>{L"dNumOfDays", L"Überblick"}));
  RegCloseKey(key);
}

TEST_F(RegistryApiTest, DeleteValue) {
  HKEY key = create(kItemKey);
  setDword(key, L"A", 1);
  setDword(key, L"B", 2);
  EXPECT_EQ(RegDeleteValueW(key, L"a"), ERROR_SUCCESS);
  EXPECT_EQ(valueNames(key), std::vector<std::wstring>{L"B"});
  EXPECT_EQ(RegDeleteValueW(key, L"A"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// The device deletes a key together with its subkeys; handles still open on them can only be closed.
TEST_F(RegistryApiTest, DeleteKeyTakesItsSubkeysAndOrphansOpenHandles) {
  HKEY deep = create(L"Software\\ZENTHRA\\Norvane\\Deep");
  setDword(deep, L"X", 1);
  HKEY sibling = create(L"Software\\Other");

  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"software\\zenthra"), ERROR_SUCCESS);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\ZENTHRA\\Norvane", 0, 0, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(deep, L"X", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueExW(deep, L"X", 0, REG_BINARY, nullptr, 0), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
  // Recreating the name makes a new, empty key.
  HKEY again = create(L"Software\\ZENTHRA\\Norvane\\Deep");
  EXPECT_TRUE(valueNames(again).empty());
  RegCloseKey(again);

  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(sibling, L"Missing\\Deeper"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Other", 0, 0, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  RegCloseKey(sibling);
}

TEST_F(RegistryApiTest, EnumValuesWithTheirBuffers) {
  HKEY key = create(kItemKey);
  setDword(key, L"dHeightLimit", 2);
  setString(key, L"Name", L"Norvane");

  WCHAR name[32];
  BYTE data[64];
  DWORD length = 32, type = 0, size = sizeof data;
  ASSERT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(name, length), L"Name");
  EXPECT_EQ(name[length], L'\0');
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 8 * sizeof(WCHAR));
  EXPECT_EQ(std::wstring(reinterpret_cast<const WCHAR*>(data)), L"Norvane");

  // A name buffer without room for the terminator.
  length = 4;
  EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(length, 4u);
  // A short data buffer: the size needed comes back.
  length = 32;
  size = 2;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  // No data buffer: the size alone.
  length = 32;
  size = 0;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  length = 32;
  EXPECT_EQ(RegEnumValueW(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(RegistryApiTest, EnumKeysWithShortBuffer) {
  HKEY items = create(L"Software\\Microsoft\\today\\items");
  for (const wchar_t* name : {L"Norvane", L"Calendar"}) {
    HKEY child = nullptr;
    ASSERT_EQ(RegCreateKeyExW(items, name, 0, nullptr, 0, 0, nullptr, &child, nullptr), ERROR_SUCCESS);
    RegCloseKey(child);
  }
  WCHAR name[16], className[4] = L"x";
  DWORD length = 16, classLength = 4;
  FILETIME written{1, 1};
  ASSERT_EQ(RegEnumKeyExW(items, 1, name, &length, nullptr, className, &classLength, &written), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(name, length), L"Calendar");
  EXPECT_EQ(classLength, 0u);
  EXPECT_EQ(className[0], L'\0');
  length = 8;  // "Calendar" needs 9 with its terminator
  EXPECT_EQ(RegEnumKeyExW(items, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  RegCloseKey(items);
}

TEST_F(RegistryApiTest, RefusesBadHandlesAndParameters) {
  HKEY key = create(kItemKey);
  HKEY closed = create(L"Software\\Closed");
  RegCloseKey(closed);
  HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));
  HKEY out = nullptr;
  DWORD number = 1, size = 4;
  WCHAR name[8];
  DWORD length = 8;
  const BYTE* data = reinterpret_cast<const BYTE*>(&number);
  std::wstring longName(256, L'n');
  // The item's key is 5 levels deep; 508 more make 513.
  std::wstring tooDeep = L"d";
  for (int level = 1; level < 508; ++level) tooDeep += L"\\d";
  auto fileText = [&] {
    std::ifstream in(deviceDir / "registry.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = fileText();

  struct Row {
    const char* what;
    std::function<LONG()> call;
    LONG status;
  };
  const std::vector<Row> rows = {
      {"open on a null handle", [&] { return RegOpenKeyExW(nullptr, L"A", 0, 0, &out); }, ERROR_INVALID_HANDLE},
      {"open on a closed handle", [&] { return RegOpenKeyExW(closed, L"", 0, 0, &out); }, ERROR_INVALID_HANDLE},
      {"create on a bogus handle",
       [&] { return RegCreateKeyExW(bogus, L"A", 0, nullptr, 0, 0, nullptr, &out, nullptr); }, ERROR_INVALID_HANDLE},
      {"query on a closed handle", [&] { return RegQueryValueExW(closed, L"A", nullptr, nullptr, nullptr, &size); },
       ERROR_INVALID_HANDLE},
      {"set on a bogus handle", [&] { return RegSetValueExW(bogus, L"A", 0, REG_DWORD, data, 4); },
       ERROR_INVALID_HANDLE},
      {"delete value on a bogus handle", [&] { return RegDeleteValueW(bogus, L"A"); }, ERROR_INVALID_HANDLE},
      {"delete key on a bogus handle", [&] { return RegDeleteKeyW(bogus, L"A"); }, ERROR_INVALID_HANDLE},
      {"enum values on a bogus handle",
       [&] { return RegEnumValueW(bogus, 0, name, &length, nullptr, nullptr, nullptr, nullptr); },
       ERROR_INVALID_HANDLE},
      {"enum keys on a bogus handle",
       [&] { return RegEnumKeyExW(bogus, 0, name, &length, nullptr, nullptr, nullptr, nullptr); },
       ERROR_INVALID_HANDLE},
      {"close twice", [&] { return RegCloseKey(closed); }, ERROR_INVALID_HANDLE},
      {"open without a result", [&] { return RegOpenKeyExW(key, L"", 0, 0, nullptr); }, ERROR_INVALID_PARAMETER},
      {"open with options", [&] { return RegOpenKeyExW(key, L"", 1, 0, &out); }, ERROR_INVALID_PARAMETER},
      {"open a leading backslash", [&] { return RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\Software", 0, 0, &out); },
       ERROR_INVALID_PARAMETER},
      {"create a doubled backslash",
       [&] { return RegCreateKeyExW(key, L"A\\\\B", 0, nullptr, 0, 0, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"create a control character",
       [&] { return RegCreateKeyExW(key, L"A\nB", 0, nullptr, 0, 0, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"create a 256-character name",
       [&] { return RegCreateKeyExW(key, longName.c_str(), 0, nullptr, 0, 0, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"create a key 513 levels deep",
       [&] { return RegCreateKeyExW(key, tooDeep.c_str(), 0, nullptr, 0, 0, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"create without a path", [&] { return RegCreateKeyExW(key, nullptr, 0, nullptr, 0, 0, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"create with reserved set", [&] { return RegCreateKeyExW(key, L"A", 1, nullptr, 0, 0, nullptr, &out, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"query with reserved set",
       [&] { return RegQueryValueExW(key, L"A", &number, nullptr, nullptr, &size); }, ERROR_INVALID_PARAMETER},
      {"query data without its size",
       [&] { return RegQueryValueExW(key, L"A", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), nullptr); },
       ERROR_INVALID_PARAMETER},
      {"set with reserved set", [&] { return RegSetValueExW(key, L"A", 1, REG_DWORD, data, 4); },
       ERROR_INVALID_PARAMETER},
      {"set a size without data", [&] { return RegSetValueExW(key, L"A", 0, REG_DWORD, nullptr, 4); },
       ERROR_INVALID_PARAMETER},
      {"set a 256-character name", [&] { return RegSetValueExW(key, longName.c_str(), 0, REG_DWORD, data, 4); },
       ERROR_INVALID_PARAMETER},
      {"delete key without a name", [&] { return RegDeleteKeyW(key, nullptr); }, ERROR_INVALID_PARAMETER},
      {"delete key with an empty name", [&] { return RegDeleteKeyW(key, L""); }, ERROR_INVALID_PARAMETER},
      {"enum values without a name buffer",
       [&] { return RegEnumValueW(key, 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    setLastErrorSentinel();
    EXPECT_EQ(row.call(), row.status) << row.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(row.status)) << row.what;
  }
  EXPECT_EQ(fileText(), before) << "refused calls write nothing";
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryApiTest, OpenKeysAreCountedUntilClosed) {
  auto before = dev->accounting().snapshot();
  HKEY created = create(kItemKey);
  HKEY opened = nullptr, self = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kItemKey, 0, 0, &opened), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyExW(opened, nullptr, 0, 0, &self), ERROR_SUCCESS);
  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Nope", 0, 0, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(dev->accounting().count(device::Counted::RegistryKey),
            before[static_cast<size_t>(device::Counted::RegistryKey)] + 3);
  for (HKEY key : {created, opened, self}) EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_EQ(dev->accounting().differences(before), "");
}

}  // namespace
