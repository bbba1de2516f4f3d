// Window classes, creation and destruction order, the tree, window data, geometry, activation, text, metrics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gdi/gdi_state.h"
#include "support/last_error.h"
#include "user/window_manager.h"
#include "user_fixture.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace user_tests {
namespace {

HINSTANCE otherInstance() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x4000)); }

TEST_F(UserTest, ClassRegistrationResultsAndErrors) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = recordingProcedure;
  auto registerAs = [&](const wchar_t* name, HINSTANCE instance) {
    wc.lpszClassName = name;
    wc.hInstance = instance;
    return static_cast<BOOL>(RegisterClassW(&wc) != 0);
  };
  HWND window = nullptr;
  struct Step {
    const char* what;
    std::function<BOOL()> run;
    BOOL ok;
    DWORD error;
  } steps[] = {
      {"same name, same instance", [&] { return registerAs(L"Recorder", nullptr); }, FALSE, ERROR_CLASS_ALREADY_EXISTS},
      {"names ignore case", [&] { return registerAs(L"RECORDER", nullptr); }, FALSE, ERROR_CLASS_ALREADY_EXISTS},
      {"another instance may", [&] { return registerAs(L"Recorder", otherInstance()); }, TRUE, kLeftUnchanged},
      {"no procedure", [&] { wc.lpfnWndProc = nullptr; BOOL r = registerAs(L"X", nullptr); wc.lpfnWndProc = recordingProcedure; return r; }, FALSE, ERROR_INVALID_PARAMETER},
      {"unknown class", [&] { return UnregisterClassW(L"Nothing", nullptr); }, FALSE, ERROR_CLASS_DOES_NOT_EXIST},
      {"create one", [&] { window = make(0, 0, 0, 10, 10); return static_cast<BOOL>(window != nullptr); }, TRUE, kLeftUnchanged},
      {"class has windows", [&] { return UnregisterClassW(L"recorder", nullptr); }, FALSE, ERROR_CLASS_HAS_WINDOWS},
      {"destroy it", [&] { return DestroyWindow(window); }, TRUE, kLeftUnchanged},
      {"now it goes", [&] { return UnregisterClassW(L"recorder", nullptr); }, TRUE, kLeftUnchanged},
      {"gone for good", [&] { return UnregisterClassW(L"Recorder", nullptr); }, FALSE, ERROR_CLASS_DOES_NOT_EXIST},
      {"other instance's class still creates", [&] { window = make(0, 0, 0, 1, 1); return static_cast<BOOL>(window != nullptr); }, TRUE, kLeftUnchanged},
      {"desktop class cannot go", [&] { return UnregisterClassW(L"DesktopExplorerWindow", nullptr); }, FALSE, ERROR_CLASS_HAS_WINDOWS},
  };
  for (auto& step : steps) {
    setLastErrorSentinel();
    EXPECT_EQ(step.run(), step.ok) << step.what;
    EXPECT_EQ(GetLastError(), step.error) << step.what;
  }
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassW(L"Recorder", otherInstance()));
  EXPECT_EQ(make(0, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(UserTest, CreationSendsCreateThenSizeAndMove) {
  CREATESTRUCTW seen{};
  std::wstring seenName;
  BOOL visibleDuringCreate = TRUE;
  handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_CREATE) {
      seen = *reinterpret_cast<CREATESTRUCTW*>(lParam);
      seenName = seen.lpszName;
      visibleDuringCreate = IsWindowVisible(hwnd);
    }
    return std::nullopt;
  };
  int param = 0;
  HWND parent = make(WS_VISIBLE, 0, 0, 240, 320);
  take();
  HWND child = CreateWindowExW(WS_EX_CLIENTEDGE, kRecordingClass, L"Child", WS_CHILD | WS_VISIBLE | WS_BORDER, 10,
                               20, 100, 50, parent, reinterpret_cast<HMENU>(42), nullptr, &param);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.hwndParent, parent);
  EXPECT_EQ(seen.hMenu, reinterpret_cast<HMENU>(42));
  EXPECT_EQ(seen.x, 10);
  EXPECT_EQ(seen.y, 20);
  EXPECT_EQ(seen.cx, 100);
  EXPECT_EQ(seen.cy, 50);
  EXPECT_EQ(static_cast<DWORD>(seen.style), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER));
  EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
  EXPECT_EQ(seenName, L"Child");
  EXPECT_FALSE(visibleDuringCreate);
  EXPECT_TRUE(IsWindowVisible(child));
  // Border 1 and client edge 2 on each side: a 94 x 44 client area starting at (13, 23).
  expectSequence("child created", take(),
                 {{child, WM_CREATE, 0}, {child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(94, 44)},
                  {child, WM_MOVE, 0, MAKELPARAM(13, 23)}});
  EXPECT_EQ(GetWindowLongW(child, GWL_ID), 42);

  // A visible top-level window is activated and takes the focus once created.
  HWND top = make(WS_VISIBLE, 0, 0, 50, 50);
  expectSequence("top-level window created", take({WM_CREATE, WM_SIZE, WM_MOVE, WM_ACTIVATE, WM_SETFOCUS}),
                 {{top, WM_CREATE},
                  {top, WM_SIZE},
                  {top, WM_MOVE},
                  {parent, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top)},
                  {top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(parent)},
                  {top, WM_SETFOCUS}});
  EXPECT_EQ(GetForegroundWindow(), top);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(UserTest, CreateReturningMinusOneDestroysTheWindow) {
  auto before = dev->accounting().snapshot();
  handler() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(make(WS_VISIBLE, 0, 0, 10, 10), nullptr);
  auto got = take();
  expectSequence("creation refused", got, {{nullptr, WM_CREATE}, {nullptr, WM_DESTROY}});
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().hwnd, got.front().hwnd);
  EXPECT_FALSE(IsWindow(got.front().hwnd));
  EXPECT_EQ(dev->accounting().differences(before), "");
}

