// Verbs that shape a scenario: blocks of lines repeated a number of times.
#include <string>

#include "script.h"
#include "verb_table.h"

namespace emulator {
namespace {

bool verbRepeat(Script& script, const Args& args, std::string* error) {
  const int times = static_cast<int>(args.dword("N"));
  if (times < 1) {
    *error = "repeat needs 1 or more times";
    return false;
  }
  script.beginRepeat(times);
  return true;
}

bool verbEnd(Script& script, const Args&, std::string* error) { return script.endRepeat(error); }

constexpr Verb verbs[] = {
    {"repeat", "N", "run the lines up to the matching end N times", verbRepeat},
    {"end", "", "end the block of the last repeat", verbEnd},
};

}  // namespace

std::span<const Verb> flowVerbs() { return verbs; }

}  // namespace emulator
