// The Today settings window: a heading, one row per registered item (check box, name), Options... for the
// selected row, and the taskbar's OK that writes the check boxes and makes the Today screen reload.
#include "today/today_settings.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/device.h"
#include "today/item_registry.h"
#include "today/today_screen.h"
#include "todaycmn.h"
#include "user/controls.h"

namespace today {
namespace {

constexpr wchar_t kSettingsClass[] = L"TodaySettings";
constexpr wchar_t kSettingsTitle[] = L"Settings";
constexpr wchar_t kHeading[] = L"Today";
constexpr wchar_t kPrompt[] = L"Select items to display on the Today screen:";
constexpr wchar_t kOptionsText[] = L"Options...";
constexpr int kOptionsButton = 101;

constexpr int kHeadingHeight = 24;
constexpr int kPromptTop = 30;
constexpr int kRowsTop = 50;
constexpr int kRowHeight = 20;
constexpr int kBoxSize = 13;
constexpr int kMargin = 8;
constexpr int kListRight = 156;
constexpr RECT kOptionsRect{162, kRowsTop, 232, kRowsTop + 22};

constexpr COLORREF kHeadingColour = RGB(0, 0, 156);
constexpr COLORREF kHeadingLine = RGB(0, 0, 156);

struct Row {
  RegisteredItem item;
  bool checked = false;
};

struct Settings : device::Component {
  HWND window = nullptr;
  HWND optionsButton = nullptr;
  std::vector<Row> rows;
  int selected = -1;
};

Settings* settings() {
  Settings* s = device::current().findComponent<Settings>();
  return s && s->window ? s : nullptr;
}

RECT rowRect(int index) {
  return RECT{kMargin - 2, kRowsTop + index * kRowHeight, kListRight, kRowsTop + (index + 1) * kRowHeight};
}
RECT boxRect(const RECT& row) {
  int top = row.top + (kRowHeight - kBoxSize) / 2;
  return RECT{row.left + 2, top, row.left + 2 + kBoxSize, top + kBoxSize};
}

void paintRow(HDC dc, const Row& row, const RECT& area, bool selected) {
  using namespace user::controls;
  fillRect(dc, area, selected ? kHighlightColour : kWindowColour);
  RECT box = boxRect(area);
  fillRect(dc, box, kWindowColour);
  frameRect(dc, box, kFrameColour);
  if (row.checked) {
    // The tick: a short stroke down, a long one up, two pixels thick.
    for (int i = 0; i < 3; ++i)
      fillRect(dc, RECT{box.left + 3 + i, box.top + 6 + i, box.left + 4 + i, box.top + 8 + i}, kTextColour);
    for (int i = 0; i < 5; ++i)
      fillRect(dc, RECT{box.left + 5 + i, box.top + 7 - i, box.left + 6 + i, box.top + 9 - i}, kTextColour);
  }
  SetTextColor(dc, selected ? kHighlightTextColour : kTextColour);
  RECT text{box.right + 6, area.top, area.right, area.bottom};
  DrawTextW(dc, row.item.name.c_str(), static_cast<int>(row.item.name.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void onPaint(Settings& s) {
  using namespace user::controls;
  paintClient(s.window, kWindowColour, [&](HDC dc, const RECT& client) {
    {
      FontSelection font(dc, systemFontDescription(9, true));
      SetTextColor(dc, kHeadingColour);
      RECT heading{kMargin, 0, client.right - kMargin, kHeadingHeight};
      DrawTextW(dc, kHeading, -1, &heading, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    fillRect(dc, RECT{0, kHeadingHeight, client.right, kHeadingHeight + 1}, kHeadingLine);
    FontSelection font(dc, nullptr);
    SetTextColor(dc, kTextColour);
    RECT prompt{kMargin, kPromptTop, client.right - kMargin, kRowsTop};
    DrawTextW(dc, kPrompt, -1, &prompt, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    for (size_t i = 0; i < s.rows.size(); ++i)
      paintRow(dc, s.rows[i], rowRect(static_cast<int>(i)), static_cast<int>(i) == s.selected);
  });
}

void updateOptionsButton(Settings& s) {
  bool possible = s.selected >= 0 && s.rows[s.selected].item.options && s.rows[s.selected].checked;
  EnableWindow(s.optionsButton, possible ? TRUE : FALSE);
}

void onTap(Settings& s, POINT at) {
  for (size_t i = 0; i < s.rows.size(); ++i) {
    RECT row = rowRect(static_cast<int>(i));
    if (at.x < row.left || at.x >= row.right || at.y < row.top || at.y >= row.bottom) continue;
    RECT box = boxRect(row);
    if (at.x < box.right + 2) s.rows[i].checked = !s.rows[i].checked;
    s.selected = static_cast<int>(i);
    updateOptionsButton(s);
    InvalidateRect(s.window, nullptr, TRUE);
    return;
  }
}

void writeEnabled(const Row& row) {
  std::wstring path = std::wstring(kItemsKey) + L"\\" + row.item.name;
  UniqueKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, key.put()) != ERROR_SUCCESS) return;
  DWORD value = row.checked ? 1 : 0;
  RegSetValueExW(key.get(), L"Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// OK: changed check boxes are written and the Today screen reloads its items.
void onOk(Settings& s) {
  bool changed = false;
  for (const Row& row : s.rows) {
    if (row.checked == row.item.enabled) continue;
    writeEnabled(row);
    changed = true;
  }
  DestroyWindow(s.window);
  if (changed) SendMessageW(GetDesktopWindow(), WM_WININICHANGE, TODAY_RELOAD_ITEMS, 0);
}

void onOptions(Settings& s) {
  if (s.selected < 0) return;
  std::string error;
  openOptions(s.rows[s.selected].item.name, &error, s.window);
}

LRESULT CALLBACK settingsProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Settings* s = device::current().findComponent<Settings>();
  if (!s || s->window != window) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      onPaint(*s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      onTap(*s, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) onOk(*s);
      else if (LOWORD(wParam) == kOptionsButton && HIWORD(wParam) == BN_CLICKED) onOptions(*s);
      return 0;
    case WM_DESTROY:
      s->window = nullptr;
      s->optionsButton = nullptr;
      s->rows.clear();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

void openSettings() {
  if (Settings* open = settings()) {
    SetForegroundWindow(open->window);
    return;
  }
  Settings& s = device::current().component<Settings>();
  s.rows.clear();
  for (const RegisteredItem& item : readRegisteredItems()) s.rows.push_back(Row{item, item.enabled});
  s.selected = -1;
  for (size_t i = 0; i < s.rows.size() && s.selected < 0; ++i)
    if (s.rows[i].item.options) s.selected = static_cast<int>(i);
  user::controls::registerDeviceClass(kSettingsClass, settingsProcedure);
  s.window = CreateWindowExW(WS_EX_CAPTIONOKBTN, kSettingsClass, kSettingsTitle, WS_VISIBLE, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (!s.window) return;
  s.optionsButton = CreateWindowExW(0, user::controls::kButtonClass, kOptionsText,
                                    WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kOptionsRect.left, kOptionsRect.top,
                                    kOptionsRect.right - kOptionsRect.left, kOptionsRect.bottom - kOptionsRect.top,
                                    s.window, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kOptionsButton)), nullptr,
                                    nullptr);
  updateOptionsButton(s);
}

HWND settingsWindow() {
  Settings* s = settings();
  return s ? s->window : nullptr;
}

}  // namespace today
