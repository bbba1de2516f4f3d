// Dialogs from a real template: layout in dialog units, combo boxes, check boxes and an edit control driven by
// taps and keys, the notifications they send, the result and the log, and every window and object returned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../modules/demo_app/demo_ids.h"
#include "kernel/device.h"
#include "support/last_error.h"
#include "support/sequence.h"
#include "ui_fixture.h"

using testing_support::setLastErrorSentinel;

namespace ui_tests {
namespace {

struct Notice {
  int id;
  int code;
  LRESULT selection;  // the combo box's CB_GETCURSEL when the notification arrived
};

std::vector<Notice>& notices() {
  static std::vector<Notice> list;
  return list;
}
LPARAM& initParam() {
  static LPARAM value;
  return value;
}

INT_PTR CALLBACK recordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initParam() = lParam;
      for (int day = 1; day <= 30; ++day)
        SendDlgItemMessageW(dialog, IDC_DAYS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(day).c_str()));
      SendDlgItemMessageW(dialog, IDC_SIZE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Small"));
      SendDlgItemMessageW(dialog, IDC_SIZE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Large"));
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id == IDOK ? 7 : 3);
        return TRUE;
      }
      LRESULT selection = id == IDC_DAYS ? SendDlgItemMessageW(dialog, IDC_DAYS, CB_GETCURSEL, 0, 0) : 0;
      notices().push_back({id, code, selection});
      // Refusing a choice as it is made: back to the first item, and a message box.
      if (id == IDC_SIZE && code == CBN_SELENDOK && SendDlgItemMessageW(dialog, IDC_SIZE, CB_GETCURSEL, 0, 0) == 1) {
        SendDlgItemMessageW(dialog, IDC_SIZE, CB_SETCURSEL, 0, 0);
        MessageBoxW(dialog, L"Not that one", L"Error", MB_OK);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

class DialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    notices().clear();
    installModule("DemoApp.exe");
    module = LoadLibraryW(L"DemoApp.exe");
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    FreeLibrary(module);
    UiTest::TearDown();
  }
  INT_PTR run(LPARAM param = 0) {
    return DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, recordingDialog, param);
  }
  // The active dialog, as the steps find it.
  static HWND dialog() { return GetActiveWindow(); }
  static HWND item(int id) { return GetDlgItem(dialog(), id); }
  // The control's notifications while the dialog ran (the focus it loses as the dialog goes is left out).
  std::vector<int> codesOf(int id) const {
    std::vector<int> codes;
    for (const Notice& n : notices())
      if (n.id == id) codes.push_back(n.code);
    if (!codes.empty() && (codes.back() == CBN_KILLFOCUS || codes.back() == EN_KILLFOCUS)) codes.pop_back();
    return codes;
  }
  HMODULE module = nullptr;
};

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
  RECT mapped{50, 10, 110, 0}, combo{}, label{};
  steps.add([&] {
    MapDialogRect(dialog(), &mapped);
    GetWindowRect(item(IDC_DAYS), &combo);
    GetWindowRect(item(IDC_LABEL), &label);
    EndDialog(dialog(), 1);
  });
  EXPECT_EQ(run(42), 1);
  EXPECT_EQ(initParam(), 42);
  RECT client{};
  // The combo box's left and width follow the dialog units; its field is one line high, not the list height.
  EXPECT_EQ(combo.right - combo.left, mapped.right - mapped.left);
  EXPECT_LT(combo.bottom - combo.top, 30);
  EXPECT_GT(combo.bottom - combo.top, 12);
  (void)client;
  EXPECT_GT(label.right, label.left);
}

TEST_F(DialogTest, StaticTextsFollowAlignmentAndThePrefixRule) {
  std::optional<RECT> contact, days;
  RECT labelRect{};
  steps.add([&] {
    contact = screenText(L"Bugs & ideas : demo");
    days = screenText(L"Days :");
    GetWindowRect(item(IDC_LABEL), &labelRect);
    EndDialog(dialog(), 0);
  });
  run();
  ASSERT_TRUE(contact.has_value());
  ASSERT_TRUE(days.has_value());
  // RTEXT: the text ends at the control's right edge.
  EXPECT_NEAR(days->right, labelRect.right, 1);
  EXPECT_GT(days->left, labelRect.left + 5);
}

