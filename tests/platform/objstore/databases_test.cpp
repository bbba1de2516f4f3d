// Property databases: the standard databases, enumeration, information, records written and read back.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

#include "objstore/service.h"
#include "objstore/store.h"
#include "objstore_test_support.h"
#include "support/device_fixture.h"
#include "support/last_error.h"
#include "windbase.h"
#include "windows.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

using namespace objstore_tests;

namespace {

constexpr CEPROPID kName = (1u << 16) | CEVT_LPWSTR;
constexpr CEPROPID kCount = (2u << 16) | CEVT_I4;
constexpr CEPROPID kWhen = (3u << 16) | CEVT_FILETIME;
constexpr CEPROPID kRatio = (4u << 16) | CEVT_R8;
constexpr CEPROPID kData = (5u << 16) | CEVT_BLOB;
constexpr CEPROPID kFlag = (6u << 16) | CEVT_BOOL;
constexpr CEPROPID kSmall = (7u << 16) | CEVT_I2;
constexpr CEPROPID kUnsigned = (8u << 16) | CEVT_UI4;

objstore::StoredRecord namedRecord(const std::wstring& name) {
  return objstore::StoredRecord::encoded(objstore::encodeRecord({objstore::textProperty(kName, name)}));
}

std::vector<std::wstring> namesIn(const objstore::Database& d) {
  std::vector<std::wstring> names;
  for (const auto& [oid, record] : d.records) names.push_back(record.property(kName)->text);
  return names;
}

// A database's records take their entries from a pool of the database's own: moved, a database keeps its
// records, one moved from takes new ones again, and entries given back are taken again.
TEST(DatabaseRecords, MovedDatabasesKeepTheirRecordsAndTakeNewOnes) {
  objstore::Database first;
  for (CEOID oid = 1; oid <= 40; ++oid) first.putRecord(oid, namedRecord(std::to_wstring(oid)));
  for (CEOID oid = 2; oid <= 40; ++oid) first.eraseRecord(oid);
  objstore::Database second = std::move(first);
  objstore::Database third;
  third = std::move(second);
  first.putRecord(100, namedRecord(L"first"));
  second.putRecord(101, namedRecord(L"second"));
  for (CEOID oid = 41; oid <= 60; ++oid) third.putRecord(oid, namedRecord(std::to_wstring(oid)));
  EXPECT_EQ(namesIn(first), std::vector<std::wstring>{L"first"});
  EXPECT_EQ(namesIn(second), std::vector<std::wstring>{L"second"});
  std::vector<std::wstring> kept{L"1"};
  for (int n = 41; n <= 60; ++n) kept.push_back(std::to_wstring(n));
  EXPECT_EQ(namesIn(third), kept);
}

// The list in identifier order names every record and its entry after any change: records added at the end or
// before others, replaced, erased, a database moved, emptied and filled again.
TEST(DatabaseRecords, TheListInOrderFollowsEveryChange) {
  auto walked = [](const objstore::Database& d) {
    std::vector<objstore::Database::Listed> records;
    for (const auto& [oid, record] : d.records) records.emplace_back(oid, &record);
    return records;
  };
  objstore::Database d;
  for (CEOID oid : {5, 7, 9}) d.putRecord(oid, namedRecord(L"at the end"));
  EXPECT_EQ(d.inOrder(), walked(d));
  d.putRecord(6, namedRecord(L"before others"));
  EXPECT_EQ(d.inOrder(), walked(d));
  d.putRecord(7, namedRecord(L"replaced"));
  d.putRecord(10, namedRecord(L"at the end again"));
  EXPECT_EQ(d.inOrder(), walked(d));
  d.eraseRecord(5);
  d.eraseRecord(10);
  EXPECT_EQ(d.inOrder(), walked(d));
  objstore::Database moved = std::move(d);
  moved.putRecord(11, namedRecord(L"after the move"));
  EXPECT_EQ(moved.inOrder(), walked(moved));
  for (CEOID oid : {6, 7, 9, 11}) moved.eraseRecord(oid);
  moved.putRecord(3, namedRecord(L"filled again"));
  EXPECT_EQ(moved.inOrder(), walked(moved));
  EXPECT_EQ(moved.inOrder().size(), 1u);
}

class DatabasesTest : public testing_support::DeviceTest {};

std::vector<std::wstring> databaseNames() {
  std::vector<std::wstring> names;
  HANDLE find = CeFindFirstDatabase(0);
  EXPECT_NE(find, INVALID_HANDLE_VALUE);
  while (CEOID oid = CeFindNextDatabase(find)) {
    CEOIDINFO info;
    EXPECT_TRUE(CeOidGetInfo(oid, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_DATABASE);
    names.push_back(info.infDatabase.szDbaseName);
  }
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
  CloseHandle(find);
  return names;
}

TEST_F(DatabasesTest, NewDeviceHasThePocketOutlookDatabasesAndOneCategoriesDatabase) {
  auto names = databaseNames();
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Appointments Database", L"Tasks Database", L"Contacts Database",
                                              L"\\Categories Database"}));
  int categories = 0;
  for (const auto& name : names) categories += name.find(L"Categories Database") != std::wstring::npos;
  EXPECT_EQ(categories, 1);
}

