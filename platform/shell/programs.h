// Programs of the device: starting an installed module's WinMain once the current message has been handled.
#pragma once
#include <string>

#include "windows.h"

namespace shell {

// Queues the program at the device path MODULE_PATH to start with COMMAND_LINE; false when it is no program.
bool startProgram(const std::wstring& modulePath, const std::wstring& commandLine);
// Programs of the device's ROM (Pocket Outlook): started by name though \Windows may hold no file of them.
bool isRomProgram(const std::wstring& file);
// Shows a short notice at the bottom of the screen (a launch the device only records).
void showNotice(const std::wstring& text);

}  // namespace shell
