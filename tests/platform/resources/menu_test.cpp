// LoadMenuW on plain and extended templates, the menu model's lookups, and menu handle lifetimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_fixture.h"
#include "support/last_error.h"
#include "user/menu_model.h"

using testing_support::setLastErrorSentinel;

namespace {

using resource_tests::ResourceTest;

struct ExpectedItem {
  const wchar_t* text;
  UINT id;
  UINT flags;
};

void expectItems(HMENU menu, const std::vector<ExpectedItem>& expected) {
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const user::MenuItem* item = user::menuItemAt(menu, static_cast<int>(i));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, expected[i].text) << i;
    EXPECT_EQ(item->id, expected[i].id) << i;
    EXPECT_EQ(item->flags, expected[i].flags) << i;
    EXPECT_EQ(item->submenu != nullptr, (expected[i].flags & MF_POPUP) != 0) << i;
  }
}

TEST_F(ResourceTest, PlainMenuTemplateBuildsTheTree) {
  HMENU menu = LoadMenuW(probe, MAKEINTRESOURCEW(IDM_PROBE));
  ASSERT_NE(menu, nullptr) << GetLastError();
  EXPECT_FALSE(user::findMenu(menu)->popup);
  expectItems(menu, {{L"File", 0, MF_POPUP}, {L"About", IDM_ABOUT, 0}});
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(user::findMenu(file)->popup);
  expectItems(file, {{L"Open", IDM_OPEN, 0},
                     {L"", 0, MF_SEPARATOR},
                     {L"Disabled", IDM_DISABLED, MF_GRAYED},
                     {L"Checked", IDM_CHECKED, MF_CHECKED},
                     {L"More", 0, MF_POPUP}});
  expectItems(GetSubMenu(file, 4), {{L"Deep", IDM_DEEP, 0}});
  EXPECT_EQ(GetSubMenu(menu, 1), nullptr);  // not a popup
  EXPECT_EQ(GetSubMenu(menu, 2), nullptr);  // no such position
  EXPECT_EQ(GetSubMenu(menu, -1), nullptr);

  // Three menus: the bar, File and More; destroying the bar takes its submenus with it.
  EXPECT_EQ(dev->accounting().count(device::Counted::Menu), 3);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetMenuItemCount(file), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_EQ(leaks(), "");
}

TEST_F(ResourceTest, ExtendedMenuTemplateKeepsTypesStatesAndPopupIds) {
  HMENU menu = LoadMenuW(probe, MAKEINTRESOURCEW(IDM_PROBE_EX));
  ASSERT_NE(menu, nullptr) << GetLastError();
  expectItems(menu, {{L"Tools", 200, MF_POPUP}});
  expectItems(GetSubMenu(menu, 0),
              {{L"Alpha", IDM_ALPHA, MFS_GRAYED}, {L"", 0, MFT_SEPARATOR}, {L"Beta", IDM_BETA, MFS_CHECKED}});
  DestroyMenu(menu);
  EXPECT_EQ(leaks(), "");
}

TEST_F(ResourceTest, CommandSearchReachesSubmenus) {
  HMENU menu = LoadMenuW(probe, MAKEINTRESOURCEW(IDM_PROBE));
  HMENU file = GetSubMenu(menu, 0);
  HMENU more = GetSubMenu(file, 4);
  struct Case {
    UINT id;
    HMENU holder;
    size_t position;
  };
  const Case cases[] = {{IDM_ABOUT, menu, 1}, {IDM_DISABLED, file, 2}, {IDM_DEEP, more, 0}};
  for (const auto& c : cases) {
    user::MenuItemLocation found = user::findMenuItemByCommand(menu, c.id);
    EXPECT_EQ(found.menu, c.holder) << c.id;
    EXPECT_EQ(found.position, c.position) << c.id;
    ASSERT_NE(found.item, nullptr);
    EXPECT_EQ(found.item->id, c.id);
  }
  // Separators and plain-template popups have command 0, which is not a command to find.
  EXPECT_EQ(user::findMenuItemByCommand(menu, 0).menu, nullptr);
  EXPECT_EQ(user::findMenuItemByCommand(menu, 12345).menu, nullptr);
  DestroyMenu(menu);
}

TEST_F(ResourceTest, MenuHandlesAndErrors) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(bar, popup);
  EXPECT_EQ(GetMenuItemCount(bar), 0);
  EXPECT_FALSE(user::findMenu(bar)->popup);
  EXPECT_TRUE(user::findMenu(popup)->popup);
  EXPECT_EQ(dev->accounting().count(device::Counted::Menu), 2);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_TRUE(DestroyMenu(popup));

  for (HMENU bad : {bar, static_cast<HMENU>(nullptr), reinterpret_cast<HMENU>(probe)}) {
    setLastErrorSentinel();
    EXPECT_FALSE(DestroyMenu(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    setLastErrorSentinel();
    EXPECT_EQ(GetSubMenu(bad, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  }
  setLastErrorSentinel();
  EXPECT_EQ(LoadMenuW(probe, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(leaks(), "");
}

TEST_F(ResourceTest, DestroyingASubmenuFirstLeavesTheParentDestroyable) {
  HMENU menu = LoadMenuW(probe, MAKEINTRESOURCEW(IDM_PROBE));
  EXPECT_TRUE(DestroyMenu(GetSubMenu(menu, 0)));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(leaks(), "");
}

}  // namespace
