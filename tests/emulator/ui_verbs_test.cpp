// The verbs of menus, message boxes, dialogs and the shell in-process: what they refuse, and a tall menu
// scrolled to its item.
#include <gtest/gtest.h>

#include <sstream>

#include "script_fixture.h"
#include "support/device_fixture.h"
#include "windows.h"

namespace emulator {
namespace {

using UiVerbsTest = ScriptTest;

TEST_F(UiVerbsTest, VerbsRefuseWhatIsNotOnTheScreen) {
  struct Row {
    const char* line;
    const char* reason;
  };
  const Row rows[] = {
      {"menu Open", "no popup menu is open"},
      {"answer IDOK", "no message box is open"},
      {"answer YES", "unknown answer YES (IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE)"},
      {"dialog ok", "no dialog is open"},
      {"dialog select 1004 2", "no dialog is open"},
      {"key NOSUCHKEY", "unknown key NOSUCHKEY"},
      {"launch nothing.exe", "cannot launch nothing.exe: no such file"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(run(row.line)) << row.line;
    EXPECT_EQ(script->failureReason(), row.reason) << row.line;
  }
}

int& boxAnswer() {
  static int answer;
  return answer;
}

LRESULT CALLBACK boxOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN)
    boxAnswer() = MessageBoxW(window, L"Cannot read the card", L"Import", static_cast<UINT>(wParam));
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(UiVerbsTest, AnswerTapsTheNamedButtonOfEachStyle) {
  HWND owner = fullScreenWindow(L"BoxOwner", boxOwner);
  struct Row {
    UINT style;
    const char* answer;
    int expected;
  } rows[] = {
      {MB_ABORTRETRYIGNORE, "IDABORT", IDABORT},
      {MB_ABORTRETRYIGNORE, "IDRETRY", IDRETRY},
      {MB_ABORTRETRYIGNORE, "IDIGNORE", IDIGNORE},
      {MB_RETRYCANCEL, "IDRETRY", IDRETRY},
      {MB_RETRYCANCEL, "IDCANCEL", IDCANCEL},
  };
  for (const Row& row : rows) {
    boxAnswer() = 0;
    // The tap's wParam carries the style to the owner, which opens the box; the next line answers it.
    PostMessageW(owner, WM_LBUTTONDOWN, row.style, MAKELPARAM(100, 100));
    EXPECT_TRUE(run(std::string("answer ") + row.answer)) << script->failureMessage();
    EXPECT_EQ(boxAnswer(), row.expected) << row.answer;
  }
  PostMessageW(owner, WM_LBUTTONDOWN, MB_RETRYCANCEL, MAKELPARAM(100, 100));
  EXPECT_FALSE(run("answer IDIGNORE"));
  EXPECT_EQ(script->failureReason(), "the open message box has no button for IDIGNORE");
  DestroyWindow(owner);
}

HMENU& shownMenu() {
  static HMENU menu;
  return menu;
}
UINT& chosenCommand() {
  static UINT command;
  return command;
}

LRESULT CALLBACK menuOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN)
    chosenCommand() = static_cast<UINT>(TrackPopupMenuEx(shownMenu(), TPM_RETURNCMD, 10, 10, window, nullptr));
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(UiVerbsTest, MenuChoosesByTextScrollingATallMenuAndRefusesGreyedOrUnknownItems) {
  ASSERT_NE(fullScreenWindow(L"MenuOwner", menuOwner), nullptr);
  shownMenu() = CreatePopupMenu();
  for (int i = 0; i < 25; ++i) AppendMenuW(shownMenu(), MF_STRING, 100 + i, (L"Item &" + std::to_wstring(i)).c_str());
  AppendMenuW(shownMenu(), MF_STRING | MF_GRAYED, 999, L"Greyed");

  EXPECT_TRUE(run("tap 100 100\nmenu \"item 24\"")) << script->failureMessage();
  EXPECT_EQ(chosenCommand(), 124u);
  EXPECT_FALSE(run("tap 100 100\nmenu Greyed"));
  EXPECT_EQ(script->failureReason(), "the menu item \"Greyed\" is greyed");
  EXPECT_FALSE(run("tap 100 100\nmenu Missing"));
  EXPECT_EQ(script->failureReason().rfind("the open menu has no item \"Missing\" (it has \"Item 0\", ", 0), 0u);
  DestroyMenu(shownMenu());
}

INT_PTR CALLBACK plainDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

LRESULT CALLBACK dialogOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    // A template in memory: a dialog with one check box (id 10) and one static (id 11).
    alignas(4) static const WORD kTemplate[] = {
        // DLGTEMPLATE: style WS_POPUP | WS_CAPTION | DS_SETFONT, no extended style, 2 items, 0 0 100 60
        0x0040, 0x80C0, 0, 0, 2, 0, 0, 100, 60,
        0, 0, L'T', 0,                 // no menu, default class, title "T"
        8, L'T', L'a', L'h', L'o', L'm', L'a', 0,  // 8 points, "Tahoma"
        0,                                         // padding to the item's DWORD
        // item 1: BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5 5 80 12, id 10, BUTTON, "Box"
        0x0003, 0x5001, 0, 0, 5, 5, 80, 12, 10, 0xFFFF, 0x0080, L'B', L'o', L'x', 0, 0,
        // item 2: SS_LEFT | WS_CHILD | WS_VISIBLE, 5 25 80 10, id 11, STATIC, "S"
        0x0000, 0x5000, 0, 0, 5, 25, 80, 10, 11, 0xFFFF, 0x0082, L'S', 0, 0};
    DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(kTemplate), window, plainDialog, 0);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(UiVerbsTest, DialogVerbsNameTheControlThatCannotDoWhatTheLineAsks) {
  ASSERT_NE(fullScreenWindow(L"DialogOwner", dialogOwner), nullptr);
  struct Row {
    const char* line;
    const char* reason;
  };
  const Row rows[] = {
      {"dialog check 99 1", "the dialog has no control 99"},
      {"dialog check 11 1", "control 11 is not a check box"},
      {"dialog check 10 2", "the check state is 0 or 1, not 2"},
      {"dialog select 10 0", "control 10 is not a combo box"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(run(std::string("tap 200 300\n") + row.line)) << row.line;
    EXPECT_EQ(script->failureReason(), row.reason) << row.line;
  }
  EXPECT_TRUE(run("tap 200 300\ndialog check 10 1\ndialog check 10 0\ndialog cancel")) << script->failureMessage();
}

}  // namespace
}  // namespace emulator
