// Categories read from the object store's categories database: finding it, the order, the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/wide_text.h"
#include "pim/categories.h"
#include "support/device_fixture.h"
#include "windbase.h"
#include "windows.h"

namespace {

constexpr CEPROPID kNameProperty = (1u << 16) | CEVT_LPWSTR;
constexpr CEPROPID kSecondName = (2u << 16) | CEVT_LPWSTR;
constexpr CEPROPID kNumber = (3u << 16) | CEVT_I4;

class CategoriesTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_EQ(findCategoriesDatabase(&found), CategoriesSearch::kFound);
    CEGUID store;
    CREATE_SYSTEMGUID(&store);
    CEOID oid = found.oid;
    database = CeOpenDatabaseEx(&store, &oid, found.name, 0, CEDB_AUTOINCREMENT, nullptr);
    ASSERT_NE(database, INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    CloseHandle(database);
    DeviceTest::TearDown();
  }

  void addRecord(std::vector<CEPROPVAL> values) {
    ASSERT_NE(CeWriteRecordProps(database, 0, static_cast<WORD>(values.size()), values.data()), 0u);
  }
  static CEPROPVAL text(CEPROPID id, const wchar_t* value) {
    CEPROPVAL v = {};
    v.propid = id;
    v.val.lpwstr = const_cast<wchar_t*>(value);
    return v;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (CategoryEntry* e = store.categories().head(); e; e = e->next) out.push_back(device::narrow(e->name.c_str()));
    return out;
  }

  LONG direction = 1, key = 0;
  ItemStore store{direction, key};
  CategoriesDatabase found;
  HANDLE database = INVALID_HANDLE_VALUE;
};

TEST_F(CategoriesTest, FoundByTheMarkInItsName) {
  EXPECT_NE(std::wstring(found.name).find(L"Categories Database"), std::wstring::npos);
  EXPECT_NE(found.oid, 0u);
}

// Ordered by the first character only: two names with the same first letter keep the insertion rule.
TEST_F(CategoriesTest, EveryStringPropertyOfEveryRecordInFirstCharacterOrder) {
  for (const wchar_t* name : {L"Work", L"Personal", L"Business", L"Holiday"}) addRecord({text(kNameProperty, name)});
  CEPROPVAL number = {};
  number.propid = kNumber;
  number.val.lVal = 7;
  addRecord({text(kNameProperty, L"Pets"), text(kSecondName, L"Bills"), number});
  readCategories(store, found.oid, database);
  EXPECT_EQ(names(), (std::vector<std::string>{"Business", "Bills", "Holiday", "Pets", "Personal", "Work"}));

  // Read again: the list is rebuilt, not extended.
  readCategories(store, found.oid, database);
  EXPECT_EQ(names().size(), 6u);
}

TEST_F(CategoriesTest, WithoutADatabaseTheListIsOnlyCleared) {
  addRecord({text(kNameProperty, L"Work")});
  readCategories(store, found.oid, database);
  ASSERT_EQ(names().size(), 1u);
  readCategories(store, 0, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(names().empty());
}

TEST_F(CategoriesTest, MenuKeepsAllAndListsTheCategoriesWithTheirCommands) {
  for (const wchar_t* name : {L"Work", L"Home"}) addRecord({text(kNameProperty, name)});
  readCategories(store, found.oid, database);
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, ID_CATEGORY_ALL, L"All");
  AppendMenuW(popup, MF_STRING, 20000, L"Stale");
  fillCategoryMenu(popup, store);
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  const struct {
    UINT id;
    const char* text;
  } expected[] = {{ID_CATEGORY_ALL, "All"}, {20000, "Home"}, {20001, "Work"}};
  for (UINT position = 0; position < 3; ++position) {
    wchar_t buffer[64] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_TYPE;
    info.dwTypeData = buffer;
    info.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(popup, position, TRUE, &info));
    EXPECT_EQ(info.wID, expected[position].id);
    EXPECT_EQ(device::narrow(buffer), expected[position].text);
  }
  DestroyMenu(popup);
}

}  // namespace
