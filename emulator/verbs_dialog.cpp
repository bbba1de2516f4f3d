// Verbs of dialogs: selecting, checking and typing into controls by identifier, closing with OK or Cancel.
#include "verb_table.h"

namespace emulator {

std::span<const Verb> dialogVerbs() { return {}; }

}  // namespace emulator
