// Installing the programs into the device: the built Norvane.dll and Norvane.exe copied into \Windows and the
// Today item registered; the shell and the device's own programs.
#pragma once
#include <filesystem>
#include <string>

namespace emulator {

// Where the built modules are found: $NORVANE_MODULES when set, else the build tree's modules folder.
std::filesystem::path builtModulesFolder();

// Copies Norvane.dll and Norvane.exe into \Windows when missing there or the build has different ones, and
// registers the Today item when it is not registered yet. False with the reason when a module is not built.
bool installPrograms(std::string* error);

// Starts the shell's taskbar (the work area then begins below it), with the device's own programs in \Windows.
bool startDeviceShell(std::string* error);

// Starts the device's shell and the Today screen with the programs installed (boot); a running Today screen
// restarts. False with the reason when it cannot.
bool bootToday(std::string* error);

// What norvane-emu shot does first: boots the Today screen and lets it settle for a few seconds of device time.
bool bootTodayAndSettle(std::string* error);

}  // namespace emulator
