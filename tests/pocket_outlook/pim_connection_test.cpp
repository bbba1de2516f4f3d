// The shared Pocket Outlook access: one operation from connection to release leaves nothing behind.
#include <gtest/gtest.h>

#include "pim_connection.h"
#include "support/device_fixture.h"

namespace {

class PimConnectionTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_GE(CoInitializeEx(NULL, COINIT_MULTITHREADED), 0);
  }
  void TearDown() override {
    CoUninitialize();
    DeviceTest::TearDown();
  }
  // Adds a task through the object model, as Pocket Outlook's own screens do.
  LONG addTask(const WCHAR* subject) {
    PimConnection connection;
    UniqueComPtr<IFolder> folder;
    UniqueComPtr<IPOutlookItemCollection> items;
    EXPECT_TRUE(connection.openItems(olFolderTasks, folder, items));
    UniqueComPtr<IDispatch> created;
    EXPECT_EQ(items->Add(created.put()), S_OK);
    UniqueComPtr<ITask> task;
    created->QueryInterface(IID_ITask, reinterpret_cast<void**>(task.put()));
    task->put_Subject(const_cast<BSTR>(subject));
    EXPECT_EQ(task->Save(), S_OK);
    LONG oid = 0;
    task->get_Oid(&oid);
    return oid;
  }
};

TEST_F(PimConnectionTest, AWholeOperationReleasesEveryObjectAndString) {
  LONG first = addTask(L"Write report");
  addTask(L"Call the bank about the long-forgotten account");
  auto before = dev->accounting().snapshot();
  {
    PimConnection connection;
    ASSERT_TRUE(connection.isOpen());
    UniqueComPtr<IFolder> folder;
    UniqueComPtr<IPOutlookItemCollection> items;
    ASSERT_TRUE(connection.openItems(olFolderTasks, folder, items));
    UniqueComPtr<ITask> task;
    WCHAR subjects[2][16];
    int n = 0;
    for (bool found = findFirst(items.get(), L"[Oid] <> 1 OR [Oid] = 1", IID_ITask, reinterpret_cast<void**>(task.put()));
         found; found = findNext(items.get(), IID_ITask, reinterpret_cast<void**>(task.put()))) {
      UniqueBstr subject;
      task->get_Subject(subject.put());
      copyCut(textOf(subject), subjects[n++], 16);
    }
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(subjects[0], L"Write report");
    EXPECT_STREQ(subjects[1], L"Call the bank a");  // 15 characters and the terminator
  }
  EXPECT_EQ(dev->accounting().differences(before), "");

  // An operation that ends early, with the item still held, releases as much.
  {
    PimConnection connection;
    UniqueComPtr<IFolder> folder;
    UniqueComPtr<IPOutlookItemCollection> items;
    ASSERT_TRUE(connection.openItems(olFolderTasks, folder, items));
    UniqueComPtr<ITask> task;
    WCHAR restriction[32];
    swprintf(restriction, 32, L"[Oid] = %ld", long(first));
    ASSERT_TRUE(findFirst(items.get(), restriction, IID_ITask, reinterpret_cast<void**>(task.put())));
  }
  EXPECT_EQ(dev->accounting().differences(before), "");
}

TEST_F(PimConnectionTest, WithoutComTheConnectionDoesNothing) {
  CoUninitialize();
  auto before = dev->accounting().snapshot();
  {
    PimConnection connection;
    EXPECT_FALSE(connection.isOpen());
    UniqueComPtr<IFolder> folder;
    UniqueComPtr<IPOutlookItemCollection> items;
    EXPECT_FALSE(connection.openItems(olFolderCalendar, folder, items));
  }
  EXPECT_EQ(dev->accounting().differences(before), "");
  CoInitializeEx(NULL, COINIT_MULTITHREADED);
}

TEST_F(PimConnectionTest, FindWithNoMatchOrABadRestrictionFindsNothing) {
  addTask(L"Only");
  PimConnection connection;
  UniqueComPtr<IFolder> folder;
  UniqueComPtr<IPOutlookItemCollection> items;
  ASSERT_TRUE(connection.openItems(olFolderTasks, folder, items));
  UniqueComPtr<ITask> task;
  EXPECT_FALSE(findFirst(items.get(), L"[Subject] = \"Other\"", IID_ITask, reinterpret_cast<void**>(task.put())));
  EXPECT_FALSE(findFirst(items.get(), L"[Subject] =", IID_ITask, reinterpret_cast<void**>(task.put())));
  // Asking a task for the contact interface finds nothing either, and leaks nothing.
  UniqueComPtr<IContact> contact;
  EXPECT_FALSE(findFirst(items.get(), L"[Subject] = \"Only\"", IID_IContact, reinterpret_cast<void**>(contact.put())));
  EXPECT_FALSE(task);
}

}  // namespace
