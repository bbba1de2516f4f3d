// norvane-emu: the command line through which a person uses the device (scenarios, registry, screen, live web screen).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "demo_device.h"
#include "large_demo.h"
#include "gdi/gdi_state.h"
#include "install.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "script.h"
#include "user/input.h"
#include "web/request_guard.h"
#include "web/run_live.h"

namespace {

// Turns a command line into work on a device and an exit code: 0 for success, 1 for a command that
// failed, 2 for wrong usage. main reads the options before the command word and hands the words
// after it to one function per command. runScript, runCommand and saveShot hold the device open
// through OpenDevice, while run and demo pass a folder on to runLive and the demo writers. Error
// messages written here go to standard error, apart from what a script prints.
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

std::filesystem::path defaultDeviceDirectory() {
  // A variable that is set but empty counts as unset, here and for HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::filesystem::path(data) / "norvane" / "device";
  const char* home = std::getenv("HOME");
  // Without HOME the path begins at the current directory.
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "norvane" / "device";
}

void printHelp(std::ostream& out) {
  out << "usage: norvane-emu [--device DIR] COMMAND ...\n"
         "\n"
         "The device lives in DIR (default $XDG_DATA_HOME/norvane/device or ~/.local/share/norvane/device).\n"
         "\n"
         "commands:\n"
         "  script FILE        run a scenario (FILE - reads standard input); exit 1 with 'line N: reason'\n"
         "                     on the first line that fails\n"
         "  reg get KEY NAME | reg set KEY NAME dword N | reg set KEY NAME sz TEXT\n"
         "  reg delete KEY [NAME] | reg dump KEY\n"
         "                     the registry, as the scenario verbs of the same name\n"
         "  shot FILE.png      boot the device with its Today screen, let it settle and save its screen\n"
         "  import [--strict] FILE...\n"
         "                     import .ics and .vcf files in one transaction: items the device cannot hold are\n"
         "                     skipped with a warning, a file of broken structure changes nothing; --strict\n"
         "                     refuses a file for any fault\n"
         "  pim find calendar|tasks|contacts \"RESTRICTION\" [--recurrences] | pim add KIND FIELD=VALUE...\n"
         "  pim set OID FIELD=VALUE... | pim delete OID | pim show OID\n"
         "                     Pocket Outlook data, as the scenario verbs of the same name\n"
         "  run [--device DIR] [--port N] [--listen ADDR]\n"
         "                     boot the device in real time and serve its live screen at the printed address\n"
         "                     (127.0.0.1:8240 unless given; port 0 takes a free one) until Ctrl+C; without\n"
         "                     --device a fresh demo device\n"
         "  demo DIR           make DIR a demo device: a week of appointments, tasks and contacts around today\n"
         "  demo --size N DIR  make DIR a large demo device: N appointments over 2026-2027, 50 daily series,\n"
         "                     2000 tasks and 10000 contacts with birthdays, imported from .ics/.vcf\n"
         "  --help             this text\n"
         "\n"
         "scenario lines: one verb a line; words or \"quoted strings\" (\\\" and \\\\ escape inside quotes);\n"
         "# outside quotes starts a comment. KEY is written like HKLM\\Software\\Microsoft (HKLM, HKCU,\n"
         "HKCR, HKU or HKEY_LOCAL_MACHINE...). The clock is manual: it moves only by clock, advance,\n"
         "Sleep and hold.\n"
         "\n"
         "verbs:\n";
  // The list comes from the verb table itself, so a new verb appears in the help without a change
  // here.
  for (const auto& verb : emulator::verbTable()) {
    std::string line = "  " + emulator::usage(verb);
    // Summaries start at column 36. A usage of 35 characters or fewer is padded up to it; a longer
    // one keeps its own line and the summary goes below, since at 36 no blank would be left
    // between them.
    if (line.size() < 36) line.resize(36, ' ');
    else line += "\n" + std::string(36, ' ');
    out << line << verb.summary << '\n';
  }
}

// Returns the exit code, so that a caller can report and leave in one statement.
int usageError(const std::string& why) {
  std::cerr << "norvane-emu: " << why << " (see norvane-emu --help)\n";
  return exitUsage;
}

bool readScript(const std::string& file, std::string* text) {
  std::ostringstream content;
  if (file == "-") {
    content << std::cin.rdbuf();
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    content << in.rdbuf();
  }
  *text = content.str();
  // An empty input sets the fail bit on content, but its string is simply empty, so an empty
  // scenario counts as read.
  return true;
}

// Closes the device when the command ends, whatever way it ends.
struct OpenDevice {
  OpenDevice(const std::filesystem::path& dir, device::Clock::Mode clock, std::string* error) {
    device::OpenOptions options;
    options.clock = clock;
    // Stays false when open fails, so the destructor closes only a device this object opened. The
    // caller has to test it before using the device.
    opened = device::Device::open(dir, options, error) != nullptr;
  }
  ~OpenDevice() {
    if (opened) device::Device::close();
  }
  bool opened = false;
};

int runScript(const std::filesystem::path& dir, const std::string& file) {
  std::string text;
  // Read before the device is opened, so a wrong file name leaves the device untouched.
  if (!readScript(file, &text)) {
    std::cerr << "norvane-emu: cannot read " << file << "\n";
    return exitFailure;
  }
  std::string error;
  // A scenario's clock starts at the real time and then moves only when the scenario moves it.
  OpenDevice device(dir, device::Clock::Mode::Manual, &error);
  if (!device.opened) {
    std::cerr << "norvane-emu: cannot open the device: " << error << "\n";
    return exitFailure;
  }
  if (!emulator::startDeviceShell(&error)) {
    std::cerr << "norvane-emu: " << error << "\n";
    return exitFailure;
  }
  // Declared after device, so it is destroyed first and the device is still open until then.
  emulator::Script script(text, std::cout);
  // Standard input has no folder to give; for a bare file name the parent path is empty.
  if (file != "-") script.setFolder(std::filesystem::path(file).parent_path());
  user::setInputSource(&script);
  bool ok = script.run();
  // The source points to a local object, so it has to be taken back before this function returns.
  user::setInputSource(nullptr);
  // Flushed before the failure is printed, so that the script's output comes first when both
  // streams go to one terminal.
  std::cout.flush();
  if (!ok) {
    std::cerr << script.failureMessage() << "\n";
    return exitFailure;
  }
  return 0;
}

// A command outside a scenario: the words of the command line as one scenario line.
int runCommand(const std::filesystem::path& dir, const std::vector<std::string>& words) {
  std::string line;
  // The shell has already removed the user's quotes, so each word is quoted again where needed:
  // subject=Team meeting must remain one word of the line.
  for (const auto& word : words) line += (line.empty() ? "" : " ") + emulator::bareOrQuoted(word);
  std::string error;
  OpenDevice device(dir, device::Clock::Mode::Real, &error);
  if (!device.opened) {
    std::cerr << "norvane-emu: cannot open the device: " << error << "\n";
    return exitFailure;
  }
  emulator::Script script(line, std::cout);
  // The body is empty because next does the work; failed then tells a stop on an error from a
  // normal end.
  while (script.next()) {
  }
  std::cout.flush();
  if (script.failed()) {
    // The command is a single line, so only the reason is printed, not the message with a line
    // number that runScript shows.
    std::cerr << "norvane-emu: " << script.failureReason() << "\n";
    return exitFailure;
  }
  return 0;
}

int saveShot(const std::filesystem::path& dir, const std::string& file) {
  std::string error;
  // The clock starts at the real time and moves only by the settling, so the shot does not wait for it.
  OpenDevice device(dir, device::Clock::Mode::Manual, &error);
  if (!device.opened) {
    std::cerr << "norvane-emu: cannot open the device: " << error << "\n";
    return exitFailure;
  }
  if (!emulator::bootTodayAndSettle(&error)) {
    std::cerr << "norvane-emu: " << error << "\n";
    return exitFailure;
  }
  // The screen has to be saved here, while the device is open; it closes when this function
  // returns.
  if (!gdi::writePng(gdi::screen(), file, &error)) {
    std::cerr << "norvane-emu: " << error << "\n";
    return exitFailure;
  }
  return 0;
}

int runLive(std::optional<std::filesystem::path> dir, const std::vector<std::string>& rest) {
  emulator::web::LiveOptions options;
  // Empty unless --device stood before the command; a --device among the words of run replaces it
  // below.
  options.device = std::move(dir);
  // Options come in pairs of name and value, hence the step of two. With an odd number of words
  // the last name has no value and is refused.
  for (size_t i = 0; i < rest.size(); i += 2) {
    if (i + 1 >= rest.size()) return usageError(rest[i] + " needs a value");
    const std::string& value = rest[i + 1];
    if (rest[i] == "--device") {
      options.device = value;
    } else if (rest[i] == "--listen") {
      options.listen = value;
    } else if (rest[i] == "--port") {
      std::string error;
      auto port = emulator::parseInteger(value, &error);
      // Covers text that is not a number as well as one out of range; 0 is allowed and asks for a
      // free port.
      if (!port || *port < 0 || *port > 65535) return usageError("--port needs a number from 0 to 65535");
      options.port = *port;
    } else {
      return usageError("unknown option " + rest[i] + " of run");
    }
  }
  // Tested after the loop, so that the default address and the last of several --listen values
  // pass the same check.
  if (!emulator::web::isIpLiteral(options.listen))
    return usageError("--listen needs an IP address such as 127.0.0.1");
  return emulator::web::runLive(options);
}

int makeDemo(const std::vector<std::string>& rest) {
  // Needs exactly three words; "--size 100" without a folder falls through to the usage error
  // below.
  if (rest.size() == 3 && rest[0] == "--size") {
    char* end = nullptr;
    long appointments = std::strtol(rest[1].c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "10k" leaves end at the k and is
    // refused. A number too large for long comes back as the largest long, which the upper bound
    // catches.
    if (rest[1].empty() || *end || appointments < 0 || appointments > 1000000)
      return usageError("--size needs a number of appointments from 0 to 1000000");
    emulator::LargeDemoSize size;
    // Fits an int after the range check. Series, tasks and contacts keep their defaults, so a size
    // of 0 still makes a filled device.
    size.appointments = static_cast<int>(appointments);
    std::string error;
    if (!emulator::writeLargeDemoDevice(rest[2], size, &error)) {
      std::cerr << "norvane-emu: " << error << "\n";
      return exitFailure;
    }
    std::cout << "demo device in " << rest[2] << "\n";
    return 0;
  }
  if (rest.size() != 1) return usageError("demo needs one DIR (or --size N DIR)");
  std::string error;
  if (!emulator::writeDemoDevice(rest[0], &error)) {
    std::cerr << "norvane-emu: " << error << "\n";
    return exitFailure;
  }
  std::cout << "demo device in " << rest[0] << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path dir = defaultDeviceDirectory();
  bool deviceGiven = false;
  size_t at = 0;
  // rfind with position 0 tests only for a prefix. The loop ends at the first word without "--",
  // so in "--device D run --port 0" the port is left for runLive.
  while (at < args.size() && args[at].rfind("--", 0) == 0) {
    if (args[at] == "--help") {
      printHelp(std::cout);
      return 0;
    }
    if (args[at] == "--device" && at + 1 < args.size()) {
      dir = args[at + 1];
      deviceGiven = true;
      // Skips the name and its value; when --device is repeated, the last one counts.
      at += 2;
      continue;
    }
    // Also reached by a --device that is the last word, as it has no directory after it.
    return usageError(args[at] == "--device" ? "--device needs a directory"
                                             : "unknown option " + device::excerpt(args[at]));
  }
  if (at == args.size()) return usageError("no command given");
  const std::string& command = args[at];
  std::vector<std::string> rest(args.begin() + static_cast<long>(at) + 1, args.end());
  if (command == "help") {
    printHelp(std::cout);
    return 0;
  }
  if (command == "script") {
    if (rest.size() != 1) return usageError("script needs one FILE (or -)");
    return runScript(dir, rest[0]);
  }
  if (command == "shot") {
    if (rest.size() != 1) return usageError("shot needs one FILE.png");
    return saveShot(dir, rest[0]);
  }
  // The default directory is not passed on, so that runLive can tell a chosen device from none.
  if (command == "run") return runLive(deviceGiven ? std::optional(dir) : std::nullopt, rest);
  if (command == "demo") return makeDemo(rest);
  // Unlike rest, these words begin with the command itself, because it is the verb of the scenario
  // line that runCommand builds.
  if (command == "import" || command == "pim")
    return runCommand(dir, std::vector<std::string>(args.begin() + static_cast<long>(at), args.end()));
  if (command == "reg") return runCommand(dir, std::vector<std::string>(args.begin() + static_cast<long>(at), args.end()));
  return usageError("unknown command '" + device::excerpt(command) + "'");
}
