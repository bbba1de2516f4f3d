// Program entry: one instance (a second start brings the first forward), the main window, the message loop.
#include <windows.h>
#include <unique_handle.h>

#include "resources/app_resources.h"
#include "shell/main_window.h"
#include "shell/module_objects.h"
#include "windowing/window_class.h"

namespace {

constexpr int kNameChars = 100;

// The main window, or null when the set-up failed or another copy runs.
HWND setUpInstance(HINSTANCE instance, int show) {
  appInstance = instance;
  WCHAR className[kNameChars] = {0}, title[kNameChars] = {0};
  LoadStringW(instance, IDS_CLASS_NAME, className, kNameChars);
  LoadStringW(instance, IDS_TITLE, title, kNameChars);
  if (HWND running = FindWindowW(className, title)) {
    // The lowest bit brings the window's owned windows (an open dialog) forward with it.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(running) | 1));
    return NULL;
  }
  registerWindowClass(className, mainWindowProcedure, instance,
                      LoadIconW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON)));
  HWND window = CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, NULL, NULL, instance, NULL);
  if (!window) return NULL;
  if (menuBar) {
    RECT main, bar;
    GetWindowRect(window, &main);
    GetWindowRect(menuBar, &bar);
    MoveWindow(window, main.left, main.top, main.right - main.left,
               main.bottom - main.top - (bar.bottom - bar.top), FALSE);
  }
  ShowWindow(window, show);
  UpdateWindow(window);
  return window;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  HWND mainWindow = setUpInstance(instance, show);
  if (!mainWindow) return 0;
  UniqueAccelerators accelerators(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_MAIN)));
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0)) {
    // The commands go to the main window whichever of its children has the focus (the edit box, the page);
    // keys meant for other programs' windows are left alone.
    const bool ours = message.hwnd == mainWindow || IsChild(mainWindow, message.hwnd);
    if (ours && accelerators.get() && TranslateAcceleratorW(mainWindow, accelerators.get(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
