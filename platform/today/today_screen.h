// The device's Today screen: the calls that start, reload and stop it and that find where its items are.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "windows.h"

namespace today {

// The registry key under which each item is registered (one subkey per item).
inline constexpr wchar_t kItemsKey[] = L"Software\\Microsoft\\today\\items";

// Shows the Today screen: reads the registered items and creates them. False with the reason when it is
// already shown or its window cannot be made.
bool start(std::string* error);
bool isRunning();
// Loading or querying its items (inside an item's own message loop): start and stop must wait.
bool isBusy();
// Destroys the items and the screen and unloads the items' modules.
void stop();

// The Today screen's window (the items' parent), or nullptr when it is not shown.
HWND screenWindow();

// The item's rectangle on the screen; empty with the reason when the item shows nothing.
std::optional<RECT> itemRect(std::wstring_view name, std::string* error);

// Runs the item's options dialog (its template 500 with its CustomItemOptionsDlgProc) as the Today
// settings do, over OWNER (the Today screen when null), returning when it closes. False with the reason
// when the item has no options to open.
bool openOptions(std::wstring_view name, std::string* error, HWND owner = nullptr);

// The background picture's pixel at a point of the screen's client area (0x00RRGGBB).
uint32_t watermarkPixel(int x, int y);

}  // namespace today
