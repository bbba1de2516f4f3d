// SHSipPreference and SipShowIM over the device's input panel window: rows of keys that queue key strokes.
#include "shell/sip.h"

#include <algorithm>
#include <string>

#include "aygshell.h"
#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "shell/menu_bar.h"
#include "sipapi.h"
#include "user/controls.h"
#include "user/input.h"
#include "user/window_manager.h"

namespace shell {

namespace {

constexpr wchar_t kSipClass[] = L"SipWndClass";
constexpr int kPanelHeight = 80;
constexpr int kRows = 4;
// The keys, row by row: "\b" is backspace, "\r" enter, " " the space bar.
const wchar_t* const kKeyRows[kRows] = {L"1234567890\b", L"qwertyuiop", L"asdfghjkl\r", L"zxcvbnm ,."};

struct SipState : device::Component {
  HWND panel = nullptr;
};

SipState& sip() { return device::current().component<SipState>(); }

RECT keyRect(int row, int column) {
  int width = GetSystemMetrics(SM_CXSCREEN);
  int count = static_cast<int>(wcslen(kKeyRows[row]));
  int keyWidth = width / count;
  int keyHeight = kPanelHeight / kRows;
  return RECT{column * keyWidth, row * keyHeight, (column + 1) * keyWidth, (row + 1) * keyHeight};
}

const wchar_t* keyLabel(wchar_t ch) {
  static wchar_t single[2];
  if (ch == L'\b') return L"<-";
  if (ch == L'\r') return L"Ent";
  if (ch == L' ') return L"sp";
  single[0] = ch;
  single[1] = 0;
  return single;
}

void paint(HWND window) {
  user::controls::paintClient(window, user::controls::kButtonFaceColour, [](HDC dc, const RECT&) {
    user::controls::FontSelection font(dc, nullptr);
    SetTextColor(dc, user::controls::kTextColour);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; kKeyRows[row][column]; ++column) {
        RECT key = keyRect(row, column);
        user::controls::frameRect(dc, key, user::controls::kFrameColour);
        const wchar_t* label = keyLabel(kKeyRows[row][column]);
        DrawTextW(dc, label, static_cast<int>(wcslen(label)), &key, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
      }
    }
  });
}

UINT virtualKeyFor(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<UINT>(ch - L'a' + 'A');
  if (ch >= L'0' && ch <= L'9') return static_cast<UINT>(ch);
  switch (ch) {
    case L'\b': return VK_BACK;
    case L'\r': return VK_RETURN;
    case L' ': return VK_SPACE;
    default: return 0;
  }
}

// A key of the panel types into the focus: a key stroke for keys that have one, the character otherwise.
void typeKey(wchar_t ch) {
  user::InputEvent event{};
  if (UINT key = virtualKeyFor(ch)) {
    event.kind = user::InputEvent::Kind::KeyDown;
    event.key = key;
    user::queueInput(event);
    event.kind = user::InputEvent::Kind::KeyUp;
    user::queueInput(event);
  } else {
    event.kind = user::InputEvent::Kind::Char;
    event.key = ch;
    user::queueInput(event);
  }
}

LRESULT CALLBACK panelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answered = user::controls::paintMessage(window, message, paint)) return *answered;
  switch (message) {
    case WM_LBUTTONDOWN: {
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      for (int row = 0; row < kRows; ++row)
        for (int column = 0; kKeyRows[row][column]; ++column) {
          RECT key = keyRect(row, column);
          if (at.x >= key.left && at.x < key.right && at.y >= key.top && at.y < key.bottom)
            typeKey(kKeyRows[row][column]);
        }
      return 0;
    }
    case WM_DESTROY:
      if (sip().panel == window) sip().panel = nullptr;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void broadcastChange() {
  std::vector<HWND> tops = user::visibleTopLevelWindows();
  for (HWND top : tops)
    if (IsWindow(top) && top != sip().panel) SendMessageW(top, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

}  // namespace

bool sipIsUp() { return sip().panel && IsWindowVisible(sip().panel); }

bool setSip(bool up) {
  if (up == sipIsUp()) return true;
  SipState& state = sip();
  if (up) {
    if (!state.panel) {
      if (!user::controls::registerDeviceClass(kSipClass, panelProcedure)) return false;
      int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
      // Over the bottom of the screen, above the menu bar.
      state.panel = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kSipClass, L"", WS_POPUP, 0,
                                    height - kMenuBarHeight - kPanelHeight, width, kPanelHeight, nullptr, nullptr,
                                    nullptr, nullptr);
      if (!state.panel) return false;
    }
    ShowWindow(state.panel, SW_SHOWNOACTIVATE);
  } else {
    ShowWindow(state.panel, SW_HIDE);
  }
  if (sipIsUp() != up) return false;  // ShowWindow failed, with its last error
  device::eventLog().append(up ? "input panel up" : "input panel down");
  broadcastChange();
  return true;
}

bool sipKeyOnScreen(wchar_t ch, RECT* rect) {
  if (!sipIsUp()) return false;
  RECT panel;
  GetWindowRect(sip().panel, &panel);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; kKeyRows[row][column]; ++column)
      if (kKeyRows[row][column] == ch) {
        RECT key = keyRect(row, column);
        *rect = RECT{panel.left + key.left, panel.top + key.top, panel.left + key.right, panel.top + key.bottom};
        return true;
      }
  return false;
}

}  // namespace shell

extern "C" {

BOOL WINAPI SipShowIM(DWORD dwFlag) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    return shell::setSip((dwFlag & SIPF_ON) != 0) ? TRUE : FALSE;
  });
}

BOOL WINAPI SHSipPreference(HWND hwnd, SIPSTATE st) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (hwnd && !user::windowOrError(hwnd)) return FALSE;
    switch (st) {
      case SIP_UP: return shell::setSip(true) ? TRUE : FALSE;
      case SIP_DOWN:
      case SIP_FORCEDOWN: return shell::setSip(false) ? TRUE : FALSE;
      case SIP_UNCHANGED: return TRUE;
      default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
  });
}

}  // extern "C"
