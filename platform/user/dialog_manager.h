// The dialog manager: modal dialogs built from templates, their title bar and keyboard, and what verbs ask of them.
#pragma once
#include <optional>
#include <span>

#include "resources/dialog_template.h"
#include "windows.h"

namespace user::dialogs {

// Creates the dialog of TEMPLATE_BYTES with its controls, runs it modally over OWNER until EndDialog and
// returns EndDialog's result; -1 with the last error when the template or a control cannot be made.
INT_PTR runModal(HINSTANCE instance, std::span<const uint8_t> templateBytes, HWND owner, DLGPROC procedure,
                 LPARAM initParam);

// Marks DIALOG ended with RESULT; false when it is no dialog.
bool endDialog(HWND dialog, INT_PTR result);
bool isDialog(HWND window);
// The dialog's base units (average character width, line height) from its font.
std::optional<SIZE> baseUnits(HWND dialog);
// A rectangle in dialog units as pixels: x in quarters of the average width, y in eighths of the line height.
RECT dialogUnitsToPixels(SIZE units, const RECT& rect);

// The modal dialog the user works in now (the newest one still open), or null.
HWND activeDialog();
// The screen rectangle of the OK button in the dialog's title bar, when it has one.
std::optional<RECT> captionOkButtonOnScreen(HWND dialog);

// Draws the title bar of a captioned window: its caption and, with WS_EX_CAPTIONOKBTN, the OK button.
// DefWindowProcW calls it for WM_NCPAINT.
void paintCaption(HWND window);

}  // namespace user::dialogs