TEST_F(UserTest, DestroyWindowTakesChildrenTimersFocusAndCapture) {
  auto before = dev->accounting().snapshot();
  long windowsBefore = dev->accounting().count(device::Counted::Window);
  HWND parent = make(WS_VISIBLE, 0, 0, 200, 200);
  HWND first = make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
  HWND second = make(WS_CHILD | WS_VISIBLE, 50, 0, 50, 50, parent);
  HWND grandchild = make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first);
  EXPECT_EQ(dev->accounting().count(device::Counted::Window), windowsBefore + 4);
  SetTimer(first, 1, 100, nullptr);
  SetFocus(grandchild);
  SetCapture(second);
  bool parentAliveForChildren = true;
  handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DESTROY && hwnd != parent) parentAliveForChildren &= IsWindow(parent) && IsWindow(hwnd);
    return std::nullopt;
  };
  user::pumpUntilIdle();
  take();

  ASSERT_TRUE(DestroyWindow(parent));
  // The window first, then its children (topmost first), each before its own children.
  expectSequence("family destroyed", take({WM_DESTROY}),
                 {{parent, WM_DESTROY}, {second, WM_DESTROY}, {first, WM_DESTROY}, {grandchild, WM_DESTROY}});
  EXPECT_TRUE(parentAliveForChildren);
  for (HWND h : {parent, first, second, grandchild}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  user::advanceClock(500);
  EXPECT_TRUE(take({WM_TIMER}).empty());
  EXPECT_EQ(dev->accounting().differences(before), "");

  setLastErrorSentinel();
  EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

TEST_F(UserTest, OwnedWindowsGoBeforeTheirOwner) {
  HWND owner = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND popup = CreateWindowExW(0, kRecordingClass, L"", WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, owner, nullptr,
                               nullptr, nullptr);
  EXPECT_EQ(GetParent(popup), owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  take();
  DestroyWindow(owner);
  expectSequence("owner destroyed", take({WM_DESTROY}), {{popup, WM_DESTROY}, {owner, WM_DESTROY}});
}

TEST_F(UserTest, DeviceCloseDestroysTheWindowsLeftOpen) {
  HWND owner = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND child = make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, owner);
  HWND popup = CreateWindowExW(0, kRecordingClass, L"", WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, owner, nullptr,
                               nullptr, nullptr);
  HWND hidden = make(0, 0, 0, 10, 10);
  SetTimer(child, 1, 100, nullptr);
  bool familiesWork = true;
  handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DESTROY) familiesWork &= IsWindow(hwnd) && GetDesktopWindow() != nullptr;
    return std::nullopt;
  };
  take();
  device::Device::close();
  // Topmost first (the hidden window was made last); owned windows before their owner, a window before its
  // children.
  expectSequence("device closed", take({WM_DESTROY}),
                 {{hidden, WM_DESTROY}, {popup, WM_DESTROY}, {owner, WM_DESTROY}, {child, WM_DESTROY}});
  EXPECT_TRUE(familiesWork);
  handler() = nullptr;
  dev = nullptr;
  restartDevice();  // the fixture's teardown expects a device
}

