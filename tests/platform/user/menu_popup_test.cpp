// Popup menus on the screen and menu editing: placement, command delivery, greyed items, DeleteMenu,
// EnableMenuItem's previous state and GetMenuItemInfoW's text.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/device.h"
#include "ui_fixture.h"
#include "user_fixture.h"

namespace ui_tests {
namespace {

constexpr UINT kOpen = 100, kDelete = 101, kGrey = 102;

class MenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WNDCLASSW wc{};
    wc.lpfnWndProc = user_tests::recordingProcedure;
    wc.lpszClassName = user_tests::kRecordingClass;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
    user_tests::log().clear();
    owner = CreateWindowExW(0, user_tests::kRecordingClass, L"Owner", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr,
                            nullptr, nullptr);
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kOpen, L"&Open");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kDelete, L"Delete");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, kGrey, L"Greyed");
  }
  void TearDown() override {
    DestroyMenu(menu);
    UiTest::TearDown();
  }
  // The popup window while it is open (the topmost top-level window).
  static RECT popupRect() {
    RECT r{};
    GetWindowRect(GetWindow(GetDesktopWindow(), GW_CHILD), &r);
    return r;
  }
  // The messages of KIND the owner's recording procedure has received.
  static std::vector<user_tests::Received> received(UINT kind) {
    std::vector<user_tests::Received> out;
    for (const auto& r : user_tests::log())
      if (r.message == kind) out.push_back(r);
    return out;
  }
  HWND owner = nullptr;
  HMENU menu = nullptr;
};

TEST_F(MenuTest, PopupsOpenAtThePointAndAreMovedOntoTheScreen) {
  struct Row {
    int x, y;
    UINT flags;
    bool leftAtX, topAtY;  // the corner stays at the point on that axis
  };
  const Row rows[] = {
      {10, 20, 0, true, true},
      {235, 20, 0, false, true},              // moved left to stay on the screen
      {10, 315, 0, true, false},              // opened upwards from the point
      {120, 200, TPM_RIGHTALIGN, false, true}, // its right edge at the point
  };
  for (const Row& row : rows) {
    RECT shown{};
    steps.add([&] {
      shown = popupRect();
      key(VK_ESCAPE);
    });
    EXPECT_TRUE(TrackPopupMenuEx(menu, row.flags, row.x, row.y, owner, nullptr));
    EXPECT_EQ(shown.left == row.x, row.leftAtX) << row.x << "," << row.y;
    EXPECT_EQ(shown.top == row.y, row.topAtY) << row.x << "," << row.y;
    EXPECT_GE(shown.left, 0);
    EXPECT_LE(shown.right, 240);
    EXPECT_LE(shown.bottom, 320);
    if (row.flags & TPM_RIGHTALIGN) {
      EXPECT_EQ(shown.right, row.x);
    }
    if (!row.topAtY) {
      EXPECT_EQ(shown.bottom, row.y);
    }
  }
}

TEST_F(MenuTest, ATapOnAnItemPostsItsCommandToTheOwner) {
  steps.add([&] {
    EXPECT_TRUE(screenShows(L"Open"));  // the prefix mark is not drawn
    tapCentre(*screenText(L"Delete"));
  });
  EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 20, 40, owner, nullptr));
  EXPECT_TRUE(received(WM_COMMAND).empty());  // posted, not sent
  user::pumpUntilIdle();
  testing_support::expectSequence("command posted", received(WM_COMMAND), {{owner, WM_COMMAND, kDelete, 0}});
  EXPECT_FALSE(screenShows(L"Delete"));  // what it covered is painted again
}

TEST_F(MenuTest, WithReturnCmdTheCommandIsTheResultAndNothingIsPosted) {
  steps.add([&] { tapCentre(*screenText(L"Open")); });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 40, owner, nullptr), static_cast<BOOL>(kOpen));
  user::pumpUntilIdle();
  EXPECT_TRUE(received(WM_COMMAND).empty());
}