TEST_F(DatabasesTest, CreatedDatabaseIsEnumeratedAndNamesAreUnique) {
  CEGUID volume = objectStoreVolume();
  CEDBASEINFO info{};
  info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE;
  std::wcscpy(info.szDbaseName, L"Notes");
  info.dwDbaseType = 77;
  CEOID oid = CeCreateDatabaseEx(&volume, &info);
  ASSERT_NE(oid, 0u);
  EXPECT_EQ(CeCreateDatabaseEx(&volume, &info), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DUP_NAME));

  HANDLE find = CeFindFirstDatabase(77);
  EXPECT_EQ(CeFindNextDatabase(find), oid);
  EXPECT_EQ(CeFindNextDatabase(find), 0u);
  CloseHandle(find);
  EXPECT_EQ(databaseNames().size(), 5u);
}

TEST_F(DatabasesTest, EveryPropertyTypeRoundTripsAndReadingMovesToTheNextRecord) {
  HANDLE db = openByName(L"Tasks Database");
  ASSERT_NE(db, INVALID_HANDLE_VALUE);
  BYTE blob[] = {1, 2, 3};
  CEPROPVAL values[8]{};
  values[0].propid = kName;
  values[0].val.lpwstr = const_cast<LPWSTR>(L"Buy milk");
  values[1].propid = kCount;
  values[1].val.lVal = -42;
  values[2].propid = kWhen;
  values[2].val.filetime = FILETIME{0x89ABCDEF, 0x01D00000};
  values[3].propid = kRatio;
  values[3].val.dblVal = 46037.5;
  values[4].propid = kData;
  values[4].val.blob = CEBLOB{3, blob};
  values[5].propid = kFlag;
  values[5].val.boolVal = TRUE;
  values[6].propid = kSmall;
  values[6].val.iVal = -7;
  values[7].propid = kUnsigned;
  values[7].val.ulVal = 0xFFFFFFF0u;
  CEOID first = CeWriteRecordProps(db, 0, 8, values);
  ASSERT_NE(first, 0u);
  CEOID second = writeText(db, 0, kName, L"a longer second subject that needs a bigger buffer than the first");
  ASSERT_GT(second, first);

  ASSERT_EQ(CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr), first);
  LPBYTE buffer = nullptr;
  DWORD size = 0;
  WORD count = 0;
  ASSERT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), first);
  ASSERT_EQ(count, 8);
  auto* props = reinterpret_cast<CEPROPVAL*>(buffer);
  EXPECT_STREQ(props[0].val.lpwstr, L"Buy milk");
  EXPECT_EQ(props[1].val.lVal, -42);
  EXPECT_EQ(props[2].val.filetime.dwLowDateTime, 0x89ABCDEFu);
  EXPECT_EQ(props[2].val.filetime.dwHighDateTime, 0x01D00000u);
  EXPECT_EQ(props[3].val.dblVal, 46037.5);
  ASSERT_EQ(props[4].val.blob.dwCount, 3u);
  EXPECT_EQ(props[4].val.blob.lpb[2], 3);
  EXPECT_TRUE(props[5].val.boolVal);
  EXPECT_EQ(props[6].val.iVal, -7);
  EXPECT_EQ(props[7].val.ulVal, 0xFFFFFFF0u);

  ASSERT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), second);
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(reinterpret_cast<CEPROPVAL*>(buffer)->val.lpwstr,
               L"a longer second subject that needs a bigger buffer than the first");
  EXPECT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
  LocalFree(buffer);

  CEOIDINFO info;
  CEOID dbOid = 0;
  HANDLE again = openByName(L"tasks database", nullptr, &dbOid);
  ASSERT_TRUE(CeOidGetInfo(dbOid, &info));
  EXPECT_EQ(info.infDatabase.wNumRecords, 2);
  ASSERT_TRUE(CeOidGetInfo(first, &info));
  EXPECT_EQ(info.wObjType, OBJTYPE_RECORD);
  EXPECT_EQ(info.infRecord.oidParent, dbOid);
  CloseHandle(again);
  CloseHandle(db);
}

