// Verbs of the shell: launching programs as the Start menu does, typing text and pressing keys into the focus.
#include <filesystem>

#include "install.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "script.h"
#include "shell/start_menu.h"
#include "shell/taskbar.h"
#include "verb_table.h"
#include "verbs_input.h"
#include "windows.h"

namespace emulator {

namespace {

bool verbLaunch(Script&, const Args& args, std::string* error) {
  std::wstring file = device::widen(args.text("FILE"));
  std::wstring parameters = device::widen(args.text("PARAMETERS"));
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.nShow = SW_SHOW;
  if (ShellExecuteExW(&info)) return true;
  *error = "cannot launch " + args.text("FILE") + (GetLastError() == ERROR_FILE_NOT_FOUND ? ": no such file" : "");
  return false;
}

bool verbType(Script&, const Args& args, std::string*) {
  typeText(device::widen(args.text("TEXT")));
  return true;
}

// NAME, optionally after ctrl+ and shift+ (ctrl+q, shift+tab).
bool verbKey(Script&, const Args& args, std::string* error) {
  std::string name = args.text("NAME");
  bool control = false, shift = false;
  for (;;) {
    std::string lower = device::narrow(device::foldCase(device::widen(name)));
    if (lower.rfind("ctrl+", 0) == 0) control = true, name = name.substr(5);
    else if (lower.rfind("shift+", 0) == 0) shift = true, name = name.substr(6);
    else break;
  }
  UINT key = virtualKeyNamed(name);
  if (!key) {
    *error = "unknown key " + args.text("NAME");
    return false;
  }
  pressKey(key, shift, control);
  return true;
}

// Copies a module the build made (a test program such as DemoApp.exe) into the device's \Windows.
bool verbInstall(Script&, const Args& args, std::string* error) {
  std::filesystem::path from = builtModulesFolder() / args.text("FILE");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(from, ec)) {
    *error = "no module " + args.text("FILE") + " in " + builtModulesFolder().string();
    return false;
  }
  std::filesystem::copy_file(from, device::current().directory() / "Windows" / args.text("FILE"),
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) *error = "cannot install " + args.text("FILE") + ": " + ec.message();
  return !ec;
}

// Takes the program FILE out of the device's \Windows again (a device without it); only a bare file name.
bool verbUninstall(Script&, const Args& args, std::string* error) {
  const std::string& file = args.text("FILE");
  if (file.empty() || file.find_first_of("/\\") != std::string::npos || file == "." || file == "..") {
    *error = "uninstall takes the name of a file in \\Windows";
    return false;
  }
  std::filesystem::path path = device::current().hostPath(L"\\Windows\\" + device::widen(file));
  std::error_code ec;
  if (path.empty() || !std::filesystem::remove(path, ec)) {
    *error = "no " + file + " in \\Windows";
    return false;
  }
  return true;
}

// Start, then the menu's entry once the menu is open (the tap's loop asks for the next input).
bool verbStart(Script& script, const Args& args, std::string* error) {
  if (!shell::taskbarWindow()) {
    *error = "the taskbar is not shown";
    return false;
  }
  std::wstring entry = device::widen(args.text("PROGRAM"));
  tapCentre(shell::startButtonRect());
  script.then([entry](std::string* e) {
    auto row = shell::startEntryOnScreen(entry, e);
    if (row) tapCentre(*row);
    return row.has_value();
  });
  return true;
}

bool verbExpectTitle(Script&, const Args& args, std::string* error) {
  std::string title = device::narrow(shell::taskbarTitle());
  if (title == args.text("TEXT")) return true;
  *error = "the taskbar's title is \"" + title + "\"";
  return false;
}

constexpr Verb kVerbs[] = {
    {"start", "PROGRAM", "tap Start and the Start menu's entry PROGRAM (\"Today\", \"Calendar\", \"Settings\"...)",
     verbStart},
    {"expect title", "TEXT", "the taskbar shows TEXT as the foreground program's title (\"Start\" on the Today screen)",
     verbExpectTitle},
    {"install", "FILE", "copy the built module FILE (a test program) into the device's \\Windows", verbInstall},
    {"uninstall", "FILE", "remove FILE from the device's \\Windows (boot puts the product's programs back)",
     verbUninstall},
    {"launch", "FILE [PARAMETERS]", "start FILE through the shell with the verb open, as the Start menu does",
     verbLaunch},
    {"type", "TEXT", "type the characters of TEXT into the focus", verbType},
    {"key", "NAME", "press and release a key (ENTER, ESCAPE, TAB, BACK, LEFT, F1, A...; ctrl+ and shift+ before it)",
     verbKey},
};

}  // namespace

std::span<const Verb> shellVerbs() { return kVerbs; }

}  // namespace emulator