TEST_F(MenuTest, GreyedItemsAndSeparatorsCannotBeChosenAndATapOutsideCancels) {
  bool stillOpen = false;
  steps.add([&] { tapCentre(*screenText(L"Greyed")); });
  steps.add([&] {
    stillOpen = screenShows(L"Greyed");
    tap(200, 300);
  });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 40, owner, nullptr), 0);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(device::eventLog().lines().back(), "menu cancelled");
}

TEST_F(MenuTest, AMenuRebuiltWhileItIsOpenKeepsWhatItShows) {
  steps.add([&] {
    while (DeleteMenu(menu, 0, MF_BYPOSITION)) {
    }
    AppendMenuW(menu, MF_STRING, 500, L"Rebuilt");
    InvalidateRect(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr, TRUE);
  });
  steps.add([&] { tapCentre(*screenText(L"Delete")); });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 40, owner, nullptr), static_cast<BOOL>(kDelete));
}

TEST_F(MenuTest, AMenuTallerThanTheScreenScrollsToItsLastItems) {
  HMENU tall = CreatePopupMenu();
  for (int i = 0; i < 30; ++i) AppendMenuW(tall, MF_STRING, 1000 + i, (L"Category " + std::to_wstring(i)).c_str());
  RECT shown{};
  bool lastHidden = false, lastShown = false;
  steps.add([&] {
    shown = popupRect();
    lastHidden = !screenShows(L"Category 29");
    // The down arrow at the bottom of the menu, tapped until the last item shows.
    for (int i = 0; i < 30; ++i) tap((shown.left + shown.right) / 2, shown.bottom - 6);
  });
  steps.add([&] {
    lastShown = screenShows(L"Category 29");
    tapCentre(*screenText(L"Category 29"));
  });
  EXPECT_EQ(TrackPopupMenuEx(tall, TPM_RETURNCMD, 20, 40, owner, nullptr), 1029);
  EXPECT_EQ(shown.top, 0);
  EXPECT_EQ(shown.bottom, 320);
  EXPECT_TRUE(lastHidden);
  EXPECT_TRUE(lastShown);
  DestroyMenu(tall);
}

TEST_F(MenuTest, ASubmenuOpensBesideItsItemAndTapsReachEitherLevel) {
  HMENU sort = CreatePopupMenu();
  AppendMenuW(sort, MF_STRING, 200, L"By name");
  AppendMenuW(sort, MF_STRING, 201, L"By date");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sort), L"Sort");
  struct Row {
    const wchar_t* second;  // tapped once the submenu shows; null: a tap outside both
    BOOL expected;
  };
  const Row rows[] = {{L"By date", 201}, {L"Open", static_cast<BOOL>(kOpen)}, {nullptr, 0}};
  for (const Row& row : rows) {
    std::optional<RECT> parentItem, childItem;
    steps.add([&] {
      parentItem = screenText(L"Sort");
      tapCentre(*parentItem);
    });
    steps.add([&] {
      childItem = screenText(L"By name");
      if (row.second) tapCentre(*screenText(row.second));
      else tap(230, 310);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 40, owner, nullptr), row.expected);
    ASSERT_TRUE(childItem.has_value());
    EXPECT_GT(childItem->left, parentItem->right);  // to the right of the parent menu
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), owner);  // every popup is gone
  }
}

TEST_F(MenuTest, TheOwnerHearsOfEachPopupBeforeItShowsAndMayChangeIt) {
  HMENU sort = CreatePopupMenu();
  AppendMenuW(sort, MF_STRING, 200, L"By name");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sort), L"Sort");  // position 4
  user_tests::handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_INITMENUPOPUP) return std::nullopt;
    AppendMenuW(reinterpret_cast<HMENU>(wParam), MF_STRING, 300, wParam == reinterpret_cast<WPARAM>(sort)
                                                                     ? L"By size" : L"Added");
    return 0;
  };
  bool addedShown = false;
  steps.add([&] {
    addedShown = screenShows(L"Added");
    tapCentre(*screenText(L"Sort"));
  });
  steps.add([&] { tapCentre(*screenText(L"By size")); });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 40, owner, nullptr), 300);
  EXPECT_TRUE(addedShown);
  testing_support::expectSequence(
      "menus opened", received(WM_INITMENUPOPUP),
      {{owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE)},
       {owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sort), MAKELPARAM(4, FALSE)}});

  // TPM_NONOTIFY tells the owner nothing.
  user_tests::log().clear();
  steps.add([&] { key(VK_ESCAPE); });
  TrackPopupMenuEx(menu, TPM_NONOTIFY, 10, 40, owner, nullptr);
  EXPECT_TRUE(received(WM_INITMENUPOPUP).empty());
  user_tests::handler() = nullptr;
}

