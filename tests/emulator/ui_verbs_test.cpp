// The verbs of menus, message boxes, dialogs and the shell in-process: what they refuse, and a tall menu
// scrolled to its item.
#include <gtest/gtest.h>

#include <sstream>

#include "script.h"
#include "support/device_fixture.h"
#include "windows.h"

namespace emulator {
namespace {

class UiVerbsTest : public testing_support::DeviceTest {
 protected:
  bool run(const std::string& text) {
    out.str("");
    script = std::make_unique<Script>(text, out);
    user::setInputSource(script.get());
    bool ok = script->run();
    user::setInputSource(nullptr);
    return ok;
  }
  std::ostringstream out;
  std::unique_ptr<Script> script;
};

TEST_F(UiVerbsTest, VerbsRefuseWhatIsNotOnTheScreen) {
  struct Row {
    const char* line;
    const char* reason;
  };
  const Row rows[] = {
      {"menu Open", "no popup menu is open"},
      {"answer IDOK", "no message box is open"},
      {"answer YES", "unknown answer YES (IDOK, IDCANCEL, IDYES or IDNO)"},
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
  WNDCLASSW wc{};
  wc.lpfnWndProc = menuOwner;
  wc.lpszClassName = L"MenuOwner";
  RegisterClassW(&wc);
  CreateWindowExW(0, L"MenuOwner", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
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

}  // namespace
}  // namespace emulator
