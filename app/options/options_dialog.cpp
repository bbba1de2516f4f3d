// The search options dialog: check boxes set from the readers, written back in id order by OK; its title line.
#include "options/options_dialog.h"

#include <aygshell.h>

#include <cwchar>

#include "drawing/app_drawing.h"
#include "options/search_options.h"
#include "resources/app_resources.h"

namespace {

constexpr int kTitleHeight = 23;
constexpr COLORREF kTitleBackground = RGB(209, 218, 239);
constexpr COLORREF kTitleText = RGB(0, 0, 156);
constexpr LONG kTitleWeight = 600;
const WCHAR kTitle[] = L"Norvane Search Options";

struct OptionBox {
  int id;
  bool (*read)();
  void (*write)(bool);
};

// In the order OK writes them.
const OptionBox kBoxes[] = {
    {IDC_SEARCH_FIRST_NAME, readSearchFirstName, writeSearchFirstName},
    {IDC_SEARCH_LAST_NAME, readSearchLastName, writeSearchLastName},
    {IDC_SEARCH_COMPANY, readSearchCompany, writeSearchCompany},
    {IDC_SEARCH_EMAIL, readSearchEmail, writeSearchEmail},
    {IDC_SEARCH_MOBILE, readSearchMobile, writeSearchMobile},
    {IDC_SEARCH_HOME_PHONE, readSearchHomePhone, writeSearchHomePhone},
};

void onInitDialog(HWND dialog) {
  SHINITDLGINFO init = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
  SHInitDialog(&init);
  for (const OptionBox& box : kBoxes)
    SendDlgItemMessageW(dialog, box.id, BM_SETCHECK, box.read() ? 1 : 0, 0);
}

void onOk(HWND dialog) {
  for (const OptionBox& box : kBoxes)
    box.write((SendDlgItemMessageW(dialog, box.id, BM_GETCHECK, 0, 0) & 1) != 0);
  EndDialog(dialog, 1);
}

void paintTitleLine(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  PaintScope paint(dialog);
  HDC dc = paint.dc();
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  LOGFONTW font = {};
  font.lfHeight = -((17 * GetDeviceCaps(dc, LOGPIXELSY) / 72) / 2);
  font.lfWeight = kTitleWeight;
  font.lfPitchAndFamily = metrics.tmPitchAndFamily;
  wcscpy(font.lfFaceName, L"Tahoma");
  const int bottom = client.top + kTitleHeight;
  fillArea(dc, client.left, client.top, client.right, bottom, kTitleBackground);
  const POINT line[] = {{client.left, bottom}, {client.right, bottom}};
  drawPolyline(dc, RGB(0, 0, 0), line, 2);
  RECT text = {4, 5, client.right, bottom};
  drawTextIn(dc, font, kTitleText, kTitle, text, DT_SINGLELINE);
}

}  // namespace

INT_PTR CALLBACK searchOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      onInitDialog(dialog);
      return TRUE;
    case WM_PAINT:
      paintTitleLine(dialog);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK) return FALSE;
      onOk(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

void runSearchOptionsDialog(HINSTANCE instance, HWND owner) {
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SEARCH_OPTIONS), owner, searchOptionsDialogProc, 0);
}
