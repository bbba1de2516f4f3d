// Change notifications: every registered window hears of each committed change, also another writer's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "notification_recorder.h"
#include "objstore/store.h"
#include "objstore_test_support.h"
#include "support/device_fixture.h"
#include "support/sequence.h"
#include "user/input.h"
#include "windbase.h"
#include "windows.h"

using namespace objstore_tests;
using testing_support::expectSequence;

namespace {

constexpr CEPROPID kName = (1u << 16) | CEVT_LPWSTR;

class NotificationsTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    receivedNotifications().clear();
  }
};

TEST_F(NotificationsTest, EachRegisteredWindowGetsTagKindAndOidAndFreesThem) {
  HWND first = createRecordingWindow();
  HWND second = createRecordingWindow();
  CENOTIFYREQUEST firstRequest = notifyRequest(first, 2);
  CENOTIFYREQUEST secondRequest = notifyRequest(second, 7);
  HANDLE watchA = openByName(L"Tasks Database", &firstRequest);
  HANDLE watchB = openByName(L"Tasks Database", &secondRequest);
  HANDLE other = openByName(L"Contacts Database", &firstRequest);
  HANDLE writer = openByName(L"Tasks Database");
  auto before = dev->accounting().snapshot();

  CEOID oid = writeText(writer, 0, kName, L"created");
  writeText(writer, oid, kName, L"changed");
  CeDeleteRecord(writer, oid);
  EXPECT_EQ(dev->accounting().count(device::Counted::Notification), before[size_t(device::Counted::Notification)] + 6);
  user::pumpUntilIdle();

  expectSequence("created, changed, deleted", receivedNotifications(),
                 {{first, 2, DB_CEOID_CREATED, oid},
                  {second, 7, DB_CEOID_CREATED, oid},
                  {first, 2, DB_CEOID_CHANGED, oid},
                  {second, 7, DB_CEOID_CHANGED, oid},
                  {first, 2, DB_CEOID_RECORD_DELETED, oid},
                  {second, 7, DB_CEOID_RECORD_DELETED, oid}});
  EXPECT_EQ(dev->accounting().differences(before), "");
  for (HANDLE h : {watchA, watchB, other, writer}) CloseHandle(h);
}

TEST_F(NotificationsTest, ClosedHandleAndDestroyedWindowGetNothing) {
  HWND window = createRecordingWindow();
  CENOTIFYREQUEST request = notifyRequest(window, 1);
  HANDLE watch = openByName(L"Tasks Database", &request);
  HANDLE writer = openByName(L"Tasks Database");
  CloseHandle(watch);
  writeText(writer, 0, kName, L"unheard");
  HWND gone = createRecordingWindow();
  CENOTIFYREQUEST goneRequest = notifyRequest(gone, 1);
  HANDLE orphan = openByName(L"Tasks Database", &goneRequest);
  DestroyWindow(gone);
  auto before = dev->accounting().snapshot();
  writeText(writer, 0, kName, L"nobody listens");
  user::pumpUntilIdle();
  EXPECT_TRUE(receivedNotifications().empty());
  EXPECT_EQ(dev->accounting().differences(before), "");
  CloseHandle(orphan);
  CloseHandle(writer);
}

TEST_F(NotificationsTest, NotificationIsFreedOnlyOnce) {
  HWND window = createRecordingWindow();
  CENOTIFYREQUEST request = notifyRequest(window, 1);
  HANDLE watch = openByName(L"Tasks Database", &request);
  writeText(watch, 0, kName, L"x");
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, window, WM_DBNOTIFICATION, WM_DBNOTIFICATION, PM_REMOVE));
  auto* n = reinterpret_cast<CENOTIFICATION*>(msg.lParam);
  EXPECT_TRUE(CeFreeNotification(&request, n));
  EXPECT_FALSE(CeFreeNotification(&request, n));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  CloseHandle(watch);
  DestroyWindow(window);
}

