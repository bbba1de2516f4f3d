// The Start menu: Today, the programs of the device, Settings.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "shell/start_menu_art.h"
#include "windows.h"

namespace shell {

struct StartEntry {
  std::wstring text;        // as the menu shows it
  std::wstring file;        // what the shell starts; empty for Today and Settings
  std::wstring parameters;
  StartIcon icon = StartIcon::Program;
};

// The menu's entries in their order, with the programs installed in \Windows now.
std::vector<StartEntry> startMenuEntries();
// Opens the menu below the Start button and does what the chosen entry says.
void openStartMenu();

// The menu window (start_menu_window.cpp): shows ENTRIES until one is tapped (its index) or the menu is
// left (a tap outside, Escape: -1).
int chooseStartEntry(const std::vector<StartEntry>& entries);
// The screen rectangle of the open menu's entry TEXT; empty with the reason when there is none.
std::optional<RECT> startEntryOnScreen(const std::wstring& text, std::string* error);

}  // namespace shell
