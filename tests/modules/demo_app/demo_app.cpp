// The demo program: a main window with a menu bar, a tap-and-hold menu, a settings dialog and a question box;
// what the user chose is shown in the window, so tests and scenarios can read it from the screen.
#include <windows.h>
#include <aygshell.h>

#include <string>

#include "demo_ids.h"

namespace {

const wchar_t kClassName[] = L"DemoApp";
const wchar_t* const kSizes[] = {L"Small", L"Medium", L"Large"};

HINSTANCE instance = nullptr;
HWND menuBar = nullptr;
SHACTIVATEINFO activation{};

// What the settings dialog holds, and what the window shows.
int days = 3;  // position in the days list
std::wstring size = L"Medium";
bool location = false;
std::wstring name;
std::wstring lastAnswer = L"none";
std::wstring lastCommand = L"none";
std::wstring trail;  // the days list's notifications, in order
std::wstring created;  // the window's rectangle as CreateWindowExW made it (X Y W H)

void addTrail(const wchar_t* text) {
  if (!trail.empty()) trail += L",";
  trail += text;
}

void initSettings(HWND dialog) {
  SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG};
  SHInitDialog(&init);
  for (int day = 1; day <= 30; ++day)
    SendDlgItemMessageW(dialog, IDC_DAYS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(day).c_str()));
  SendDlgItemMessageW(dialog, IDC_DAYS, CB_SETCURSEL, days, 0);
  for (const wchar_t* each : kSizes) SendDlgItemMessageW(dialog, IDC_SIZE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(each));
  SetDlgItemTextW(dialog, IDC_SIZE, size.c_str());
  CheckDlgButton(dialog, IDC_LOCATION, location ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextW(dialog, IDC_NAME, name.c_str());
  trail.clear();
}

void saveSettings(HWND dialog) {
  days = static_cast<int>(SendDlgItemMessageW(dialog, IDC_DAYS, CB_GETCURSEL, 0, 0));
  wchar_t buffer[64];
  GetDlgItemTextW(dialog, IDC_SIZE, buffer, 64);
  size = buffer;
  location = IsDlgButtonChecked(dialog, IDC_LOCATION) == BST_CHECKED;
  GetDlgItemTextW(dialog, IDC_NAME, buffer, 64);
  name = buffer;
}

INT_PTR CALLBACK settingsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initSettings(dialog);
      return lParam == 1;  // 1: focus the first control
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_DAYS && HIWORD(wParam) == CBN_SELENDOK) addTrail(L"SELENDOK");
      if (LOWORD(wParam) == IDC_DAYS && HIWORD(wParam) == CBN_SELCHANGE) addTrail(L"SELCHANGE");
      if (LOWORD(wParam) == IDOK) {
        saveSettings(dialog);
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void ask(HWND window) {
  int answer = MessageBoxW(window, L"Do you like the demo?", L"Question", MB_YESNO | MB_ICONQUESTION);
  lastAnswer = answer == IDYES ? L"yes" : answer == IDNO ? L"no" : L"other";
}

void onCommand(HWND window, UINT command) {
  switch (command) {
    case IDM_SETTINGS:
      lastCommand = L"settings";
      DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), window, settingsProcedure, 1);
      break;
    case IDM_ASK:
      lastCommand = L"ask";
      ask(window);
      break;
    case IDM_QUIT:
      DestroyWindow(window);
      return;
    case IDM_OPEN: lastCommand = L"open"; break;
    case IDM_DELETE: lastCommand = L"delete"; break;
    default: return;
  }
  InvalidateRect(window, nullptr, TRUE);
}

void onTap(HWND window, LPARAM lParam) {
  SHRGINFO gesture{sizeof(SHRGINFO), window, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                   SHRG_RETURNCMD};
  if (SHRecognizeGesture(&gesture) != GN_CONTEXTMENU) return;
  HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDM_CONTEXT));
  if (!menu) return;
  EnableMenuItem(menu, IDM_GREYED, MF_BYCOMMAND | MF_GRAYED);
  POINT at = gesture.ptDown;
  ClientToScreen(window, &at);
  TrackPopupMenuEx(GetSubMenu(menu, 0), 0, at.x, at.y, window, nullptr);
  DestroyMenu(menu);
}

void onPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  std::wstring lines[] = {
      L"Days: " + std::to_wstring(days + 1),   L"Size: " + size, std::wstring(L"Location: ") + (location ? L"on" : L"off"),
      L"Name: " + name,                         L"Answer: " + lastAnswer, L"Command: " + lastCommand,
      L"Notified: " + trail,                    L"Created: " + created,
  };
  int y = 30;
  for (const std::wstring& line : lines) {
    RECT row{6, y, 234, y + 16};
    DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &row, DT_SINGLELINE | DT_NOPREFIX);
    y += 18;
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      created = std::to_wstring(cs->x) + L" " + std::to_wstring(cs->y) + L" " + std::to_wstring(cs->cx) + L" " +
                std::to_wstring(cs->cy);
      SHMENUBARINFO bar{};
      bar.cbSize = sizeof bar;
      bar.hwndParent = window;
      bar.nToolBarId = IDM_MENU_BAR;
      bar.hInstRes = instance;
      menuBar = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;
      activation = SHACTIVATEINFO{};
      activation.cbSize = sizeof activation;
      return 0;
    }
    case WM_PAINT:
      onPaint(window);
      return 0;
    case WM_LBUTTONDOWN:
      onTap(window, lParam);
      return 0;
    case WM_COMMAND:
      onCommand(window, LOWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      SHHandleWMActivate(window, wParam, lParam, &activation, 0);
      return 0;
    case WM_SETTINGCHANGE:
      SHHandleWMSettingChange(window, wParam, lParam, &activation);
      return 0;
    case WM_DESTROY:
      if (menuBar) DestroyWindow(menuBar);
      menuBar = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR commandLine, int show) {
  instance = hInstance;
  name = commandLine;
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = windowProcedure;
  wc.hInstance = hInstance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClassName;
  if (!RegisterClassW(&wc)) return 0;
  wchar_t title[32];
  LoadStringW(hInstance, IDS_TITLE, title, 32);
  HWND window = CreateWindowExW(0, kClassName, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
  if (!window) return 0;
  if (menuBar) {
    RECT main, bar;
    GetWindowRect(window, &main);
    GetWindowRect(menuBar, &bar);
    MoveWindow(window, main.left, main.top, main.right - main.left, main.bottom - main.top - (bar.bottom - bar.top), FALSE);
  }
  ShowWindow(window, show);
  UpdateWindow(window);
  HACCEL accelerators = LoadAcceleratorsW(hInstance, MAKEINTRESOURCEW(IDA_MAIN));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    if (accelerators && TranslateAcceleratorW(msg.hwnd, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (accelerators) DestroyAcceleratorTable(accelerators);
  return static_cast<int>(msg.wParam);
}