TEST_F(UserTest, InvalidWindowHandlesAreRefused) {
  HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x01000abc));
  RECT rect;
  POINT point{};
  struct Row {
    const char* call;
    std::function<bool()> failed;
  } rows[] = {
      {"DestroyWindow", [&] { return !DestroyWindow(bogus); }},
      {"GetClientRect", [&] { return !GetClientRect(bogus, &rect); }},
      {"GetWindowRect", [&] { return !GetWindowRect(bogus, &rect); }},
      {"ClientToScreen", [&] { return !ClientToScreen(bogus, &point); }},
      {"ShowWindow", [&] { return !ShowWindow(bogus, SW_SHOW); }},
      {"MoveWindow", [&] { return !MoveWindow(bogus, 0, 0, 1, 1, TRUE); }},
      {"SetWindowPos", [&] { return !SetWindowPos(bogus, nullptr, 0, 0, 1, 1, SWP_NOZORDER); }},
      {"GetWindowLongPtrW", [&] { return GetWindowLongPtrW(bogus, GWLP_USERDATA) == 0; }},
      {"SetWindowLongW", [&] { return SetWindowLongW(bogus, GWL_USERDATA, 1) == 0; }},
      {"GetParent", [&] { return GetParent(bogus) == nullptr; }},
      {"SendMessageW", [&] { return SendMessageW(bogus, WM_USER, 0, 0) == 0; }},
      {"PostMessageW", [&] { return !PostMessageW(bogus, WM_USER, 0, 0); }},
      {"SetTimer", [&] { return SetTimer(bogus, 1, 10, nullptr) == 0; }},
      {"KillTimer", [&] { return !KillTimer(bogus, 1); }},
      {"InvalidateRect", [&] { return !InvalidateRect(bogus, nullptr, TRUE); }},
      {"UpdateWindow", [&] { return !UpdateWindow(bogus); }},
      {"GetDC", [&] { return GetDC(bogus) == nullptr; }},
      {"SetForegroundWindow", [&] { return !SetForegroundWindow(bogus); }},
      {"SetFocus", [&] { return SetFocus(bogus) == nullptr; }},
      {"EnableWindow", [&] { return !EnableWindow(bogus, FALSE); }},
      {"SetWindowTextW", [&] { return !SetWindowTextW(bogus, L"x"); }},
  };
  for (auto& row : rows) {
    setLastErrorSentinel();
    EXPECT_TRUE(row.failed()) << row.call;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << row.call;
  }
  EXPECT_FALSE(IsWindow(bogus));
  EXPECT_FALSE(IsWindow(nullptr));
}

TEST_F(UserTest, ChildWithoutParentIsRefused) {
  setLastErrorSentinel();
  EXPECT_EQ(make(WS_CHILD, 0, 0, 1, 1, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
}

LRESULT CALLBACK replacementProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 77;
  return CallWindowProcW(recordingProcedure, hwnd, message, wParam, lParam);
}

TEST_F(UserTest, WindowDataKeepsPointersWhole) {
  HWND parent = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND child = CreateWindowExW(0, kRecordingClass, L"", WS_CHILD, 0, 0, 10, 10, parent,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
  LONG_PTR pointer = static_cast<LONG_PTR>(0x123456789ABCLL);
  EXPECT_EQ(SetWindowLongPtrW(child, GWLP_USERDATA, pointer), 0);
  EXPECT_EQ(GetWindowLongPtrW(child, GWL_USERDATA), pointer);
  EXPECT_EQ(GetWindowLongW(child, GWL_USERDATA), static_cast<LONG>(0x56789ABC));
  EXPECT_EQ(SetWindowLongW(child, GWL_USERDATA, -5), static_cast<LONG>(0x56789ABC));
  EXPECT_EQ(GetWindowLongPtrW(child, GWLP_USERDATA), -5);

  EXPECT_EQ(GetWindowLongW(child, GWL_ID), 7);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), static_cast<DWORD>(WS_CHILD));
  ShowWindow(child, SW_SHOW);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));

  // The 32-bit form cannot carry a procedure address here.
  setLastErrorSentinel();
  EXPECT_EQ(GetWindowLongW(child, GWL_WNDPROC), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  setLastErrorSentinel();
  EXPECT_EQ(GetWindowLongPtrW(child, -99), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  setLastErrorSentinel();
  EXPECT_EQ(GetWindowLongW(child, 0), 0);  // the class has no extra bytes
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

  auto old = SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replacementProcedure));
  EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(recordingProcedure));
  take();
  EXPECT_EQ(SendMessageW(child, WM_USER, 0, 0), 77);
  EXPECT_EQ(SendMessageW(child, WM_USER + 1, 0, 0), 0);
  expectSequence("passed on by the replacement", take(), {{child, WM_USER + 1, 0, 0}});
}