TEST_F(DialogTest, ChoosingAComboItemByTapsNotifiesSelEndOkThenSelChange) {
  LRESULT chosen = -2;
  steps.add([&] { tapWindow(item(IDC_DAYS)); });
  // The list shows the first items only: item 1 is in view, tapped by its text on the screen.
  steps.add([&] { tapCentre(*screenText(L"2")); });
  steps.add([&] {
    chosen = SendMessageW(item(IDC_DAYS), CB_GETCURSEL, 0, 0);
    EndDialog(dialog(), 0);
  });
  run();
  EXPECT_EQ(chosen, 1);
  testing_support::expectSequence("chosen by taps", codesOf(IDC_DAYS),
                                  {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE});
  // The selection is already the new one when CBN_SELENDOK arrives.
  for (const Notice& n : notices()) {
    if (n.code == CBN_SELENDOK) {
      EXPECT_EQ(n.selection, 1);
    }
  }
}

TEST_F(DialogTest, AMessageBoxShownOnSelEndOkTakesTheNextTaps) {
  LRESULT selection = -2;
  bool boxShown = false;
  steps.add([&] { tapWindow(item(IDC_SIZE)); });
  steps.add([&] { tapCentre(*screenText(L"Large")); });
  steps.add([&] {
    boxShown = screenShows(L"Not that one");
    tapCentre(*screenText(L"OK"));
  });
  steps.add([&] {
    selection = SendMessageW(item(IDC_SIZE), CB_GETCURSEL, 0, 0);
    EndDialog(dialog(), 0);
  });
  run();
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(device::eventLog().lines()[device::eventLog().lines().size() - 2],
            "message box \"Not that one\" caption \"Error\" style 0x00000000 answer IDOK");
}

TEST_F(DialogTest, ALongListScrollsAndATapOutsideCancels) {
  bool scrolled = false;
  steps.add([&] { tapWindow(item(IDC_DAYS)); });
  steps.add([&] {
    ASSERT_FALSE(screenShows(L"9"));
    // The list's scroll bar: its down arrow sits at the list's bottom right.
    HWND list = GetWindow(GetDesktopWindow(), GW_CHILD);
    RECT r;
    GetWindowRect(list, &r);
    for (int i = 0; i < 8; ++i) tap(r.right - 4, r.bottom - 4);
  });
  steps.add([&] {
    scrolled = screenShows(L"9");
    tap(5, 300);  // outside the list
  });
  steps.add([&] { EndDialog(dialog(), 0); });
  run();
  EXPECT_TRUE(scrolled);
  std::vector<int> codes = codesOf(IDC_DAYS);
  EXPECT_EQ(codes.back(), CBN_CLOSEUP);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELENDCANCEL), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 0);
}

TEST_F(DialogTest, ComboBoxMessages) {
  struct Row {
    UINT message;
    WPARAM wParam;
    LRESULT expected;
  };
  std::vector<Row> rows = {
      {CB_GETCOUNT, 0, 30}, {CB_SETCURSEL, 4, 4}, {CB_GETCURSEL, 0, 4},
      {CB_SETCURSEL, static_cast<WPARAM>(-1), CB_ERR}, {CB_GETCURSEL, 0, CB_ERR}, {CB_SETCURSEL, 30, CB_ERR},
      {CB_RESETCONTENT, 0, TRUE}, {CB_GETCOUNT, 0, 0},
  };
  std::vector<LRESULT> results;
  wchar_t text[16] = {};
  LRESULT length = 0;
  std::wstring shownAfterClear = L"x";
  steps.add([&] {
    HWND combo = item(IDC_DAYS);
    length = SendMessageW(combo, CB_GETLBTEXT, 11, reinterpret_cast<LPARAM>(text));
    for (const Row& row : rows) {
      results.push_back(SendMessageW(combo, row.message, row.wParam, 0));
      if (row.message == CB_SETCURSEL && row.expected == CB_ERR) shownAfterClear = screenShows(L"5") ? L"5" : L"";
    }
    EndDialog(dialog(), 0);
  });
  run();
  EXPECT_EQ(std::wstring(text), L"12");
  EXPECT_EQ(length, 2);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(results[i], rows[i].expected) << "row " << i;
  EXPECT_EQ(shownAfterClear, L"");
}

TEST_F(DialogTest, ADropDownFieldTakesTypingAndADropDownListTakesNone) {
  wchar_t sizeText[16] = {}, daysText[16] = {};
  steps.add([&] {
    SetFocus(item(IDC_SIZE));
    typeChars(L"Mb\bx");
  });
  steps.add([&] {
    GetWindowTextW(item(IDC_SIZE), sizeText, 16);
    SetFocus(item(IDC_DAYS));
    typeChars(L"9");
  });
  steps.add([&] {
    GetWindowTextW(item(IDC_DAYS), daysText, 16);
    EndDialog(dialog(), 0);
  });
  run();
  EXPECT_STREQ(sizeText, L"Mx");
  EXPECT_STREQ(daysText, L"");
  std::vector<int> sizeCodes = codesOf(IDC_SIZE), daysCodes = codesOf(IDC_DAYS);
  EXPECT_EQ(std::count(sizeCodes.begin(), sizeCodes.end(), CBN_EDITCHANGE), 4);
  EXPECT_EQ(std::count(daysCodes.begin(), daysCodes.end(), CBN_EDITCHANGE), 0);
}

