// Running programs: each starts from a posted timer message (after the current message), runs its WinMain as a
// loop nested in the one that started it, and at its end its windows and classes go and its module is freed.
#include "shell/programs.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "gdi/shared_icons.h"
#include "kernel/device.h"
#include "kernel/modules.h"
#include "kernel/wide_text.h"
#include "shell/menu_bar.h"
#include "user/controls.h"
#include "user/window_manager.h"

namespace shell {

namespace {

using WinMainProcedure = int(WINAPI*)(HINSTANCE, HINSTANCE, LPWSTR, int);

// WinMain as C, or with the C++ linkage a program gets when its declaration differs from the C one.
constexpr const char* kEntryNames[] = {"WinMain", "_Z7WinMainP11HINSTANCE__S0_Pwi"};
constexpr UINT kNoticeMs = 2000;
constexpr int kNoticeHeight = 22;
constexpr wchar_t kNoticeClass[] = L"ShellNotice";
constexpr COLORREF kNoticeColour = RGB(255, 255, 225);

struct PendingStart {
  HMODULE module = nullptr;
  WinMainProcedure entry = nullptr;
  std::wstring name;
  std::wstring commandLine;
};

struct Programs : device::Component {
  std::deque<PendingStart> pending;
  std::vector<HMODULE> running;  // one entry per WinMain on the stack (a second start of a program nests)
  HWND notice = nullptr;
};

Programs& programs() { return device::current().component<Programs>(); }

// What a process exit does to the program's windows and classes.
void cleanUpAfter(HMODULE module) {
  user::WindowManager& wm = user::windows();
  std::vector<user::Window*> tops;
  wm.topLevelWindows(tops, false);
  std::vector<HWND> handles;
  for (user::Window* top : tops)
    if (top->instance == reinterpret_cast<HINSTANCE>(module)) handles.push_back(top->handle);
  for (HWND h : handles)
    if (IsWindow(h)) DestroyWindow(h);
  wm.removeClassesOf(reinterpret_cast<HINSTANCE>(module));
  gdi::releaseSharedIcons(reinterpret_cast<HINSTANCE>(module));
}

void CALLBACK runPending(HWND, UINT, UINT_PTR, DWORD) {
  Programs& all = programs();
  if (all.pending.empty()) return;
  PendingStart start = std::move(all.pending.front());
  all.pending.pop_front();
  UniqueModule loaded(start.module);  // freed last, once the program has ended and its windows are gone
  std::vector<wchar_t> commandLine(start.commandLine.begin(), start.commandLine.end());
  commandLine.push_back(L'\0');
  device::setMainModule(start.module);
  all.running.push_back(start.module);
  device::eventLog().append("program started " + device::narrow(start.name));
  // Started shown whatever nShow the caller gave (the plug-in passes 0), as the device's shell starts programs.
  int code = start.entry(reinterpret_cast<HINSTANCE>(start.module), nullptr, commandLine.data(), SW_SHOW);
  device::eventLog().append("program ended " + device::narrow(start.name) + " code " + std::to_string(code));
  Programs& after = programs();
  after.running.erase(std::find(after.running.begin(), after.running.end(), start.module));
  // A second start that handed over to the running copy ends alone: the copy keeps its windows.
  bool lastCopy = std::find(after.running.begin(), after.running.end(), start.module) == after.running.end();
  if (lastCopy) cleanUpAfter(start.module);
  device::setMainModule(after.running.empty() ? nullptr : after.running.back());
}

LRESULT CALLBACK noticeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      user::controls::paintClient(window, kNoticeColour, [window](HDC dc, const RECT& client) {
        user::controls::frameRect(dc, client, user::controls::kFrameColour);
        user::controls::FontSelection font(dc, nullptr);
        std::wstring text = user::controls::windowText(window);
        RECT inner{client.left + 4, client.top, client.right - 4, client.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (programs().notice == window) programs().notice = nullptr;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

bool startProgram(const std::wstring& modulePath, const std::wstring& commandLine) {
  UniqueModule module(LoadLibraryW(modulePath.c_str()));
  if (!module) return false;
  WinMainProcedure entry = nullptr;
  for (const char* name : kEntryNames) {
    std::wstring wide = device::widen(name);
    if ((entry = reinterpret_cast<WinMainProcedure>(reinterpret_cast<void*>(GetProcAddressW(module.get(), wide.c_str()))))) break;
  }
  if (!entry) return false;
  std::wstring name = modulePath.substr(modulePath.find_last_of(L'\\') + 1);
  programs().pending.push_back(PendingStart{module.get(), entry, name, commandLine});
  module.release();  // the pending start holds it now
  // A posted timer message with its procedure: it runs as soon as the loop has finished the current message.
  PostMessageW(nullptr, WM_TIMER, 0, reinterpret_cast<LPARAM>(runPending));
  return true;
}

void showNotice(const std::wstring& text) {
  Programs& all = programs();
  if (all.notice && IsWindow(all.notice)) DestroyWindow(all.notice);
  user::controls::registerDeviceClass(kNoticeClass, noticeProcedure);
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  all.notice = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kNoticeClass, text.c_str(), WS_POPUP, 0,
                               height - kMenuBarHeight - kNoticeHeight, width, kNoticeHeight, nullptr, nullptr,
                               nullptr, nullptr);
  if (!all.notice) return;
  ShowWindow(all.notice, SW_SHOWNOACTIVATE);
  SetTimer(all.notice, 1, kNoticeMs, nullptr);
}

}  // namespace shell
