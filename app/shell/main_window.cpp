// The main window's messages: each handler is named for its message; the procedure only routes.
#include "shell/main_window.h"

#include <aygshell.h>

#include "drawing/app_drawing.h"
#include "resources/app_resources.h"
#include "shell/about_box.h"
#include "shell/module_objects.h"

namespace {

constexpr int kBandHeight = 28;
constexpr COLORREF kOuterColour = RGB(212, 222, 244);
constexpr COLORREF kFrameColour = RGB(84, 112, 164);

void onCreate(HWND window) {
  SHMENUBARINFO bar = {};
  bar.cbSize = sizeof bar;  // 36 on the device
  bar.hwndParent = window;
  bar.dwFlags = 0;
  bar.nToolBarId = IDR_MENU_BAR;
  bar.hInstRes = appInstance;
  menuBar = SHCreateMenuBar(&bar) ? bar.hwndMB : NULL;
  activation = SHACTIVATEINFO();
  activation.cbSize = sizeof activation;  // 12 on the device
  titleBand.create(window, appInstance);
  searchPageWindow = searchPage.create(window, appInstance);
}

void onPaint(HWND window) {
  {
    PaintScope paint(window);
    HDC dc = paint.dc();
    titleBand.paint(dc);
    RECT client;
    GetClientRect(window, &client);
    client.top = kBandHeight;
    fillArea(dc, client, kOuterColour);
    fillArea(dc, client.left + 1, client.top, client.right - 1, client.bottom - 1, kFrameColour);
  }
  if (searchPageWindow) {
    SetWindowPos(searchPageWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(searchPageWindow, SW_SHOW);
    UpdateWindow(searchPageWindow);
  }
}

void onCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK: SendMessageW(window, WM_CLOSE, 0, 0); break;
    case IDM_ABOUT: runAboutBox(appInstance, window); break;
    default: DefWindowProcW(window, WM_COMMAND, wParam, lParam); break;
  }
}

void onDestroy() {
  DestroyWindow(menuBar);
  menuBar = NULL;
  PostQuitMessage(0);
}

}  // namespace

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: onCreate(window); return 0;
    case WM_PAINT: onPaint(window); return 0;
    case WM_LBUTTONDOWN: return 0;
    case WM_COMMAND: onCommand(window, wParam, lParam); return 0;
    case WM_ACTIVATE: SHHandleWMActivate(window, wParam, lParam, &activation, 0); return 0;
    case WM_SETTINGCHANGE: SHHandleWMSettingChange(window, wParam, lParam, &activation); return 0;
    case WM_DESTROY: onDestroy(); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
