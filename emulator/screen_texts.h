// The texts the screen shows, read from its text map: for the text verbs and the web screen's text list.
#pragma once
#include <string>
#include <vector>

#include "windef.h"

namespace emulator {

struct VisibleText {
  RECT rect;
  std::string text;  // UTF-8
};

// The texts of the screen's text map that show on the screen, top to bottom, then left to right.
std::vector<VisibleText> visibleTexts();

}  // namespace emulator