TEST_F(DialogTest, ATapTogglesAnAutoCheckBoxAndBmMessagesReadIt) {
  std::vector<LRESULT> states;
  steps.add([&] {
    states.push_back(SendMessageW(item(IDC_LOCATION), BM_GETCHECK, 0, 0));
    tapWindow(item(IDC_LOCATION));
  });
  steps.add([&] {
    states.push_back(IsDlgButtonChecked(dialog(), IDC_LOCATION));
    tapWindow(item(IDC_LOCATION));
  });
  steps.add([&] {
    states.push_back(SendMessageW(item(IDC_LOCATION), BM_GETCHECK, 0, 0));
    CheckDlgButton(dialog(), IDC_LOCATION, BST_CHECKED);
    states.push_back(SendMessageW(item(IDC_LOCATION), BM_GETCHECK, 0, 0));
    EndDialog(dialog(), 0);
  });
  run();
  EXPECT_EQ(states, (std::vector<LRESULT>{BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
  testing_support::expectSequence("tapped twice", codesOf(IDC_LOCATION), {BN_CLICKED, BN_CLICKED});
}

TEST_F(DialogTest, TypingIntoAnEditControlNotifiesAndWmGetTextKeepsItsLimit) {
  wchar_t small[4] = {};
  LRESULT copied = 0, length = 0;
  bool shown = false;
  steps.add([&] { tapWindow(item(IDC_NAME)); });
  steps.add([&] {
    typeChars(L"Bob");
    key(VK_BACK);
    typeChars(L"by");
  });
  steps.add([&] {
    copied = SendMessageW(item(IDC_NAME), WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small));
    length = SendMessageW(item(IDC_NAME), WM_GETTEXTLENGTH, 0, 0);
    shown = screenShows(L"Boby");
    tapWindow(item(IDC_LOCATION));
  });
  steps.add([&] { EndDialog(dialog(), 0); });
  run();
  EXPECT_EQ(std::wstring(small), L"Bob");
  EXPECT_EQ(copied, 3);
  EXPECT_EQ(length, 4);
  EXPECT_TRUE(shown);
  std::vector<int> codes = codesOf(IDC_NAME);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), EN_SETFOCUS);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_KILLFOCUS), 0);  // the last one left out: the tap elsewhere
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 6);
}

TEST_F(DialogTest, EnterAndEscapeEndTheDialogAndBothAreLogged) {
  steps.add([&] { key(VK_RETURN); });
  EXPECT_EQ(run(), 7);
  steps.add([&] { key(VK_ESCAPE); });
  EXPECT_EQ(run(), 3);
  const auto& lines = device::eventLog().lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "dialog opened \"Demo settings\""), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "dialog closed \"Demo settings\" result 7"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "dialog closed \"Demo settings\" result 3"), lines.end());
}

TEST_F(DialogTest, EnterAndEscapeInAnOpenListAreTheListsNotTheDialogs) {
  LRESULT chosen = -2;
  bool closedByEnter = false, closedByEscape = false;
  steps.add([&] { tapWindow(item(IDC_DAYS)); });
  steps.add([&] {
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
  });
  steps.add([&] {
    chosen = SendMessageW(item(IDC_DAYS), CB_GETCURSEL, 0, 0);
    closedByEnter = !SendMessageW(item(IDC_DAYS), CB_GETDROPPEDSTATE, 0, 0);
    tapWindow(item(IDC_DAYS));
  });
  steps.add([&] { key(VK_ESCAPE); });
  steps.add([&] {
    closedByEscape = !SendMessageW(item(IDC_DAYS), CB_GETDROPPEDSTATE, 0, 0);
    EndDialog(dialog(), 5);
  });
  EXPECT_EQ(run(), 5);
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(closedByEnter);
  EXPECT_TRUE(closedByEscape);
  std::vector<int> codes = codesOf(IDC_DAYS);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELENDOK), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELENDCANCEL), 1);
}

TEST_F(DialogTest, OpeningAndClosingReturnsEveryWindowAndObject) {
  // A first run settles what the device keeps for good (classes, the font cache).
  steps.add([&] { EndDialog(dialog(), 0); });
  run();
  auto before = device::accounting().snapshot();
  steps.add([&] { tapWindow(item(IDC_DAYS)); });
  steps.add([&] { EndDialog(dialog(), 0); });  // with the list still open
  run();
  EXPECT_EQ(device::accounting().snapshot(), before);
}