TEST_F(DatabasesTest, WritesMergeAndDeletePropertiesAndDeletedRecordsAreSkipped) {
  HANDLE db = openByName(L"Contacts Database");
  CEOID a = writeText(db, 0, kName, L"Ann");
  CEOID b = writeText(db, 0, kName, L"Bob");
  CEPROPVAL count{};
  count.propid = kCount;
  count.val.lVal = 3;
  ASSERT_EQ(CeWriteRecordProps(db, b, 1, &count), b);
  CEPROPVAL drop{};
  drop.propid = kName;
  drop.wFlags = CEDB_PROPDELETE;
  ASSERT_EQ(CeWriteRecordProps(db, b, 1, &drop), b);
  ASSERT_TRUE(CeDeleteRecord(db, a));
  EXPECT_FALSE(CeDeleteRecord(db, a));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr);
  LPBYTE buffer = nullptr;
  DWORD size = 0;
  WORD n = 0;
  ASSERT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &n, nullptr, &buffer, &size, nullptr), b);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(reinterpret_cast<CEPROPVAL*>(buffer)->propid, kCount);
  LocalFree(buffer);
  CloseHandle(db);
}

TEST_F(DatabasesTest, ReadWithoutReallocationReportsTheSizeAndSelectedPropertiesFlagTheMissing) {
  HANDLE db = openByName(L"Tasks Database");
  CEOID oid = writeText(db, 0, kName, L"Subject");
  CeSeekDatabase(db, CEDB_SEEK_CEOID, oid, nullptr);
  BYTE small[4];
  LPBYTE buffer = small;
  DWORD size = sizeof(small);
  WORD n = 0;
  EXPECT_EQ(CeReadRecordPropsEx(db, 0, &n, nullptr, &buffer, &size, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(size, sizeof(small));

  CEPROPID wanted[] = {kCount, kName};
  n = 2;
  buffer = nullptr;
  size = 0;
  ASSERT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &n, wanted, &buffer, &size, nullptr), oid);
  auto* props = reinterpret_cast<CEPROPVAL*>(buffer);
  EXPECT_EQ(props[0].wFlags, CEDB_PROPNOTFOUND);
  EXPECT_STREQ(props[1].val.lpwstr, L"Subject");
  LocalFree(buffer);
  CloseHandle(db);
}

