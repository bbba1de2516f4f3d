// The Start menu's window: a white panel under the Start button with a picture and a name a row and lines
// between the groups; a tap on a row chooses it, a tap elsewhere or Escape closes the menu.
#include <algorithm>

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "shell/start_menu.h"
#include "shell/taskbar.h"
#include "user/controls.h"
#include "user/modal_loop.h"

namespace shell {
namespace {

constexpr wchar_t kMenuClass[] = L"StartMenu";
constexpr int kWidth = 132;
constexpr int kRowHeight = 20;
constexpr int kSeparatorHeight = 5;
constexpr int kIconLeft = 5;
constexpr int kTextLeft = 27;
constexpr COLORREF kBorder = RGB(0, 16, 74);
constexpr COLORREF kSeparator = RGB(160, 160, 160);

struct Row {
  int entry = -1;  // -1: a separator
  RECT rect{};
};

struct MenuState : device::Component {
  HWND window = nullptr;
  const std::vector<StartEntry>* entries = nullptr;
  std::vector<Row> rows;
  int pressed = -1;
  int chosen = -1;
  bool done = false;
};

MenuState* open() {
  MenuState* s = device::current().findComponent<MenuState>();
  return s && s->window ? s : nullptr;
}

// Today and Settings stand apart from the programs.
std::vector<Row> layOut(const std::vector<StartEntry>& entries) {
  std::vector<Row> rows;
  int y = 1;
  auto add = [&](int entry, int height) {
    rows.push_back(Row{entry, RECT{1, y, kWidth - 1, y + height}});
    y += height;
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i + 1 == entries.size() && i > 0) add(-1, kSeparatorHeight);
    add(static_cast<int>(i), kRowHeight);
    if (i == 0 && entries.size() > 1) add(-1, kSeparatorHeight);
  }
  return rows;
}

int rowAt(const MenuState& s, POINT at) {
  for (const Row& row : s.rows)
    if (row.entry >= 0 && at.x >= row.rect.left && at.x < row.rect.right && at.y >= row.rect.top &&
        at.y < row.rect.bottom)
      return row.entry;
  return -1;
}

void paint(MenuState& s) {
  using namespace user::controls;
  paintClient(s.window, kWindowColour, [&](HDC dc, const RECT& client) {
    frameRect(dc, client, kBorder);
    FontSelection font(dc, nullptr);
    for (const Row& row : s.rows) {
      if (row.entry < 0) {
        int middle = (row.rect.top + row.rect.bottom) / 2;
        fillRect(dc, RECT{row.rect.left + 3, middle, row.rect.right - 3, middle + 1}, kSeparator);
        continue;
      }
      const StartEntry& entry = (*s.entries)[static_cast<size_t>(row.entry)];
      bool pressed = row.entry == s.pressed;
      if (pressed) fillRect(dc, row.rect, kHighlightColour);
      paintStartIcon(dc, entry.icon, row.rect.left + kIconLeft, row.rect.top + (kRowHeight - 16) / 2);
      SetTextColor(dc, pressed ? kHighlightTextColour : kTextColour);
      RECT text{row.rect.left + kTextLeft, row.rect.top, row.rect.right - 2, row.rect.bottom};
      DrawTextW(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  });
}

void finish(MenuState& s, int chosen) {
  s.chosen = chosen;
  s.done = true;
}

// The menu has the stylus: a press outside it closes it, a lift on the row it was pressed on chooses that row.
LRESULT CALLBACK menuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MenuState* s = open();
  if (!s || s->window != window) return DefWindowProcW(window, message, wParam, lParam);
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_PAINT:
      paint(*s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      s->pressed = rowAt(*s, at);
      if (s->pressed < 0) finish(*s, -1);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP:
      if (s->pressed >= 0) finish(*s, rowAt(*s, at) == s->pressed ? s->pressed : -1);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) finish(*s, -1);
      return 0;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (!s->done) finish(*s, -1);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int chooseStartEntry(const std::vector<StartEntry>& entries) {
  if (open() || entries.empty()) return -1;
  MenuState& s = device::current().component<MenuState>();
  s.pressed = s.chosen = -1;
  s.done = false;
  s.entries = &entries;
  s.rows = layOut(entries);
  user::controls::registerDeviceClass(kMenuClass, menuProcedure);
  int height = s.rows.back().rect.bottom + 1;
  s.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, L"", WS_POPUP, 0, kTaskbarHeight, kWidth,
                             height, nullptr, nullptr, nullptr, nullptr);
  if (!s.window) return -1;
  HWND window = s.window;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetCapture(window);
  user::runModalLoop([&] { return s.done || !IsWindow(window); },
                     [&](MSG& msg) {
                       // The keys go to the menu while it is open.
                       if (msg.message == WM_KEYDOWN) SendMessageW(window, WM_KEYDOWN, msg.wParam, msg.lParam);
                       return msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
                     });
  int chosen = s.done ? s.chosen : -1;
  s.done = true;
  if (GetCapture() == window) ReleaseCapture();
  if (IsWindow(window)) DestroyWindow(window);
  s.window = nullptr;
  s.entries = nullptr;
  device::eventLog().append(chosen >= 0 ? "start menu chose \"" + device::narrow(entries[chosen].text) + "\""
                                        : std::string("start menu cancelled"));
  return chosen;
}

std::optional<RECT> startEntryOnScreen(const std::wstring& text, std::string* error) {
  MenuState* s = open();
  if (!s) {
    *error = "the Start menu is not open";
    return std::nullopt;
  }
  std::string names;
  for (const Row& row : s->rows) {
    if (row.entry < 0) continue;
    const std::wstring& name = (*s->entries)[static_cast<size_t>(row.entry)].text;
    if (device::equalsIgnoreCase(name, text)) {
      POINT origin{0, 0};
      ClientToScreen(s->window, &origin);
      return RECT{row.rect.left + origin.x, row.rect.top + origin.y, row.rect.right + origin.x,
                  row.rect.bottom + origin.y};
    }
    names += (names.empty() ? "\"" : ", \"") + device::narrow(name) + "\"";
  }
  *error = "the Start menu has no entry \"" + device::narrow(text) + "\" (it has " + names + ")";
  return std::nullopt;
}

}  // namespace shell
