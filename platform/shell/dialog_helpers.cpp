// SHInitDialog, SHHandleWMActivate and SHHandleWMSettingChange: what the shell does for a program's dialogs and windows.
#include "aygshell.h"
#include "kernel/api_boundary.h"
#include "shell/menu_bar.h"
#include "shell/sip.h"
#include "shell/taskbar.h"
#include "user/window_manager.h"

extern "C" {

BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!pshidi) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (!user::windowOrError(pshidi->hDlg)) return FALSE;
    if (!(pshidi->dwMask & SHIDIM_FLAGS)) return TRUE;
    HWND dialog = pshidi->hDlg;
    DWORD flags = pshidi->dwFlags;
    if (flags & SHIDIF_DONEBUTTON)
      SetWindowLongW(dialog, GWL_EXSTYLE, GetWindowLongW(dialog, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_CAPTIONOKBTN));
    // Both sizes fill the work area below the taskbar; the plain one leaves the menu bar's band free.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int width = work.right - work.left, height = work.bottom - work.top;
    if (flags & SHIDIF_SIZEDLGFULLSCREEN)
      MoveWindow(dialog, work.left, work.top, width, height, TRUE);
    else if (flags & SHIDIF_SIZEDLG)
      MoveWindow(dialog, work.left, work.top, width, height - shell::kMenuBarHeight, TRUE);
    // Under the taskbar a dialog that fills the screen's width shows its title and OK there, as on the device.
    if ((flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN)) && shell::taskbarWindow())
      SetWindowLongW(dialog, GWL_STYLE, GetWindowLongW(dialog, GWL_STYLE) & ~static_cast<LONG>(WS_CAPTION));
    if (flags & SHIDIF_SIPDOWN) shell::setSip(false);
    // The title bar may have gained its OK button or gone.
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
  });
}

BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai, DWORD dwFlags) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    (void)lParam;
    (void)dwFlags;
    if (!psai || psai->cbSize != sizeof(SHACTIVATEINFO)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (!user::windowOrError(hwnd)) return FALSE;
    if (LOWORD(wParam) == WA_INACTIVE) {
      // Leaving: remember whether the panel was up, to give it back on return.
      psai->fSipOnDeactivation = shell::sipIsUp() ? 1 : 0;
      psai->fActive = 0;
      return TRUE;
    }
    psai->fActive = 1;
    return shell::setSip(psai->fSipUp != 0) ? TRUE : FALSE;
  });
}

BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    (void)lParam;
    if (!psai || psai->cbSize != sizeof(SHACTIVATEINFO)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (!user::windowOrError(hwnd)) return FALSE;
    // The active window keeps the panel's state as its own, so activation gives it back.
    if (wParam == SPI_SETSIPINFO && psai->fActive) psai->fSipUp = shell::sipIsUp() ? 1 : 0;
    return TRUE;
  });
}

}  // extern "C"