TEST_F(DialogTest, AnOwnerInsideTheDesktopLeavesTheDesktopEnabled) {
  // As the Today screen's item windows are: children of the desktop window.
  HWND item = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 30, 240, 80, GetDesktopWindow(), nullptr,
                              nullptr, nullptr);
  ASSERT_NE(item, nullptr);
  bool desktopEnabled = false;
  steps.add([&] {
    desktopEnabled = IsWindowEnabled(GetDesktopWindow());
    EndDialog(dialog(), 5);
  });
  EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_SETTINGS), item, recordingDialog, 0), 5);
  EXPECT_TRUE(desktopEnabled);
}

TEST_F(DialogTest, ATitleBarUncoveredByAPopupIsDrawnAgain) {
  bool covered = true, shownAgain = false;
  steps.add([&] {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Over the title");
    steps.add([&] {
      covered = !screenShows(L"Demo settings");
      key(VK_ESCAPE);
    });
    RECT frame;
    GetWindowRect(dialog(), &frame);
    TrackPopupMenuEx(menu, 0, 8, frame.top + 2, dialog(), nullptr);
    DestroyMenu(menu);
    user::pumpUntilIdle();
    shownAgain = screenShows(L"Demo settings");
    EndDialog(dialog(), 0);
  });
  run();
  EXPECT_TRUE(covered);
  EXPECT_TRUE(shownAgain);
}

INT_PTR CALLBACK endsAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(dialog, 9);
  return message == WM_INITDIALOG;
}

TEST_F(DialogTest, EndDialogDuringWmInitDialogEndsItUnshown) {
  recordingDialog(nullptr, WM_NULL, 0, 0);
  auto before = device::accounting().snapshot();
  EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, endsAtOnce, 0), 9);
  EXPECT_EQ(steps.left(), 0u);
  EXPECT_FALSE(screenShows(L"Demo settings"));
  EXPECT_EQ(device::accounting().snapshot(), before);
}

TEST_F(DialogTest, TabMovesTheFocusThroughTheTabStopsInTemplateOrder) {
  std::vector<int> focused;
  for (int i = 0; i < 5; ++i) {
    steps.add([&] {
      focused.push_back(GetDlgCtrlID(GetFocus()));
      key(VK_TAB);
    });
  }
  steps.add([&] { EndDialog(dialog(), 0); });
  run();
  // The statics are no tab stops; after the last control Tab comes back to the first.
  EXPECT_EQ(focused, (std::vector<int>{IDC_DAYS, IDC_SIZE, IDC_LOCATION, IDC_NAME, IDC_DAYS}));
}

INT_PTR CALLBACK answersThroughMsgResult(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_USER + 1) return FALSE;
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1234);
  return TRUE;
}

TEST_F(DialogTest, AHandledMessageAnswersWithDwlpMsgResult) {
  LRESULT handled = 0, unhandled = -1;
  steps.add([&] {
    handled = SendMessageW(dialog(), WM_USER + 1, 0, 0);
    unhandled = SendMessageW(dialog(), WM_USER + 2, 0, 0);
    EndDialog(dialog(), 0);
  });
  DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, answersThroughMsgResult, 0);
  EXPECT_EQ(handled, 1234);
  EXPECT_EQ(unhandled, 0);
}

TEST_F(DialogTest, TheTemplateFaceIsDrawnInTahomaAndTheEndOfInputEndsTheDialogWithZero) {
  LOGFONTW font{};
  steps.add([&] {
    HFONT used = reinterpret_cast<HFONT>(SendMessageW(dialog(), WM_GETFONT, 0, 0));
    GetObjectW(used, sizeof font, &font);
  });
  // No EndDialog: the steps run out, as a scenario that ends with the dialog open.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");  // the template asks for Verdana
  EXPECT_EQ(font.lfHeight, -11);                        // 8 points at 96 dots per inch
  EXPECT_EQ(device::eventLog().lines().back(), "dialog closed \"Demo settings\" result 0");
}

TEST_F(DialogTest, BadArgumentsFailWithTheDeviceErrors) {
  setLastErrorSentinel();
  EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(999), nullptr, recordingDialog, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_SETTINGS), reinterpret_cast<HWND>(0x1234), recordingDialog, 0),
            -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(EndDialog(reinterpret_cast<HWND>(0x1234), 0));
  EXPECT_EQ(GetDlgItem(GetDesktopWindow(), 77), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
}

}  // namespace
}  // namespace ui_tests
