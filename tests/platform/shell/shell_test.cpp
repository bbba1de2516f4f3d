// The shell: gestures, launching programs and files, accelerators, SHInitDialog, the menu bar and the input panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../modules/demo_app/demo_ids.h"
#include "../user/ui_fixture.h"
#include "aygshell.h"
#include "kernel/device.h"
#include "sipapi.h"
#include "support/last_error.h"
#include "support/message_sequence.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace ui_tests {
namespace {

// Matches a whole log line exactly, so the plain launch line of a file is not found when the log
// holds that line with " failed: not found" after it. The search covers the log from its start,
// not just the latest entry.
bool logHas(const std::string& line) {
  const auto& lines = device::eventLog().lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// ---------------------------------------------------------------- gestures

DWORD& gestureResult() {
  // Kept in a function-level static because the window procedure has no access to the fixture.
  // Tests preset it to 0xFFFF, which no row expects, so a 0 read later proves that
  // SHRecognizeGesture was really called and answered 0.
  static DWORD result;
  return result;
}
// Static for the same reason as gestureResult(); it outlives a test, so it has to be cleared
// before each use.
std::vector<testing_support::RecordedMessage>& afterGesture() {
  static std::vector<testing_support::RecordedMessage> messages;
  return messages;
}

// Calls SHRecognizeGesture from inside the button-down message, as a program would. The call waits
// for the stylus to decide the gesture, so the input that decides it has to arrive while this
// procedure is still on the stack.
LRESULT CALLBACK gestureWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    // lParam packs the client position: x in the low word, y in the high word. SHRG_RETURNCMD
    // makes the answer come back as the return value instead of as a notification to the window.
    SHRGINFO info{sizeof(SHRGINFO), window, {LOWORD(lParam), HIWORD(lParam)}, SHRG_RETURNCMD};
    gestureResult() = SHRecognizeGesture(&info);
    return 0;
  }
  // Records the release and still hands it to the default procedure; other messages are not
  // recorded.
  if (message == WM_LBUTTONUP) afterGesture().push_back({window, message, wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

// ---------------------------------------------------------------- a window that records its commands

// The WM_COMMAND and WM_INITMENUPOPUP messages heard; each popup gets an item "Added" before it shows.
std::vector<testing_support::RecordedMessage>& commands() {
  static std::vector<testing_support::RecordedMessage> received;
  return received;
}

// Lets a test see both the filling of a drop-down and the command chosen from it, in the order
// they arrive.
LRESULT CALLBACK commandWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message == WM_INITMENUPOPUP) commands().push_back({window, message, wParam, lParam});
  if (message == WM_INITMENUPOPUP) {
    // For WM_INITMENUPOPUP, wParam is the handle of the popup about to open. The item is appended
    // on each such message, so opening the same popup twice would leave two "Added" items in it.
    AppendMenuW(reinterpret_cast<HMENU>(wParam), MF_STRING, 777, L"Added");
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The recorders are statics shared by the tests of this fixture, so SetUp empties them; without
// that a test would see the messages of the one before it.
class ShellTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gestureResult() = 0xFFFF;
    afterGesture().clear();
    commands().clear();
  }
  // A shown top-level window whose commands and menu notices go to commands().
  HWND commandTarget(int width, int height) {
    // The window starts at 0,0 with the size asked for. The menu bar test passes 240 by 320, the
    // accelerator test only 10 by 10 because there just the handle matters.
    WNDCLASSW wc{};
    wc.lpfnWndProc = commandWindow;
    wc.lpszClassName = L"CommandTarget";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"CommandTarget", L"", WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
  }
  // 240 by 294 from the corner, so the stylus position 50,60 used by the gesture test falls inside
  // it.
  HWND gestureTarget() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = gestureWindow;
    wc.lpszClassName = L"Gesture";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"Gesture", L"", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(ShellTest, AGestureIsATapUnlessTheStylusStaysDownHalfASecond) {
  struct Row {
    int64_t heldMs;
    int moveBy;
    DWORD expected;
  };
  // 300 ms is too short and gives 0; 500 ms is the first time tried that gives the context menu,
  // so the limit itself counts as long enough. After 900 ms a shift of 3 pixels is still a hold,
  // while one of 20 turns it into a drag and gives 0.
  const Row rows[] = {{0, 0, 0}, {300, 0, 0}, {500, 0, GN_CONTEXTMENU}, {900, 3, GN_CONTEXTMENU}, {900, 20, 0}};
  HWND target = gestureTarget();
  for (const Row& row : rows) {
    gestureResult() = 0xFFFF;
    afterGesture().clear();
    // Only queued here. The window sees it at the pump below, by which time the later steps are
    // already in place for the waiting gesture call.
    queueEvent(user::InputEvent::Kind::StylusDown, 50, 60);
    // The steps hold row by reference, so they must all have run before the loop goes on to the
    // next row.
    if (row.moveBy) steps.add([&] { queueEvent(user::InputEvent::Kind::StylusMove, 50 + row.moveBy, 60); });
    steps.add([&] { user::advanceClock(row.heldMs); });
    steps.add([&] { queueEvent(user::InputEvent::Kind::StylusUp, 50 + row.moveBy, 60); });
    user::pumpUntilIdle();
    // A gesture can be decided before the last step, as when the 20 pixel move ends it. The steps
    // left over, among them the stylus release, are run here one at a time.
    while (steps.left()) {
      steps.next();
      user::pumpUntilIdle();
    }
    EXPECT_EQ(gestureResult(), row.expected) << row.heldMs << " ms, moved " << row.moveBy;
    // The release is left for the window in every case.
    testing_support::expectSequence("release after " + std::to_string(row.heldMs) + " ms", afterGesture(),
                                    {{target, WM_LBUTTONUP}});
  }
}

TEST_F(ShellTest, GestureArgumentsAreChecked) {
  // One byte short of the structure with a real window, so the size is the only thing wrong. The
  // second call has the right size and a made-up window handle, so each error code is tied to one
  // cause.
  SHRGINFO info{sizeof(SHRGINFO) - 1, GetDesktopWindow(), {0, 0}, SHRG_RETURNCMD};
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  info.cbSize = sizeof info;
  info.hwndClient = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// ---------------------------------------------------------------- launching

BOOL launch(const wchar_t* file, const wchar_t* parameters, const wchar_t* directory, SHELLEXECUTEINFOW* out = nullptr) {
  // Starts from a zeroed structure and uses the verb "open", which is why the expected log lines
  // all name it. Null parameters or directory appear in the log as empty strings.
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpVerb = L"open";
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  BOOL ok = ShellExecuteExW(&info);
  // Copied after the call and on failure too, so a caller can look at what ShellExecuteExW wrote
  // back, such as hInstApp.
  if (out) *out = info;
  return ok;
}

TEST_F(ShellTest, AnInstalledProgramRunsAfterTheCurrentMessageWithItsCommandLine) {
  installModule("DemoApp.exe");
  bool shown = false;
  // Runs while the program is up. What it sees must be kept in shown, because by the time the pump
  // returns the program has ended and its text is gone.
  steps.add([&] {
    shown = screenShows(L"Name: search");
    // Control has to go down before Q and come up after it, or the Q would not match the
    // accelerator.
    queueEvent(user::InputEvent::Kind::KeyDown, 0, 0, VK_CONTROL);
    key('Q');  // the program's accelerator ends it
    queueEvent(user::InputEvent::Kind::KeyUp, 0, 0, VK_CONTROL);
  });
  // Spelled with another case than the installed DemoApp.exe: the file is still found, and the log
  // keeps the caller's spelling.
  ASSERT_TRUE(launch(L"DemoApp.EXE", L"search", L"\\windows"));
  EXPECT_FALSE(logHas("program started DemoApp.EXE"));  // not yet: it begins once the caller's message is done
  user::pumpUntilIdle();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(logHas("launch verb \"open\" file \"DemoApp.EXE\" parameters \"search\" directory \"\\windows\""));
  EXPECT_TRUE(logHas("program ended DemoApp.EXE code 0"));
  EXPECT_EQ(FindWindowW(L"DemoApp", nullptr), nullptr);
}

TEST_F(ShellTest, ASecondStartHandedToTheRunningCopyLeavesTheCopysWindow) {
  installModule("poutlook.exe");
  HWND first = nullptr;
  bool kept = false;
  WCHAR title[32] = {};
  // The first step runs inside the first copy and starts the program again; the second runs once
  // that start has handed over its parameter.
  steps.add([&] {
    first = GetForegroundWindow();
    launch(L"poutlook.exe", L"tasks", L"\\windows");  // the copy shows the tasks and this start ends
  });
  steps.add([&] {
    // Both answers are stored now, because the next message makes this copy end and takes its
    // window with it.
    kept = IsWindow(first);
    GetWindowTextW(first, title, 32);
    PostMessageW(first, WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(launch(L"poutlook.exe", L"calendar", L"\\windows"));
  user::pumpUntilIdle();
  EXPECT_TRUE(kept);
  EXPECT_STREQ(title, L"Tasks");
  const auto& lines = device::eventLog().lines();
  // Two endings with code 0: the second start ends as soon as it has passed "tasks" on, the first
  // copy only after IDOK.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "program ended poutlook.exe code 0"), 2);
  EXPECT_FALSE(IsWindow(first));
}

TEST_F(ShellTest, AProgramEndsWithItsWindowsAndClassesAndCanRunAgain) {
  installModule("DemoApp.exe");
  // Taken after the module is installed and before the first run, so the comparison at the end
  // covers just what the two runs made and released.
  auto before = device::accounting().snapshot();
  for (int run = 0; run < 2; ++run) {
    // The window is looked up when the step runs, since each run creates a new one. The quit
    // command is posted, so it is handled by the program's own message loop after the step
    // returns.
    steps.add([&] { PostMessageW(FindWindowW(L"DemoApp", nullptr), WM_COMMAND, IDM_QUIT, 0); });
    ASSERT_TRUE(launch(L"demoapp.exe", nullptr, nullptr));
    user::pumpUntilIdle();
    // The log is not emptied between runs, so the count of endings grows by one each time: 1 after
    // the first run, 2 after the second.
    EXPECT_EQ(std::count(device::eventLog().lines().begin(), device::eventLog().lines().end(),
                         "program ended demoapp.exe code 0"),
              run + 1);
  }
  // Its windows, menus, accelerators and GDI objects are all gone with it.
  EXPECT_EQ(device::accounting().snapshot(), before);
}

TEST_F(ShellTest, OtherFilesAreRecordedAndShownAndMissingOnesFail) {
  std::filesystem::create_directories(deviceDir / "Windows" / "Start Menu");
  // Written as PICalendar.lnk but launched below as picalendar.lnk, which checks that file names
  // are matched without regard to case.
  std::ofstream(deviceDir / "Windows" / "Start Menu" / "PICalendar.lnk") << "#1#\\Windows\\pi.exe";
  struct Row {
    const wchar_t* file;
    const wchar_t* parameters;
    const wchar_t* directory;
    BOOL ok;
    const char* logged;
  };
  const Row rows[] = {
      {L"poutlook.exe", L"calendar", L"\\windows", TRUE,
       "launch verb \"open\" file \"poutlook.exe\" parameters \"calendar\" directory \"\\windows\""},
      {L"\\Windows\\Start Menu\\picalendar.lnk", nullptr, nullptr, TRUE,
       "launch verb \"open\" file \"\\Windows\\Start Menu\\picalendar.lnk\" parameters \"\" directory \"\""},
      {L"\\Windows\\Start Menu\\PITasks.lnk", nullptr, nullptr, FALSE,
       "launch verb \"open\" file \"\\Windows\\Start Menu\\PITasks.lnk\" parameters \"\" directory \"\" failed: not found"},
      {L"norvane.exe", L"search", L"\\windows", FALSE,
       "launch verb \"open\" file \"norvane.exe\" parameters \"search\" directory \"\\windows\" failed: not found"},
  };
  for (const Row& row : rows) {
    SHELLEXECUTEINFOW info{};
    // Plants a known last error, so that a successful launch can be shown to leave it alone and a
    // failed one to replace it.
    setLastErrorSentinel();
    EXPECT_EQ(launch(row.file, row.parameters, row.directory, &info), row.ok) << row.logged;
    EXPECT_TRUE(logHas(row.logged)) << row.logged;
    EXPECT_EQ(GetLastError(), row.ok ? kLeftUnchanged : DWORD{ERROR_FILE_NOT_FOUND}) << row.logged;
    if (!row.ok) {
      // 2 is the old ShellExecute code for "file not found", which callers read from hInstApp
      // instead of GetLastError.
      EXPECT_EQ(info.hInstApp, reinterpret_cast<HINSTANCE>(2));
    }
  }
  user::pumpUntilIdle();
  // The notice names the file without its folder, and it goes away by device time: 2500 ms later
  // it is no longer on the screen.
  EXPECT_TRUE(screenShows(L"Starting picalendar.lnk"));
  user::advanceClock(2500);
  EXPECT_FALSE(screenShows(L"Starting picalendar.lnk"));
  // A zeroed structure has cbSize 0, which is refused before any file is looked for.
  SHELLEXECUTEINFOW bad{};
  EXPECT_FALSE(ShellExecuteExW(&bad));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ---------------------------------------------------------------- accelerators

TEST_F(ShellTest, TranslateAcceleratorMatchesKeysWithTheirModifiers) {
  installModule("DemoApp.exe");
  // Loaded as a library just to reach its resources; the program itself is not started.
  HMODULE module = LoadLibraryW(L"DemoApp.exe");
  HACCEL table = LoadAcceleratorsW(module, MAKEINTRESOURCEW(IDA_MAIN));
  ASSERT_NE(table, nullptr);
  HWND window = commandTarget(10, 10);
  struct Row {
    UINT message;
    WPARAM key;
    bool control;
    int translated;
  };
  // Only a key-down with Control held translates: Q alone, the release of Q and the character
  // message all give 0. Five rows therefore leave two commands, in row order.
  const Row rows[] = {{WM_KEYDOWN, 'Q', true, 1}, {WM_KEYDOWN, 'Q', false, 0}, {WM_KEYDOWN, 'S', true, 1},
                      {WM_KEYUP, 'Q', true, 0},   {WM_CHAR, 'q', false, 0}};
  for (const Row& row : rows) {
    // TranslateAcceleratorW takes the state of Control from the keyboard, not from the message.
    // The key is sent as input and pumped first, so that the state is up to date when the call is
    // made.
    if (row.control) queueEvent(user::InputEvent::Kind::KeyDown, 0, 0, VK_CONTROL);
    user::pumpUntilIdle();
    // Built by hand and passed straight to the call, so nothing but the table decides whether it
    // turns into a command.
    MSG msg{window, row.message, row.key, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorW(window, table, &msg), row.translated) << row.key;
    if (row.control) queueEvent(user::InputEvent::Kind::KeyUp, 0, 0, VK_CONTROL);
    user::pumpUntilIdle();
  }
  // The 1 in the high word of wParam marks a command that came from an accelerator; a menu choice
  // would have 0 there.
  testing_support::expectSequence("accelerated commands", commands(),
                                  {{window, WM_COMMAND, MAKEWPARAM(IDM_QUIT, 1), 0},
                                   {window, WM_COMMAND, MAKEWPARAM(IDM_SETTINGS, 1), 0}});
  MSG msg{window, WM_KEYDOWN, 'Q', 0, 0, {0, 0}};
  // An unknown table also returns 0, the same as a key that does not match, so the last error is
  // what tells the two apart.
  EXPECT_EQ(TranslateAcceleratorW(window, reinterpret_cast<HACCEL>(0x44), &msg), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACCEL_HANDLE));
  DestroyAcceleratorTable(table);
  DestroyWindow(window);
  FreeLibrary(module);
}

// ---------------------------------------------------------------- dialogs, menu bar, input panel

INT_PTR CALLBACK initDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, static_cast<DWORD>(lParam)};
    SHInitDialog(&info);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    EndDialog(dialog, 11);
    return TRUE;
  }
  return FALSE;
}

TEST_F(ShellTest, SHInitDialogSizesTheDialogAndItsTitleBarOkSendsIdOk) {
  installModule("DemoApp.exe");
  HMODULE module = LoadLibraryW(L"DemoApp.exe");
  struct Row {
    DWORD flags;
    RECT expected;
  };
  // 294 leaves the bottom 26 of 320 pixels for a menu bar; the full-screen row covers them as
  // well. Both start at 0 because no taskbar has been started here.
  const Row rows[] = {{SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG, {0, 0, 240, 294}},
                      {SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN, {0, 0, 240, 320}}};
  for (const Row& row : rows) {
    RECT rect{};
    // Has to be added before DialogBoxParamW, which does not return until the dialog ends. The
    // rectangle is read inside the step because the window is gone afterwards.
    steps.add([&] {
      GetWindowRect(GetActiveWindow(), &rect);
      EXPECT_TRUE(screenShows(L"ok"));
      tapCentre(*screenText(L"ok"));
    });
    // Returning 11 shows that the tap on "ok" reached the procedure as IDOK.
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, initDialog, row.flags), 11);
    EXPECT_EQ(rect.right, row.expected.right);
    EXPECT_EQ(rect.bottom, row.expected.bottom);
  }
  FreeLibrary(module);
}

TEST_F(ShellTest, TheMenuBarSitsAtTheBottomAndItsButtonDropsThePopup) {
  installModule("DemoApp.exe");
  HMODULE module = LoadLibraryW(L"DemoApp.exe");
  HWND parent = commandTarget(240, 320);
  // Counted before the bar exists, as the baseline for the check after it is destroyed.
  long menus = device::accounting().count(device::Counted::Menu);
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = parent;
  info.nToolBarId = IDM_MENU_BAR;
  info.hInstRes = module;
  ASSERT_TRUE(SHCreateMenuBar(&info));
  RECT bar;
  GetWindowRect(info.hwndMB, &bar);
  EXPECT_EQ(bar.top, 294);
  EXPECT_EQ(bar.bottom, 320);
  // Lets the bar paint, because the tap below finds its button by the text on the screen.
  user::pumpUntilIdle();
  // The parent fills the drop-down before it shows (WM_INITMENUPOPUP with its position in the bar's menu).
  steps.add([&] { tapCentre(*screenText(L"Added")); });
  tapCentre(*screenText(L"Tools"));
  user::pumpUntilIdle();
  // The popup's handle is not known to the test, so wParam is left open. lParam holds position 0
  // and FALSE for "not the window menu"; the 777 that follows is the item the window itself added.
  testing_support::expectSequence("drop-down filled, then its item chosen", commands(),
                                  {{parent, WM_INITMENUPOPUP, std::nullopt, MAKELPARAM(0, FALSE)},
                                   {parent, WM_COMMAND, 777, 0}});
  // The bar's menu goes with the bar.
  DestroyWindow(info.hwndMB);
  EXPECT_EQ(device::accounting().count(device::Counted::Menu), menus);
  // No menu bar resource has this number. info still holds the handle of the destroyed bar, so
  // finding null there shows that a failed call clears the field.
  info.nToolBarId = 999;
  EXPECT_FALSE(SHCreateMenuBar(&info));
  EXPECT_EQ(info.hwndMB, nullptr);
  FreeLibrary(module);
}

TEST_F(ShellTest, TheInputPanelTypesIntoTheFocusAndTellsTheWindows) {
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_VISIBLE | WS_BORDER, 10, 10, 200, 20, nullptr, nullptr, nullptr,
                              nullptr);
  SetFocus(edit);
  EXPECT_TRUE(SHSipPreference(edit, SIP_UP));
  user::pumpUntilIdle();
  // The edit box is empty, so a "q" on the screen comes from the panel's keys. The text typed
  // later is "hi", without a q, so the same test can show that the panel has gone.
  ASSERT_TRUE(screenShows(L"q"));
  tapCentre(*screenText(L"h"));
  tapCentre(*screenText(L"i"));
  user::pumpUntilIdle();
  wchar_t text[8] = {};
  GetWindowTextW(edit, text, 8);
  EXPECT_EQ(std::wstring(text), L"hi");
  // Tapping the keys must not move the focus, or the second letter would not have reached the edit
  // box.
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_TRUE(SipShowIM(SIPF_OFF));
  user::pumpUntilIdle();
  EXPECT_FALSE(screenShows(L"q"));
  EXPECT_TRUE(logHas("input panel up"));
  EXPECT_TRUE(logHas("input panel down"));
  EXPECT_FALSE(SHSipPreference(reinterpret_cast<HWND>(0x1234), SIP_UP));
}

TEST_F(ShellTest, ActivationGivesTheInputPanelBackAsTheWindowLeftIt) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr, nullptr, nullptr);
  // The program keeps this structure between messages; it is where the panel's state for the
  // window is remembered. It starts zeroed, so the first activation finds fSipUp 0.
  SHACTIVATEINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(SHHandleWMActivate(window, WA_ACTIVE, 0, &info, 0));
  SipShowIM(SIPF_ON);
  // Stores the raised state: fSipUp becomes 1. The later lowering is not reported through this
  // call, so the 1 stays and the next activation raises the panel again.
  EXPECT_TRUE(SHHandleWMSettingChange(window, SPI_SETSIPINFO, 0, &info));
  EXPECT_EQ(info.fSipUp, 1u);
  SipShowIM(SIPF_OFF);  // another program lowered it while this one was away
  EXPECT_TRUE(SHHandleWMActivate(window, WA_ACTIVE, 0, &info, 0));
  user::pumpUntilIdle();
  EXPECT_TRUE(screenShows(L"q"));
  // The size is checked on each call, even for a structure that was accepted before.
  info.cbSize = 0;
  EXPECT_FALSE(SHHandleWMActivate(window, WA_ACTIVE, 0, &info, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace ui_tests
