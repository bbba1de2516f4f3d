// The Start menu: Today, the programs of the device, Settings.
#pragma once
#include <string>
#include <vector>

namespace shell {

struct StartEntry {
  std::wstring text;        // as the menu shows it
  std::wstring file;        // what the shell starts; empty for Today and Settings
  std::wstring parameters;
};

// The menu's entries in their order, with the programs installed in \Windows now.
std::vector<StartEntry> startMenuEntries();
// Opens the menu below the Start button and does what the chosen entry says.
void openStartMenu();

}  // namespace shell