TEST_F(UserTest, GeometryOfNestedWindows) {
  HWND top = make(WS_VISIBLE | WS_BORDER, 20, 30, 200, 150);
  HWND child = make(WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, top);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 26);  // 20 + border 1 + 5
  EXPECT_EQ(rect.top, 37);
  EXPECT_EQ(rect.right, 76);
  EXPECT_EQ(rect.bottom, 77);
  ASSERT_TRUE(GetClientRect(top, &rect));
  EXPECT_EQ(rect.right, 198);
  EXPECT_EQ(rect.bottom, 148);
  POINT point{1, 2};
  ClientToScreen(child, &point);
  EXPECT_EQ(point.x, 27);
  EXPECT_EQ(point.y, 39);
  ScreenToClient(top, &point);
  EXPECT_EQ(point.x, 6);
  EXPECT_EQ(point.y, 8);

  take();
  MoveWindow(child, 5, 6, 60, 40, TRUE);  // size only
  SetWindowPos(child, nullptr, 9, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // position only
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);  // nothing
  expectSequence("resized then moved", take({WM_SIZE, WM_MOVE}),
                 {{child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(60, 40)}, {child, WM_MOVE, 0, MAKELPARAM(9, 9)}});
}

// SetWindowPos's z-order among top-level windows: each row moves one window and gives the order after it
// (topmost first). A topmost window stays above the others until HWND_NOTOPMOST, or HWND_BOTTOM, which
// takes its topmost state away as the documentation says; a window placed after one of another parent keeps
// its place; SWP_NOACTIVATE leaves the activation where it is.
TEST_F(UserTest, SetWindowPosReordersTopLevelWindows) {
  HWND a = make(WS_VISIBLE, 0, 0, 10, 10, nullptr, L"a");
  HWND b = make(WS_VISIBLE, 0, 0, 10, 10, nullptr, L"b");
  HWND c = make(WS_VISIBLE, 0, 0, 10, 10, nullptr, L"c");
  HWND child = make(WS_CHILD, 0, 0, 1, 1, a);
  auto order = [&] {
    std::wstring names;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      wchar_t name[2] = {};
      GetWindowTextW(w, name, 2);
      if (w == a || w == b || w == c) names += name;
    }
    return names;
  };
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  struct Row {
    const char* what;
    HWND window;
    HWND after;
    const wchar_t* order;
  } rows[] = {
      {"to the top", a, HWND_TOP, L"acb"},
      {"to the bottom", a, HWND_BOTTOM, L"cba"},
      {"after a sibling", a, c, L"cab"},
      {"after another parent's child: unchanged", b, child, L"cab"},
      {"topmost", b, HWND_TOPMOST, L"bca"},
      {"the top stays below a topmost window", a, HWND_TOP, L"bac"},
      {"after the topmost window", c, b, L"bca"},
      {"no longer topmost: first of the others", b, HWND_NOTOPMOST, L"bca"},
      {"topmost again", b, HWND_TOPMOST, L"bca"},
      {"the bottom ends the topmost state", b, HWND_BOTTOM, L"cab"},
      {"and the others may go above it", a, HWND_TOP, L"acb"},
  };
  HWND active = GetActiveWindow();
  for (const Row& row : rows) {
    testing_support::setLastErrorSentinel();
    EXPECT_TRUE(SetWindowPos(row.window, row.after, 0, 0, 0, 0, kKeep)) << row.what;
    EXPECT_EQ(GetLastError(), testing_support::kLeftUnchanged) << row.what;
    EXPECT_EQ(order(), row.order) << row.what;
  }
  EXPECT_EQ(GetWindowLongW(b, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetActiveWindow(), active);
  take();
  EXPECT_TRUE(SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetActiveWindow(), b);
}

