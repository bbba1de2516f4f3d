// Popup menus on the screen (TrackPopupMenuEx) and message boxes: what scenario verbs and tests ask of them.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "windows.h"

namespace user::popups {

// The screen rectangle of the item of the open popup menu whose text is TEXT ("&" prefixes ignored);
// nothing, with the reason, when no popup is open, none has that text, or it is greyed or a separator.
// When the item is scrolled out of a menu taller than the screen, the rectangle is the scroll arrow
// towards it and SCROLL_FIRST is set.
std::optional<RECT> openMenuItemOnScreen(const std::wstring& text, std::string* error, bool* scrollFirst = nullptr);
bool popupMenuOpen();
// TrackPopupMenuEx for a menu that is item POSITION of its parent (a menu bar's drop-down): the position
// WM_INITMENUPOPUP reports.
BOOL trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND window, WORD position);

// Answers the next message boxes without showing them, in order (IDOK, IDYES, ...).
void arrangeMessageBoxAnswers(const std::vector<int>& answers);
// The screen rectangle of the button that gives ANSWER in the open message box; nothing, with the reason,
// when no box is open or it has no such button.
std::optional<RECT> messageBoxButtonOnScreen(int answer, std::string* error);

LRESULT CALLBACK popupMenuProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK messageBoxProcedure(HWND, UINT, WPARAM, LPARAM);
inline constexpr wchar_t kPopupMenuClass[] = L"MenuPopup";
inline constexpr wchar_t kMessageBoxClass[] = L"MessageBoxWindow";

}  // namespace user::popups
