// Event log verbs: printing the new lines and expecting a line anywhere in the log.
#include "kernel/device.h"
#include "script.h"
#include "verbs.h"

namespace emulator {

bool verbLog(Script& script, const Args&, std::string*) {
  for (const auto& line : device::eventLog().takeNew()) script.out() << line << '\n';
  return true;
}

bool verbExpectLog(Script&, const Args& args, std::string* error) {
  const std::string& wanted = args.text("SUBSTRING");
  for (const auto& line : device::eventLog().lines())
    if (line.find(wanted) != std::string::npos) return true;
  *error = "no event log line contains " + quote(wanted);
  return false;
}

}  // namespace emulator
