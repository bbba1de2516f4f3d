// The taskbar: the work area it leaves, its title, clock and button for the foreground window, and its taps.
#include <gtest/gtest.h>

#include "../user/ui_fixture.h"
#include "aygshell.h"
#include "kernel/device.h"
#include "shell/start_menu.h"
#include "shell/taskbar.h"
#include "support/message_sequence.h"
#include "today/today_settings.h"
#include "today/today_screen.h"

namespace ui_tests {
namespace {

// Static so that the window procedure, which knows nothing of the fixture, can fill it.
std::vector<testing_support::RecordedMessage>& received() {
  static std::vector<testing_support::RecordedMessage> commands;
  return commands;
}

// Records a command and then leaves it to the default procedure, so IDOK does not close the
// window; tests destroy it themselves.
LRESULT CALLBACK programWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) received().push_back({window, message, wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

// Registers the window class and clears the recorded commands for each test, but does not start
// the shell: tests that need the taskbar do so themselves, which lets the first one look at the
// screen before it exists.
class TaskbarTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    received().clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = programWindow;
    wc.lpszClassName = L"TaskbarProgram";
    RegisterClassW(&wc);
  }
  // Position and size are left to the system, so the window shows where default placement puts it.
  // exStyle lets a test ask for the ok button in the caption.
  HWND program(const wchar_t* title, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, L"TaskbarProgram", title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  }
};

// The expectation inside means a failed query is reported here, while the caller goes on with an
// empty rectangle.
RECT workArea() {
  RECT area{};
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  return area;
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(TaskbarTest, TheTaskbarTakesTheTopBandAndDefaultWindowsTheRest) {
  EXPECT_TRUE(same(workArea(), RECT{0, 0, 240, 320}));  // no shell yet: the whole screen
  shell::startShell();
  shell::startShell();  // once per device
  // The top 26 of 320 rows go to the taskbar, leaving 294 for programs.
  EXPECT_TRUE(same(workArea(), RECT{0, 26, 240, 320}));
  RECT bar{};
  GetWindowRect(shell::taskbarWindow(), &bar);
  EXPECT_TRUE(same(bar, RECT{0, 0, 240, 26}));
  RECT window{};
  GetWindowRect(program(L"Demo"), &window);
  EXPECT_TRUE(same(window, RECT{0, 26, 240, 320}));

  // One rectangle is a single pixel wider than the screen, the other has top and bottom both at 30
  // and so no height. Neither may become the work area.
  RECT outside{0, 0, 241, 320}, empty{0, 30, 240, 30};
  EXPECT_FALSE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &outside, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &empty, 0));
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoW(0x1234, 0, &outside, 0));
}

TEST_F(TaskbarTest, FullScreenDialogsFillTheWorkAreaAndPlainOnesStopAtTheMenuBar) {
  shell::startShell();
  struct Row {
    DWORD flags;
    // The plain dialog ends at 294, 26 rows above the bottom, where a menu bar would stand. The
    // full-screen one runs down to 320, but still starts below the taskbar.
    RECT expected;
  } rows[] = {{SHIDIF_SIZEDLGFULLSCREEN, {0, 26, 240, 320}}, {SHIDIF_SIZEDLG, {0, 26, 240, 294}}};
  for (const Row& row : rows) {
    HWND dialog = program(L"Dialog");
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, row.flags};
    ASSERT_TRUE(SHInitDialog(&info));
    RECT rect{};
    GetWindowRect(dialog, &rect);
    EXPECT_TRUE(same(rect, row.expected)) << rect.top << " " << rect.bottom;
    DestroyWindow(dialog);
  }
}

