// MessageBoxW: the box's buttons for each style, the answer a tap gives, arranged answers and the log line.
#include <gtest/gtest.h>

#include "kernel/device.h"
#include "ui_fixture.h"
#include "user/popup_menu.h"

namespace ui_tests {
namespace {

using MessageBoxTest = UiTest;

TEST_F(MessageBoxTest, EachStyleShowsItsButtonsAndATapAnswers) {
  struct Row {
    UINT style;
    const wchar_t* tapped;
    int answer;
    const wchar_t* absent;  // a button this style does not have
  };
  const Row rows[] = {
      {MB_OK, L"OK", IDOK, L"Cancel"},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, L"Cancel", IDCANCEL, L"Yes"},
      {MB_YESNO | MB_ICONQUESTION, L"No", IDNO, L"OK"},
      {MB_YESNO, L"Yes", IDYES, L"Cancel"},
      {MB_ABORTRETRYIGNORE | MB_ICONHAND, L"Ignore", IDIGNORE, L"Cancel"},
      {MB_ABORTRETRYIGNORE, L"Abort", IDABORT, L"OK"},
      {MB_RETRYCANCEL, L"Retry", IDRETRY, L"OK"},
  };
  for (const Row& row : rows) {
    bool caption = false, text = false, absent = true;
    steps.add([&] {
      caption = screenShows(L"Caption");
      text = screenShows(L"Some text");
      absent = screenShows(row.absent);
      tapCentre(*screenText(row.tapped));
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"Some text", L"Caption", row.style), row.answer);
    EXPECT_TRUE(caption);
    EXPECT_TRUE(text);
    EXPECT_FALSE(absent);
    user::pumpUntilIdle();
    EXPECT_FALSE(screenShows(L"Some text"));
  }
}

TEST_F(MessageBoxTest, EnterGivesTheDefaultButtonAndEscapeCancelsWhereItCan) {
  struct Row {
    UINT style;
    UINT firstKey;
    int answer;
    int focused;  // the default button, which has the focus
  };
  // A box of Yes and No, or of Abort, Retry and Ignore, has no way out by Escape: the key is ignored and Enter
  // answers next. A default beyond the box's buttons is its first.
  const Row rows[] = {
      {MB_OK, VK_ESCAPE, IDOK, IDOK},
      {MB_OKCANCEL, VK_ESCAPE, IDCANCEL, IDOK},
      {MB_OKCANCEL, VK_RETURN, IDOK, IDOK},
      {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL, IDYES},
      {MB_YESNO, VK_ESCAPE, IDYES, IDYES},
      {MB_YESNO, VK_RETURN, IDYES, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE, VK_ESCAPE, IDABORT, IDABORT},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, VK_RETURN, IDRETRY, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, VK_ESCAPE, IDIGNORE, IDIGNORE},
      {MB_RETRYCANCEL, VK_ESCAPE, IDCANCEL, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON3, VK_RETURN, IDOK, IDOK},
  };
  for (const Row& row : rows) {
    int focused = 0;
    steps.add([&] {
      focused = static_cast<int>(GetWindowLongW(GetFocus(), GWL_ID));
      key(row.firstKey);
    });
    steps.add([&] { key(VK_RETURN); });
    EXPECT_EQ(MessageBoxW(nullptr, L"Text", L"Keys", row.style), row.answer) << row.style << " " << row.firstKey;
    EXPECT_EQ(focused, row.focused) << row.style;
    while (steps.left()) steps.next();  // the second key, when the first one answered, goes nowhere
    user::pumpUntilIdle();
  }
}

TEST_F(MessageBoxTest, TheBoxIsLoggedWithTextCaptionStyleAndAnswer) {
  steps.add([&] { key(VK_RETURN); });
  MessageBoxW(nullptr, L"Are you sure you want to delete this item?", L"Delete Item", MB_YESNO);
  EXPECT_EQ(device::eventLog().lines().back(),
            "message box \"Are you sure you want to delete this item?\" caption \"Delete Item\" style 0x00000004 "
            "answer IDYES");
}

TEST_F(MessageBoxTest, ABoxWithoutCaptionIsCalledError) {
  user::popups::arrangeMessageBoxAnswers({IDOK});
  MessageBoxW(nullptr, L"Text", nullptr, MB_OK);
  EXPECT_EQ(device::eventLog().lines().back(), "message box \"Text\" caption \"Error\" style 0x00000000 answer IDOK (arranged)");
}

TEST_F(MessageBoxTest, ArrangedAnswersAreGivenInOrderWithoutABox) {
  user::popups::arrangeMessageBoxAnswers({IDNO, IDOK});
  EXPECT_EQ(MessageBoxW(nullptr, L"First", L"One", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, L"Second", L"Two", MB_OK), IDOK);
  EXPECT_EQ(steps.left(), 0u);
  EXPECT_EQ(device::eventLog().lines().back(), "message box \"Second\" caption \"Two\" style 0x00000000 answer IDOK (arranged)");
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsOpenAndNothingIsLeftAfter) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr, nullptr, nullptr);
  auto before = device::accounting().snapshot();
  bool enabledDuring = true;
  steps.add([&] {
    enabledDuring = IsWindowEnabled(owner);
    key(VK_RETURN);
  });
  EXPECT_EQ(MessageBoxW(owner, L"Text", L"Box", MB_OK), IDOK);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(device::accounting().snapshot(), before);
  EXPECT_EQ(MessageBoxW(reinterpret_cast<HWND>(0x1234), L"Text", L"Box", MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
}  // namespace ui_tests
