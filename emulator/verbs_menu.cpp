// Verbs of popup menus and message boxes: choosing a menu item by its text, answering the open box.
#include "kernel/wide_text.h"
#include "script.h"
#include "user/popup_menu.h"
#include "verb_table.h"
#include "verbs_input.h"
#include "windows.h"

namespace emulator {

namespace {

bool verbMenu(Script&, const Args& args, std::string* error) {
  auto item = user::popups::openMenuItemOnScreen(device::widen(args.text("TEXT")), error);
  if (!item) return false;
  tapCentre(*item);
  return true;
}

int answerNamed(const std::string& name) {
  if (name == "IDOK") return IDOK;
  if (name == "IDCANCEL") return IDCANCEL;
  if (name == "IDYES") return IDYES;
  if (name == "IDNO") return IDNO;
  return 0;
}

bool verbAnswer(Script&, const Args& args, std::string* error) {
  int answer = answerNamed(args.text("ANSWER"));
  if (!answer) {
    *error = "unknown answer " + args.text("ANSWER") + " (IDOK, IDCANCEL, IDYES or IDNO)";
    return false;
  }
  auto button = user::popups::messageBoxButtonOnScreen(answer, error);
  if (!button) return false;
  tapCentre(*button);
  return true;
}

constexpr Verb kVerbs[] = {
    {"menu", "TEXT", "tap the item of the open popup menu whose text is TEXT (fails when greyed or absent)", verbMenu},
    {"answer", "ANSWER", "tap the button of the open message box: IDOK, IDCANCEL, IDYES or IDNO", verbAnswer},
};

}  // namespace

std::span<const Verb> menuVerbs() { return kVerbs; }

}  // namespace emulator