TEST_F(TaskbarTest, TheTitleAndButtonFollowTheForegroundWindow) {
  // 9:05:30 is chosen so that the clock text shows the hour without a leading zero, the minute
  // with one, and no seconds.
  setLocalTime(2026, 1, 15, 9, 5, 30);
  shell::startShell();
  std::string error;
  ASSERT_TRUE(today::start(&error)) << error;
  user::pumpUntilIdle();
  // With the Today screen in front there is no program to close, hence "Start" and no button.
  EXPECT_EQ(shell::taskbarTitle(), L"Start");
  EXPECT_EQ(shell::taskbarButton(), shell::TaskbarButton::None);
  EXPECT_TRUE(screenShows(L"Start"));
  EXPECT_TRUE(screenShows(L"9:05 AM"));

  HWND demo = program(L"Demo");
  user::pumpUntilIdle();
  EXPECT_TRUE(screenShows(L"Demo"));
  EXPECT_FALSE(screenShows(L"Start"));
  EXPECT_EQ(shell::taskbarButton(), shell::TaskbarButton::Close);
  SetWindowTextW(demo, L"A program title far too long for the band");
  user::pumpUntilIdle();
  // The stored title stays whole; only the painted text is shortened, which is why the check below
  // reads the screen's text items.
  EXPECT_EQ(shell::taskbarTitle(), L"A program title far too long for the band");
  bool cut = false;
  // Looks only at text that ends within the top 26 rows, and asks for more than three characters
  // so that dots alone do not count as a shortened title.
  for (const auto& item : gdi::screen().texts.items())
    cut |= item.rect.bottom <= 26 && item.text.size() > 3 && item.text.substr(item.text.size() - 3) == L"...";
  EXPECT_TRUE(cut);  // shortened with an ellipsis before the clock
  SetWindowTextW(demo, L"Demo 2");
  user::pumpUntilIdle();
  EXPECT_TRUE(screenShows(L"Demo 2"));

  // ×: the program goes behind the Today screen and keeps running.
  tapCentre(shell::rightButtonRect());
  user::pumpUntilIdle();
  EXPECT_TRUE(IsWindow(demo));
  EXPECT_EQ(GetForegroundWindow(), today::screenWindow());
  EXPECT_TRUE(screenShows(L"Start"));
  SetForegroundWindow(demo);
  user::pumpUntilIdle();
  EXPECT_TRUE(screenShows(L"Demo 2"));

  HWND done = program(L"Done", WS_EX_CAPTIONOKBTN);
  user::pumpUntilIdle();
  EXPECT_EQ(shell::taskbarButton(), shell::TaskbarButton::Ok);
  EXPECT_TRUE(screenShows(L"ok"));
  tapCentre(shell::rightButtonRect());
  user::pumpUntilIdle();
  // The list holds this one message, so the earlier tap on the close button sent the first program
  // no command at all.
  testing_support::expectSequence("ok button", received(), {{done, WM_COMMAND, IDOK}});
  DestroyWindow(done);
  // Destroying the front window brings the next program forward, which the title then has to
  // follow.
  EXPECT_EQ(GetForegroundWindow(), demo);  // the next program, never the taskbar
  user::pumpUntilIdle();
  EXPECT_TRUE(screenShows(L"Demo 2"));
  DestroyWindow(demo);
  today::stop();
}

TEST_F(TaskbarTest, TheClockTurnsWithTheMinute) {
  // Two seconds before the hour, so a step of 2000 ms lands exactly on 14:00:00 and changes hour
  // and minute together.
  setLocalTime(2026, 1, 15, 13, 59, 58);
  shell::startShell();
  user::pumpUntilIdle();
  EXPECT_TRUE(screenShows(L"1:59 PM"));
  user::advanceClock(2000);
  EXPECT_TRUE(screenShows(L"2:00 PM"));
  EXPECT_FALSE(screenShows(L"1:59 PM"));
}

TEST_F(TaskbarTest, TheStartMenuListsTodayTheProgramsAndSettings) {
  installModule("DemoApp.exe");
  std::vector<std::wstring> names;
  for (const shell::StartEntry& entry : shell::startMenuEntries()) names.push_back(entry.text);
  // Today comes first and Settings last, with the programs between them in alphabetical order. The
  // installed DemoApp.exe is listed without its extension.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Today", L"Calendar", L"Contacts", L"DemoApp", L"Tasks", L"Settings"}));
}

TEST_F(TaskbarTest, StartOpensTheMenuAndATapOutsideOrEscapeLeavesIt) {
  shell::startShell();
  user::pumpUntilIdle();
  // Baseline taken with the taskbar already up, so the later counts differ only by the Settings
  // window.
  size_t windows = user::visibleTopLevelWindows().size();
  struct Row {
    std::function<void()> leave;
    // Each row leaves the open menu in its own way. The Settings row has to stay last, because the
    // checks after the loop use the window it opens.
    const char* logged;
  } rows[] = {
      {[] { tap(200, 300); }, "start menu cancelled"},
      {[] { key(VK_ESCAPE); }, "start menu cancelled"},
      {[] {
         std::string error;
         tapCentre(*shell::startEntryOnScreen(L"Settings", &error));
       },
       "start menu chose \"Settings\""},
  };
  for (const Row& row : rows) {
    bool wasOpen = false;
    // Runs while the menu is open; finding the Today entry proves that before the menu is left.
    // The first two rows log the same text, so wasOpen is what shows that the menu opened again
    // for the second.
    steps.add([&] {
      std::string error;
      wasOpen = shell::startEntryOnScreen(L"Today", &error).has_value();
      row.leave();
    });
    tapCentre(shell::startButtonRect());
    user::pumpUntilIdle();
    EXPECT_TRUE(wasOpen);
    // Compares the last line of the log, so leaving the menu must be the latest thing that
    // happened.
    EXPECT_EQ(device::eventLog().lines().back(), row.logged);
  }
  // Settings: the Today items' window, its title on the taskbar.
  ASSERT_TRUE(today::settingsWindow());
  EXPECT_EQ(shell::taskbarTitle(), L"Settings");
  // Exactly one more window than before: the menu is gone and Settings has opened.
  EXPECT_EQ(user::visibleTopLevelWindows().size(), windows + 1);
  tapCentre(shell::rightButtonRect());  // ok
  user::pumpUntilIdle();
  EXPECT_FALSE(today::settingsWindow());
  EXPECT_EQ(user::visibleTopLevelWindows().size(), windows);
}

}  // namespace
}  // namespace ui_tests
