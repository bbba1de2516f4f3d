// The demo device: a realistic week of Pocket Outlook data around today, for a person trying the item.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "winbase.h"

namespace emulator {

// The scenario lines (pim add ...) that fill a demo device whose today is TODAY (local date). Each item is
// one line, built from dates relative to today, so a larger demo is more lines of the same kind.
std::vector<std::string> demoLines(const SYSTEMTIME& today);

// Makes DIR a fresh demo device: its store filled relative to today's date and the Today item installed.
// False with the reason when DIR is not empty or cannot be written.
bool writeDemoDevice(const std::filesystem::path& dir, std::string* error);

}  // namespace emulator