TEST_F(NotificationsTest, AnotherWritersCommitsReachRegisteredWindowsWhenTheLoopIdles) {
  HWND window = createRecordingWindow();
  CENOTIFYREQUEST request = notifyRequest(window, 3);
  CEOID dbOid = 0;
  HANDLE watch = openByName(L"Contacts Database", &request, &dbOid);

  // A second connection to the same file is what another process on the device directory is.
  std::string error;
  auto otherProcess = objstore::Store::open(deviceDir / "objstore.db", &error);
  ASSERT_TRUE(otherProcess) << error;
  objstore::Change add;
  add.database = dbOid;
  add.properties.push_back(objstore::textProperty(kName, L"from afar"));
  std::vector<CEOID> oids;
  std::vector<objstore::ChangeEvent> events;
  ASSERT_TRUE(otherProcess->apply({add}, &oids, &events, &error)) << error;

  user::pumpUntilIdle();
  expectSequence("another writer's record", receivedNotifications(), {{window, 3, DB_CEOID_CREATED, oids[0]}});

  CeSeekDatabase(watch, CEDB_SEEK_BEGINNING, 0, nullptr);
  LPBYTE buffer = nullptr;
  DWORD size = 0;
  WORD n = 0;
  ASSERT_EQ(CeReadRecordPropsEx(watch, CEDB_ALLOWREALLOC, &n, nullptr, &buffer, &size, nullptr), oids[0]);
  EXPECT_STREQ(reinterpret_cast<CEPROPVAL*>(buffer)->val.lpwstr, L"from afar");
  LocalFree(buffer);

  // Our own next write comes after theirs and leaves nothing to re-announce.
  receivedNotifications().clear();
  CEOID mine = writeText(watch, 0, kName, L"ours");
  user::pumpUntilIdle();
  expectSequence("our own record", receivedNotifications(), {{window, 3, DB_CEOID_CREATED, mine}});
  EXPECT_GT(mine, oids[0]);
  CloseHandle(watch);
}

TEST_F(NotificationsTest, AReaderBehindTheKeptChangeLogComparesEverythingAndAnnouncesTheDifference) {
  HWND window = createRecordingWindow();
  CENOTIFYREQUEST request = notifyRequest(window, 3);
  CEOID dbOid = 0;
  HANDLE watch = openByName(L"Contacts Database", &request, &dbOid);
  writeText(watch, 0, kName, L"unchanged");  // compared too, and not announced
  CEOID changed = writeText(watch, 0, kName, L"changed");
  CEOID removed = writeText(watch, 0, kName, L"removed");
  user::pumpUntilIdle();
  receivedNotifications().clear();

  // Another process that keeps only two rows of the log makes five changes.
  std::string error;
  auto other = objstore::Store::open(deviceDir / "objstore.db", &error, 2);
  ASSERT_TRUE(other) << error;
  std::vector<objstore::Change> batch(4);
  for (auto& c : batch) c.database = dbOid;
  batch[0].record = changed;
  batch[0].properties.push_back(objstore::textProperty(kName, L"different"));
  batch[1].kind = objstore::Change::Kind::Delete;
  batch[1].record = removed;
  batch[2].properties.push_back(objstore::textProperty(kName, L"new one"));
  batch[3].properties.push_back(objstore::textProperty(kName, L"new two"));
  std::vector<CEOID> oids;
  std::vector<objstore::ChangeEvent> events;
  ASSERT_TRUE(other->apply(batch, &oids, &events, &error)) << error;

  user::pumpUntilIdle();
  auto got = receivedNotifications();
  std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.oid < b.oid; });
  expectSequence("differences announced, by oid", got,
                 {{window, 3, DB_CEOID_CHANGED, changed},
                  {window, 3, DB_CEOID_RECORD_DELETED, removed},
                  {window, 3, DB_CEOID_CREATED, oids[1]},
                  {window, 3, DB_CEOID_CREATED, oids[2]}});
  CEOIDINFO info;
  ASSERT_TRUE(CeOidGetInfo(dbOid, &info));
  EXPECT_EQ(info.infDatabase.wNumRecords, 4);
  CloseHandle(watch);
}

}  // namespace