TEST_F(DatabasesTest, SeekPositions) {
  HANDLE db = openByName(L"Tasks Database");
  CEOID r[3];
  for (auto& oid : r) oid = writeText(db, 0, kName, L"x");
  // Each seek starts where the one before it left the position.
  struct Row {
    DWORD type;
    DWORD value;
    int found;  // index into r, or -1 for none (ERROR_NO_MORE_ITEMS)
  } rows[] = {
      {CEDB_SEEK_BEGINNING, 2, 2}, {CEDB_SEEK_CURRENT, DWORD(-1), 1}, {CEDB_SEEK_END, 0, 2},
      {CEDB_SEEK_END, 1, 1},       {CEDB_SEEK_END, 2, 0},             {CEDB_SEEK_CURRENT, 2, 2},
      {CEDB_SEEK_END, 3, -1},      {CEDB_SEEK_END, DWORD(-1), -1},    {CEDB_SEEK_CEOID, r[0], 0},
      {CEDB_SEEK_BEGINNING, 3, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.type << " " << row.value);
    DWORD index = 99;
    setLastErrorSentinel();
    EXPECT_EQ(CeSeekDatabaseEx(db, row.type, row.value, 0, &index), row.found < 0 ? 0u : r[row.found]);
    EXPECT_EQ(GetLastError(), row.found < 0 ? DWORD{ERROR_NO_MORE_ITEMS} : kLeftUnchanged);
    if (row.found >= 0) {
      EXPECT_EQ(index, DWORD(row.found));
    }
  }
  DWORD index = 0;
  EXPECT_EQ(CeSeekDatabase(db, CEDB_SEEK_END, 1, &index), r[1]);
  EXPECT_EQ(CeSeekDatabaseEx(db, 0x40, 0, 0, &index), 0u);  // a value seek needs a sort order
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  CloseHandle(db);
}

