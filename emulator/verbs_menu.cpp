// Verbs of popup menus and message boxes: choosing a menu item by its text, answering the open box.
#include "kernel/wide_text.h"
#include "script.h"
#include "user/popup_menu.h"
#include "verb_table.h"
#include "verbs_input.h"
#include "windows.h"

namespace emulator {

namespace {

// A menu taller than the screen is scrolled with its arrows, a tap at a time, until the item shows.
constexpr int kMaxScrollTaps = 200;

bool chooseItem(Script& script, const std::wstring& text, int scrolls, std::string* error) {
  bool scrollFirst = false;
  auto item = user::popups::openMenuItemOnScreen(text, error, &scrollFirst);
  if (!item) return false;
  tapCentre(*item);
  if (!scrollFirst) return true;
  if (scrolls >= kMaxScrollTaps) {
    *error = "the menu never showed its item \"" + device::narrow(text) + "\"";
    return false;
  }
  script.then([&script, text, scrolls](std::string* e) { return chooseItem(script, text, scrolls + 1, e); });
  return true;
}

bool verbMenu(Script& script, const Args& args, std::string* error) {
  return chooseItem(script, device::widen(args.text("TEXT")), 0, error);
}

int answerNamed(const std::string& name) {
  if (name == "IDOK") return IDOK;
  if (name == "IDCANCEL") return IDCANCEL;
  if (name == "IDYES") return IDYES;
  if (name == "IDNO") return IDNO;
  if (name == "IDABORT") return IDABORT;
  if (name == "IDRETRY") return IDRETRY;
  if (name == "IDIGNORE") return IDIGNORE;
  return 0;
}

bool verbAnswer(Script&, const Args& args, std::string* error) {
  int answer = answerNamed(args.text("ANSWER"));
  if (!answer) {
    *error = "unknown answer " + args.text("ANSWER") + " (IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE)";
    return false;
  }
  auto button = user::popups::messageBoxButtonOnScreen(answer, error);
  if (!button) return false;
  tapCentre(*button);
  return true;
}

constexpr Verb kVerbs[] = {
    {"menu", "TEXT", "tap the item of the open popup menu whose text is TEXT (fails when greyed or absent)", verbMenu},
    {"answer", "ANSWER", "tap the button of the open message box: IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE", verbAnswer},
};

}  // namespace

std::span<const Verb> menuVerbs() { return kVerbs; }

}  // namespace emulator