TEST_F(MenuTest, OnlyOnePopupIsTrackedAtATime) {
  BOOL second = TRUE;
  DWORD error = 0;
  steps.add([&] {
    second = TrackPopupMenuEx(menu, TPM_RETURNCMD, 50, 50, owner, nullptr);
    error = GetLastError();
    key(VK_ESCAPE);
  });
  TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 40, owner, nullptr);
  EXPECT_EQ(second, FALSE);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));
}

// The device's popups and boxes take their state only from the code that opens them: a program that makes
// one of their windows itself, whatever it passes as lpCreateParams, is refused and nothing is left open.
TEST_F(MenuTest, PopupAndBoxWindowsMadeByAProgramAreRefused) {
  int unrelated = 0;
  auto before = device::accounting().snapshot();
  for (const wchar_t* className : {L"MenuPopup", L"MessageBoxWindow"}) {
    for (void* param : {static_cast<void*>(nullptr), static_cast<void*>(&unrelated)}) {
      EXPECT_EQ(CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 50, 50, owner, nullptr, nullptr, param), nullptr)
          << static_cast<const void*>(className);
    }
  }
  EXPECT_EQ(device::accounting().snapshot(), before);
}

TEST_F(MenuTest, EnableMenuItemGivesThePreviousStateByCommandAndByPosition) {
  EXPECT_EQ(EnableMenuItem(menu, kOpen, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, kOpen, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 3, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(EnableMenuItem(reinterpret_cast<HMENU>(0x44), kOpen, MF_GRAYED), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}

TEST_F(MenuTest, DeleteMenuRemovesByCommandOrPositionUntilNothingIsLeft) {
  EXPECT_TRUE(DeleteMenu(menu, kDelete, MF_BYCOMMAND));
  EXPECT_FALSE(DeleteMenu(menu, kDelete, MF_BYCOMMAND));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
  int deleted = 0;
  while (DeleteMenu(menu, 0, MF_BYPOSITION)) ++deleted;
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  // A submenu goes with the item that holds it.
  long menus = device::accounting().count(device::Counted::Menu);
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"Sub");
  EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
  EXPECT_EQ(device::accounting().count(device::Counted::Menu), menus);
}

TEST_F(MenuTest, GetMenuItemInfoCopiesTheTextIntoTheCallersBuffer) {
  struct Row {
    UINT item;
    BOOL byPosition;
    UINT buffer;
    const wchar_t* text;
    UINT cch;
  };
  const Row rows[] = {{kDelete, FALSE, 256, L"Delete", 6}, {0, TRUE, 256, L"&Open", 5}, {kDelete, FALSE, 4, L"Del", 3}};
  for (const Row& row : rows) {
    wchar_t buffer[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.dwTypeData = buffer;
    info.cch = row.buffer;
    ASSERT_TRUE(GetMenuItemInfoW(menu, row.item, row.byPosition, &info));
    EXPECT_EQ(std::wstring(buffer), row.text);
    EXPECT_EQ(info.cch, row.cch);
  }
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  EXPECT_FALSE(GetMenuItemInfoW(menu, 999, FALSE, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
}

TEST_F(MenuTest, APopupAndItsWindowLeaveNothingBehind) {
  steps.add([&] { key(VK_ESCAPE); });
  TrackPopupMenuEx(menu, 0, 10, 10, owner, nullptr);
  auto before = device::accounting().snapshot();
  steps.add([&] { key(VK_DOWN); key(VK_RETURN); });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, owner, nullptr), static_cast<BOOL>(kOpen));
  EXPECT_EQ(device::accounting().snapshot(), before);
}

}  // namespace
}  // namespace ui_tests
