// Verbs of the Today screen: booting it, finding an item, stylus input and texts relative to an item (stylus input
// also relative to a window), reloading, options.
#include <optional>
#include <string>

#include "install.h"
#include "kernel/wide_text.h"
#include "script.h"
#include "today/today_screen.h"
#include "todaycmn.h"
#include "user/input.h"
#include "verb_table.h"
#include "verbs.h"
#include "windows.h"

namespace emulator {
namespace {

// How long the Today screen is left to settle before a shot: three refresh rounds of device time, enough
// for an item's height report, its reload request and the report of the new window.
constexpr int64_t kSettleMs = 6000;

bool todayShown(std::string* error) {
  if (today::isRunning()) return true;
  *error = "the Today screen is not shown (boot first)";
  return false;
}

bool verbBoot(Script&, const Args&, std::string* error) { return bootToday(error); }

bool verbItem(Script& script, const Args& args, std::string* error) {
  auto rect = today::itemRect(device::widen(args.text("NAME")), error);
  if (!rect) return false;
  script.out() << rect->left << ' ' << rect->top << ' ' << (rect->right - rect->left) << ' '
               << (rect->bottom - rect->top) << '\n';
  return true;
}

// The Today item NAME's screen rectangle, else that of the shown top-level window titled NAME.
std::optional<RECT> targetRect(const std::string& name, std::string* error) {
  std::string itemError;
  if (auto rect = today::itemRect(device::widen(name), &itemError)) return rect;
  HWND window = FindWindowW(nullptr, device::widen(name).c_str());
  RECT rect;
  if (window && IsWindowVisible(window) && GetWindowRect(window, &rect)) return rect;
  *error = itemError;
  return std::nullopt;
}

// The line's X Y, relative to the item's (or window's) top-left corner, as screen coordinates for the stylus verbs.
bool screenArgs(const Args& args, Args* screen, std::string* error) {
  std::string name = args.text("NAME");
  auto rect = targetRect(name, error);
  if (!rect) return false;
  int x = args.integer("X"), y = args.integer("Y");
  if (x < 0 || y < 0 || x >= rect->right - rect->left || y >= rect->bottom - rect->top) {
    *error = "point " + std::to_string(x) + " " + std::to_string(y) + " is outside item " + name + " (" +
             std::to_string(rect->right - rect->left) + "x" + std::to_string(rect->bottom - rect->top) + ")";
    return false;
  }
  *screen = args;
  screen->setNumber("X", rect->left + x);
  screen->setNumber("Y", rect->top + y);
  return true;
}

template <VerbHandler handler>
bool inItem(Script& script, const Args& args, std::string* error) {
  Args screen;
  return screenArgs(args, &screen, error) && handler(script, screen, error);
}

// EXPECT TEXT with its area relative to the item's top-left corner.
bool verbExpectTextInItem(Script& script, const Args& args, std::string* error) {
  auto rect = today::itemRect(device::widen(args.text("NAME")), error);
  if (!rect) return false;
  Args screen = args;
  screen.setNumber("X", rect->left + args.integer("X"));
  screen.setNumber("Y", rect->top + args.integer("Y"));
  return verbExpectText(script, screen, error);
}

bool verbTodayReload(Script&, const Args&, std::string* error) {
  if (!todayShown(error)) return false;
  SendMessageW(GetDesktopWindow(), WM_WININICHANGE, TODAY_RELOAD_ITEMS, 0);
  return true;
}

bool verbTodayOptions(Script&, const Args& args, std::string* error) {
  return todayShown(error) && today::openOptions(device::widen(args.text("NAME")), error);
}

constexpr Verb verbs[] = {
    {"boot", "",
     "start the Today screen; Norvane.dll is first installed from the build ($NORVANE_MODULES or the build's "
     "modules folder) and registered when it is not registered yet; a second boot restarts it",
     verbBoot},
    {"item", "NAME", "print the Today item's screen rectangle: X Y W H", verbItem},
    {"tap", "X Y in NAME",
     "tap at X Y of the Today item NAME, or of the window titled NAME (relative to its top-left corner)",
     inItem<verbTap>},
    {"hold", "X Y in NAME [DURATION]", "hold at X Y of the Today item or window NAME", inItem<verbHold>},
    {"press", "X Y in NAME", "press at X Y of the Today item or window NAME", inItem<verbPress>},
    {"release", "X Y in NAME", "release at X Y of the Today item or window NAME", inItem<verbRelease>},
    {"expect text", "SUBSTRING in X Y W H in NAME",
     "some visible text contains SUBSTRING and lies wholly inside the area X Y W H of the Today item NAME",
     verbExpectTextInItem},
    {"today reload", "", "make the Today screen reload its items (WM_WININICHANGE 0xF2 to the desktop)",
     verbTodayReload},
    {"today options", "NAME",
     "open the Today item's options dialog (its template 500) as the Today settings do; ends when it closes",
     verbTodayOptions},
};

}  // namespace

std::span<const Verb> todayVerbs() { return verbs; }

bool bootToday(std::string* error) {
  if (today::isBusy()) {
    *error = "the Today screen is busy loading its items";
    return false;
  }
  // Booting a running Today screen restarts it: its items' modules are unloaded and loaded anew.
  today::stop();
  return startDeviceShell(error) && installPrograms(error) && today::start(error);
}

bool bootTodayAndSettle(std::string* error) {
  if (!bootToday(error)) return false;
  user::pumpUntilIdle();
  user::advanceClock(kSettleMs);
  user::pumpUntilIdle();
  return true;
}

}  // namespace emulator