// GetWindow's relations from the middle of three siblings (z-order c, b, a) and from their ends, and the
// owner of an owned pop-up; an unknown relation is ERROR_INVALID_PARAMETER.
TEST_F(UserTest, GetWindowFollowsTheTreeAndTheZOrder) {
  HWND parent = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND a = make(WS_CHILD, 0, 0, 1, 1, parent);
  HWND b = make(WS_CHILD, 0, 0, 1, 1, parent);
  HWND c = make(WS_CHILD, 0, 0, 1, 1, parent);
  HWND owned = make(WS_POPUP, 0, 0, 1, 1, b);
  struct Row {
    const char* what;
    HWND from;
    UINT relation;
    HWND expected;
  } rows[] = {
      {"first child", parent, GW_CHILD, c},
      {"none below a leaf", a, GW_CHILD, nullptr},
      {"first sibling", b, GW_HWNDFIRST, c},
      {"last sibling", b, GW_HWNDLAST, a},
      {"next", b, GW_HWNDNEXT, a},
      {"previous", b, GW_HWNDPREV, c},
      {"none after the last", a, GW_HWNDNEXT, nullptr},
      {"none before the first", c, GW_HWNDPREV, nullptr},
      {"owner: the top-level window", owned, GW_OWNER, parent},
      {"a child has none", b, GW_OWNER, nullptr},
  };
  for (const Row& row : rows) {
    testing_support::setLastErrorSentinel();
    EXPECT_EQ(GetWindow(row.from, row.relation), row.expected) << row.what;
    EXPECT_EQ(GetLastError(), testing_support::kLeftUnchanged) << row.what;
  }
  testing_support::setLastErrorSentinel();
  EXPECT_EQ(GetWindow(b, GW_CHILD + 1), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(UserTest, ShowWindowReportsPreviousVisibility) {
  HWND top = make(0, 0, 0, 50, 50);
  HWND child = make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  EXPECT_FALSE(ShowWindow(top, SW_SHOWNORMAL));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(top));
  SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  EXPECT_TRUE(IsWindowVisible(top));
  SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  EXPECT_FALSE(IsWindowVisible(top));
}

TEST_F(UserTest, ForegroundWithTheLowBitAndActivationMessages) {
  HWND first = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND second = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND popup = CreateWindowExW(0, kRecordingClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, first, nullptr,
                               nullptr, nullptr);
  SetForegroundWindow(second);
  ASSERT_EQ(GetForegroundWindow(), second);
  take();
  HWND withBit = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(first) | 1);
  EXPECT_TRUE(SetForegroundWindow(withBit));
  EXPECT_EQ(GetForegroundWindow(), first);
  expectSequence("foreground moved", take({WM_ACTIVATE}),
                 {{second, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(first)},
                  {first, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(second)}});
  // The owned pop-up stays above its owner, and both above the other window.
  HWND desktopFirst = GetWindow(GetDesktopWindow(), GW_CHILD);
  EXPECT_EQ(desktopFirst, popup);
  EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetParent(first), nullptr);
  EXPECT_EQ(GetParent(GetDesktopWindow()), nullptr);
}

TEST_F(UserTest, FindWindowMatchesTopLevelClassAndTitle) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = recordingProcedure;
  wc.lpszClassName = L"Other";
  RegisterClassW(&wc);
  HWND hidden = make(0, 0, 0, 1, 1, nullptr, L"Norvane");
  HWND other = CreateWindowExW(0, L"Other", L"Search", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  make(WS_CHILD, 0, 0, 1, 1, other, L"Inner");
  struct Row {
    const wchar_t* className;
    const wchar_t* title;
    HWND expected;
  } rows[] = {
      {L"recorder", nullptr, hidden}, {nullptr, L"norvane", hidden}, {L"Other", L"Search", other},
      {L"Other", L"Norvane", nullptr}, {nullptr, L"Inner", nullptr}, {L"Nope", nullptr, nullptr},
  };
  for (auto& row : rows) EXPECT_EQ(FindWindowW(row.className, row.title), row.expected);
}