TEST_F(DatabasesTest, ArgumentErrors) {
  CEGUID volume = objectStoreVolume();
  CEGUID otherVolume{};
  CEOID oid = 0;
  CENOTIFYREQUEST badSize{};
  badSize.dwSize = 12;
  badSize.hwnd = reinterpret_cast<HWND>(4);
  badSize.dwFlags = CEDB_EXNOTIFICATION;
  struct Row {
    const char* what;
    PCEGUID guid;
    const wchar_t* name;
    CENOTIFYREQUEST* request;
    DWORD error;
  } rows[] = {
      {"other volume", &otherVolume, L"Tasks Database", nullptr, ERROR_INVALID_PARAMETER},
      {"no name", &volume, nullptr, nullptr, ERROR_INVALID_PARAMETER},
      {"unknown name", &volume, L"No Such Database", nullptr, ERROR_FILE_NOT_FOUND},
      {"bad request", &volume, L"Tasks Database", &badSize, ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    oid = 0;
    EXPECT_EQ(CeOpenDatabaseEx(row.guid, &oid, const_cast<LPWSTR>(row.name), 0, 0, row.request),
              INVALID_HANDLE_VALUE)
        << row.what;
    EXPECT_EQ(GetLastError(), row.error) << row.what;
  }
  // Sort orders are not kept on this device.
  EXPECT_EQ(CeOpenDatabaseEx(&volume, &oid, const_cast<LPWSTR>(L"Tasks Database"), kName, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
  HANDLE bogus = reinterpret_cast<HANDLE>(0x1234);
  EXPECT_EQ(CeSeekDatabase(bogus, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(writeText(bogus, 0, kName, L"x"), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  CEOIDINFO info;
  EXPECT_FALSE(CeOidGetInfo(0xDEAD, &info));
  EXPECT_FALSE(CloseHandle(bogus));

  HANDLE db = openByName(L"Tasks Database");
  HANDLE contacts = openByName(L"Contacts Database");
  CEOID task = writeText(db, 0, kName, L"t");
  EXPECT_EQ(writeText(contacts, task, kName, L"not here"), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // There are no private heaps: a read must let LocalAlloc provide the buffer.
  LPBYTE buffer = nullptr;
  DWORD size = 0;
  WORD n = 0;
  CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr);
  EXPECT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &n, nullptr, &buffer, &size, reinterpret_cast<HANDLE>(8)), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  CEPROPVAL nullText{};
  nullText.propid = kName;
  EXPECT_EQ(CeWriteRecordProps(db, 0, 1, &nullText), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  CloseHandle(contacts);
  CloseHandle(db);
}

TEST_F(DatabasesTest, RecordsSurviveARestartAndIdentifiersAreNeverReused) {
  HANDLE db = openByName(L"Tasks Database");
  CEOID kept = writeText(db, 0, kName, L"kept");
  CEOID removed = writeText(db, 0, kName, L"removed");
  ASSERT_TRUE(CeDeleteRecord(db, removed));
  CloseHandle(db);
  restartDevice();

  db = openByName(L"Tasks Database");
  LPBYTE buffer = nullptr;
  DWORD size = 0;
  WORD n = 0;
  ASSERT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &n, nullptr, &buffer, &size, nullptr), kept);
  EXPECT_STREQ(reinterpret_cast<CEPROPVAL*>(buffer)->val.lpwstr, L"kept");
  EXPECT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &n, nullptr, &buffer, &size, nullptr), 0u);
  LocalFree(buffer);
  CEOID next = writeText(db, 0, kName, L"new");
  EXPECT_GT(next, removed);
  CloseHandle(db);
}

// The size is that of the records as the store file holds them: 4 bytes of identifier, then 8 for a number or
// 4 of length and the UTF-8 text.
TEST_F(DatabasesTest, DatabaseSizeFollowsWritesMergesAndDeletesAndARestart) {
  HANDLE db = openByName(L"Tasks Database");
  auto size = [] {
    CEOID oid = 0;
    HANDLE again = openByName(L"Tasks Database", nullptr, &oid);
    CloseHandle(again);
    CEOIDINFO info;
    return CeOidGetInfo(oid, &info) ? info.infDatabase.dwSize : DWORD(-1);
  };
  EXPECT_EQ(size(), 0u);
  CEOID ann = writeText(db, 0, kName, L"Ann");
  CEOID bob = writeText(db, 0, kName, L"Bob");
  EXPECT_EQ(size(), 22u);
  CEPROPVAL count{};
  count.propid = kCount;
  count.val.lVal = 3;
  ASSERT_EQ(CeWriteRecordProps(db, bob, 1, &count), bob);
  EXPECT_EQ(size(), 34u);
  ASSERT_TRUE(CeDeleteRecord(db, ann));
  EXPECT_EQ(size(), 23u);
  CloseHandle(db);
  restartDevice();
  EXPECT_EQ(size(), 23u);
}

TEST_F(DatabasesTest, DamagedStoreStopsTheBootWithItsReasonAndIsLeftAlone) {
  device::Device::close();
  dev = nullptr;
  const std::string damage = "this is not an object store, but someone's notes";
  std::ofstream(deviceDir / "objstore.db", std::ios::binary | std::ios::trunc) << damage;
  std::filesystem::remove(deviceDir / "objstore.db-wal");
  std::filesystem::remove(deviceDir / "objstore.db-shm");
  device::OpenOptions options;
  options.clock = device::Clock::Mode::Manual;
  std::string error;
  EXPECT_EQ(device::Device::open(deviceDir, options, &error), nullptr);
  EXPECT_NE(error.find("objstore.db"), std::string::npos) << error;
  std::ifstream in(deviceDir / "objstore.db", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damage);
}

TEST_F(DatabasesTest, HandlesAreCounted) {
  auto before = dev->accounting().snapshot();
  HANDLE db = openByName(L"Tasks Database");
  HANDLE find = CeFindFirstDatabase(0);
  EXPECT_EQ(dev->accounting().count(device::Counted::Database), before[size_t(device::Counted::Database)] + 2);
  EXPECT_TRUE(CloseHandle(db));
  EXPECT_TRUE(CloseHandle(find));
  EXPECT_FALSE(CloseHandle(db));
  EXPECT_EQ(dev->accounting().differences(before), "");
}

}  // namespace
