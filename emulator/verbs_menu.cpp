// Verbs of popup menus and message boxes: choosing a menu item by its text, answering the open box.
#include "verb_table.h"

namespace emulator {

std::span<const Verb> menuVerbs() { return {}; }

}  // namespace emulator