TEST_F(UserTest, WindowTextGoesThroughTheMessages) {
  HWND window = make(0, 0, 0, 1, 1, nullptr, L"Start");
  EXPECT_EQ(GetWindowTextLengthW(window), 5);
  take();
  EXPECT_TRUE(SetWindowTextW(window, L"Norvane search"));
  wchar_t buffer[8];
  EXPECT_EQ(GetWindowTextW(window, buffer, 8), 7);  // cut to the buffer, terminated
  EXPECT_STREQ(buffer, L"Norvane");
  EXPECT_EQ(GetWindowTextLengthW(window), 14);
  expectSequence("text set and read", take({WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH}),
                 {{window, WM_SETTEXT, 0}, {window, WM_GETTEXT, 8}, {window, WM_GETTEXTLENGTH, 0, 0}});
}

TEST_F(UserTest, FocusChangesAreAnnounced) {
  HWND top = make(WS_VISIBLE, 0, 0, 100, 100);
  HWND a = make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
  HWND b = make(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
  SetFocus(a);
  take();
  EXPECT_EQ(SetFocus(b), a);
  expectSequence("focus moved", take({WM_KILLFOCUS, WM_SETFOCUS}),
                 {{a, WM_KILLFOCUS, reinterpret_cast<WPARAM>(b), 0}, {b, WM_SETFOCUS, reinterpret_cast<WPARAM>(a), 0}});
  EnableWindow(b, FALSE);  // a disabled window loses the focus
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(b));
  EXPECT_TRUE(EnableWindow(b, TRUE));  // it was disabled
}

TEST_F(UserTest, MessagesToTheDesktopReachTheInstalledHost) {
  std::vector<Received> hostSaw;
  static std::vector<Received>* sink;
  sink = &hostSaw;
  WNDPROC host = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    sink->push_back(Received{hwnd, message, wParam, lParam});
    return 5;
  };
  user::setDesktopProcedure(host);
  EXPECT_EQ(SendMessageW(GetDesktopWindow(), WM_WININICHANGE, 0xF2, 0), 5);
  user::setDesktopProcedure(nullptr);
  expectSequence("desktop host", hostSaw, {{GetDesktopWindow(), WM_WININICHANGE, 0xF2, 0}});
  RECT rect;
  GetWindowRect(GetDesktopWindow(), &rect);
  EXPECT_EQ(rect.right, 240);
  EXPECT_EQ(rect.bottom, 320);
}

TEST_F(UserTest, SystemMetricsOfThePocketPc) {
  struct Row {
    int index;
    int value;
  } rows[] = {{SM_CXSCREEN, 240}, {SM_CYSCREEN, 320}, {SM_CXICON, 32}, {SM_CYICON, 32}, {SM_CXSMICON, 16},
              {SM_CYSMICON, 16}, {SM_CYCAPTION, 26}, {SM_CYMENU, 26}, {SM_CXVSCROLL, 13}, {SM_CXBORDER, 1},
              {9999, 0}};
  for (auto& row : rows) EXPECT_EQ(GetSystemMetrics(row.index), row.value) << row.index;
}

}  // namespace
}  // namespace user_tests

namespace user_tests {
namespace {

// An icon static sizes itself to the icon it is given, whatever size it was made with (CE's SS_ICON rule).
TEST_F(UserTest, AnIconStaticTakesTheIconsSize) {
  std::vector<gdi::Pixel> pixels(20 * 12, 0x123456);
  std::unique_ptr<bool[]> transparent(new bool[20 * 12]());
  HICON icon = gdi::createIconFromPixels(20, 12, pixels.data(), transparent.get());
  ASSERT_NE(icon, nullptr);
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
  HWND control = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON, 5, 6, 0, 0, parent, nullptr,
                                 nullptr, nullptr);
  SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  RECT client, window;
  GetClientRect(control, &client);
  GetWindowRect(control, &window);
  EXPECT_EQ(client.right, 20);
  EXPECT_EQ(client.bottom, 12);
  EXPECT_EQ(window.left, 5);
  EXPECT_EQ(window.top, 6);
  DestroyWindow(parent);
  DestroyIcon(icon);
}

}  // namespace
}  // namespace user_tests
