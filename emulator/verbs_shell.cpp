// Verbs of the shell: launching programs as the Start menu does, typing text and pressing keys into the focus.
#include "verb_table.h"

namespace emulator {

std::span<const Verb> shellVerbs() { return {}; }

}  // namespace emulator
