// The options dialog's procedure: opening, the page selector, the Pocket Informant check, OK, Cancel, the header.
#include "settings/options_dialog.h"

#include <aygshell.h>
#include <unique_handle.h>

#include "resources/resource.h"
#include "settings/options_controls.h"
#include "settings/pim_programs.h"

namespace {

// The shortcuts the item starts Pocket Informant with, looked for in this order.
const WCHAR* const kInformantShortcuts[] = {kInformantCalendarShortcut, kInformantContactsShortcut,
                                            kInformantTasksShortcut};
const WCHAR kMissingShortcutsText[] = L"Can't find some of pocket informant's shortcut files";
const WCHAR kMissingShortcutsCaption[] = L"Error";
constexpr LRESULT kDefaultPimPosition = kDefaultPim;
constexpr LRESULT kInformantPosition = kPocketInformant;

OptionsDialogTarget target = {};

LRESULT selection(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0); }

INT_PTR onInitDialog(HWND dialog) {
  SHINITDLGINFO init = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG};
  SHInitDialog(&init);
  target.settings->reload();
  fillOptionsControls(dialog, *target.settings);
  return FALSE;
}

void onPageSelected(HWND dialog) { showOptionsPage(dialog, selection(dialog, IDC_PAGE_SELECTOR)); }

// The choice is tested as it is made: without every shortcut it goes back to the default PIM.
void onUsedPimChosen(HWND dialog) {
  if (selection(dialog, IDC_USED_PIM) != kInformantPosition) return;
  for (const WCHAR* shortcut : kInformantShortcuts) {
    if (fileFound(shortcut)) continue;
    SendDlgItemMessageW(dialog, IDC_USED_PIM, CB_SETCURSEL, kDefaultPimPosition, 0);
    MessageBoxW(dialog, kMissingShortcutsText, kMissingShortcutsCaption, MB_OK);
    return;
  }
}

// Everything applies at once: the registry, the header font, the scroll offsets, and the item's reload.
void onOk(HWND dialog) {
  storeOptionsControls(dialog, *target.settings);
  LONG height = 0;
  if (fontHeightForTextSize(static_cast<int>(selection(dialog, IDC_TEXT_SIZE)), &height))
    target.headerFont->lfHeight = height;
  *target.calendarScroll = 0;
  *target.eventsScroll = 0;
  *target.tasksScroll = 0;
  target.settings->reload();  // repairs a value written out of range
  *target.shellResetPending = true;
  *target.heightReportPending = true;
  EndDialog(dialog, 0);
}

void onCancel(HWND dialog) { EndDialog(dialog, 0); }

INT_PTR onCommand(HWND dialog, WORD id, WORD notification) {
  if (id == IDC_PAGE_SELECTOR && notification == CBN_SELCHANGE) onPageSelected(dialog);
  else if (id == IDC_USED_PIM && notification == CBN_SELENDOK) onUsedPimChosen(dialog);
  else if (id == IDOK) onOk(dialog);
  else if (id == IDCANCEL) onCancel(dialog);
  else return FALSE;
  return TRUE;
}

INT_PTR onPaint(HWND dialog) {
  PaintScope paint(dialog);
  RECT client = {};
  GetClientRect(dialog, &client);
  drawOptionsHeader(paint.dc(), client);
  return FALSE;
}

}  // namespace

void bindOptionsDialog(const OptionsDialogTarget& bound) { target = bound; }

extern "C" INT_PTR CALLBACK CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return onInitDialog(dialog);
    case WM_COMMAND: return onCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_PAINT: return onPaint(dialog);
    default: return FALSE;
  }
}

INT_PTR runOptionsDialog(HWND itemWindow, HINSTANCE module) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_OPTIONS), RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(module, found) : NULL;
  const void* dialogTemplate = loaded ? LockResource(loaded) : nullptr;
  if (!dialogTemplate) return -1;
  return DialogBoxIndirectParamW(module, static_cast<LPCDLGTEMPLATEW>(dialogTemplate), itemWindow,
                                 CustomItemOptionsDlgProc, 0);
}
