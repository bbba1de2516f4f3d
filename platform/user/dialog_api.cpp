// Dialog API: modal dialogs from a module's template or from memory, EndDialog, and reaching a dialog's controls.
#include "kernel/api_boundary.h"
#include "resources/module_resources.h"
#include "user/dialog_manager.h"
#include "user/window_manager.h"

namespace {

// A template handed over in memory carries no length; one in a module's resources ends with them.
constexpr size_t kInMemoryTemplateLimit = 64 * 1024;

std::span<const uint8_t> templateSpan(HINSTANCE instance, const void* start) {
  const auto* bytes = static_cast<const uint8_t*>(start);
  if (resources::ModuleResources* found = resources::resourcesOf(instance)) {
    const uint8_t* begin = found->blob.data();
    const uint8_t* end = begin + found->blob.size();
    if (bytes >= begin && bytes < end) return {bytes, static_cast<size_t>(end - bytes)};
  }
  SetLastError(ERROR_SUCCESS);
  return {bytes, kInMemoryTemplateLimit};
}

bool validOwner(HWND owner) { return !owner || user::windowOrError(owner); }

}  // namespace

extern "C" {

INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  return device::guarded<INT_PTR>(-1, [&]() -> INT_PTR {
    if (!validOwner(hWndParent)) return -1;
    auto bytes = resources::findResourceBytes(hInstance, lpTemplateName, RT_DIALOG);
    if (!bytes) return -1;
    return user::dialogs::runModal(hInstance, *bytes, hWndParent, lpDialogFunc, dwInitParam);
  });
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return device::guarded<INT_PTR>(-1, [&]() -> INT_PTR {
    if (!hDialogTemplate) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    if (!validOwner(hWndParent)) return -1;
    return user::dialogs::runModal(hInstance, templateSpan(hInstance, hDialogTemplate), hWndParent, lpDialogFunc,
                                   dwInitParam);
  });
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  if (!user::windowOrError(hDlg)) return FALSE;
  if (!user::dialogs::endDialog(hDlg, nResult)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  user::Window* dialog = user::windowOrError(hDlg);
  if (!dialog) return nullptr;
  if (user::Window* control = user::windows().childWithId(dialog, nIDDlgItem)) return control->handle;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  if (!user::windowOrError(hWnd)) return 0;
  return GetWindowLongW(hWnd, GWL_ID);
}

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control ? SendMessageW(control, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control ? SetWindowTextW(control, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int nMaxCount) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  if (!control) {
    if (lpString && nMaxCount > 0) lpString[0] = L'\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(control, lpString, nMaxCount));
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND control = GetDlgItem(hDlg, nIDButton);
  if (!control) return FALSE;
  SendMessageW(control, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND control = GetDlgItem(hDlg, nIDButton);
  return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  if (!user::windowOrError(hDlg)) return FALSE;
  auto units = user::dialogs::baseUnits(hDlg);
  if (!units || !lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpRect = user::dialogs::dialogUnitsToPixels(*units, *lpRect);
  return TRUE;
}

}  // extern "C"
