// Verbs of dialogs: selecting, checking and typing into controls by identifier, closing with OK or Cancel,
// each done with taps and keys on the open dialog as a user would.
#include "kernel/wide_text.h"
#include "script.h"
#include "shell/taskbar.h"
#include "script_syntax.h"
#include "user/control_queries.h"
#include "user/dialog_manager.h"
#include "verb_table.h"
#include "verbs_input.h"
#include "windows.h"

namespace emulator {

namespace {

// A list is scrolled this many times at most while looking for an item.
constexpr int kMaxScrollTaps = 200;

HWND openDialog(std::string* error) {
  HWND dialog = user::dialogs::activeDialog();
  if (!dialog) *error = "no dialog is open";
  return dialog;
}

HWND control(const Args& args, std::string* error) {
  HWND dialog = openDialog(error);
  if (!dialog) return nullptr;
  auto id = parseInteger(args.text("ID"), error);
  if (!id) return nullptr;
  HWND found = GetDlgItem(dialog, static_cast<int>(*id));
  if (!found) {
    *error = "the dialog has no control " + args.text("ID");
    return nullptr;
  }
  if (!IsWindowVisible(found) || !IsWindowEnabled(found)) {
    *error = "control " + args.text("ID") + " is hidden or disabled";
    return nullptr;
  }
  return found;
}

bool isComboBox(HWND window) { return user::controls::comboArrowOnScreen(window).has_value(); }

// The position of the item the line names: its text when quoted (or not a number), else the index.
int itemIndex(HWND combo, const Args& args, std::string* error) {
  const std::string& item = args.text("ITEM");
  int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  if (!args.quoted("ITEM")) {
    std::string ignored;
    if (auto index = parseInteger(item, &ignored)) {
      if (*index < 0 || *index >= count) {
        *error = "combo box " + args.text("ID") + " has no item " + item + " (it has " + std::to_string(count) + ")";
        return -1;
      }
      return static_cast<int>(*index);
    }
  }
  std::wstring wanted = device::widen(item);
  for (int i = 0; i < count; ++i) {
    int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    if (text == wanted) return i;
  }
  *error = "combo box " + args.text("ID") + " has no item \"" + item + "\"";
  return -1;
}

// Taps the item when the open list shows it, else scrolls towards it and tries again on the next request.
bool tapItem(Script& script, HWND combo, int index, int scrolls, std::string* error) {
  if (!IsWindow(combo) || !user::controls::comboDroppedList(combo)) {
    *error = "the combo box's list did not open";
    return false;
  }
  if (auto item = user::controls::comboItemOnScreen(combo, index)) {
    tapCentre(*item);
    return true;
  }
  if (scrolls >= kMaxScrollTaps) {
    *error = "the list never showed item " + std::to_string(index);
    return false;
  }
  // Which way: down when nothing after the item is in view.
  bool down = true;
  int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = index + 1; i < count; ++i)
    if (user::controls::comboItemOnScreen(combo, i)) {
      down = false;
      break;
    }
  auto arrow = user::controls::comboScrollArrowOnScreen(combo, down);
  if (!arrow) {
    *error = "the list cannot scroll to item " + std::to_string(index);
    return false;
  }
  tapCentre(*arrow);
  script.then([&script, combo, index, scrolls](std::string* e) { return tapItem(script, combo, index, scrolls + 1, e); });
  return true;
}

bool verbSelect(Script& script, const Args& args, std::string* error) {
  HWND combo = control(args, error);
  if (!combo) return false;
  if (!isComboBox(combo)) {
    *error = "control " + args.text("ID") + " is not a combo box";
    return false;
  }
  int index = itemIndex(combo, args, error);
  if (index < 0) return false;
  if (!user::controls::comboDroppedList(combo)) tapCentre(*user::controls::comboArrowOnScreen(combo));
  script.then([&script, combo, index](std::string* e) { return tapItem(script, combo, index, 0, e); });
  return true;
}

bool verbCheck(Script& script, const Args& args, std::string* error) {
  HWND box = control(args, error);
  if (!box) return false;
  const std::string& wanted = args.text("STATE");
  if (wanted != "0" && wanted != "1") {
    *error = "the check state is 0 or 1, not " + wanted;
    return false;
  }
  LONG type = GetWindowLongW(box, GWL_STYLE) & BS_TYPEMASK;
  if (type != BS_AUTOCHECKBOX && type != BS_CHECKBOX && type != BS_AUTO3STATE && type != BS_3STATE) {
    *error = "control " + args.text("ID") + " is not a check box";
    return false;
  }
  UINT state = wanted == "1" ? BST_CHECKED : BST_UNCHECKED;
  if (SendMessageW(box, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(state)) return true;
  tapWindow(box);
  std::string id = args.text("ID");
  script.then([box, state, id](std::string* e) {
    if (IsWindow(box) && SendMessageW(box, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(state)) return true;
    *e = "check box " + id + " did not change on a tap";
    return false;
  });
  return true;
}

bool verbDialogType(Script& script, const Args& args, std::string* error) {
  HWND edit = control(args, error);
  if (!edit) return false;
  tapWindow(edit);
  std::wstring text = device::widen(args.text("TEXT"));
  script.then([text](std::string*) {
    pressKey(VK_END);
    typeText(text);
    return true;
  });
  return true;
}

// A button of the dialog with the identifier, shown and enabled.
HWND button(HWND dialog, int id) {
  HWND found = GetDlgItem(dialog, id);
  SetLastError(ERROR_SUCCESS);
  return found && IsWindowVisible(found) && IsWindowEnabled(found) ? found : nullptr;
}

bool verbOk(Script&, const Args&, std::string* error) {
  HWND dialog = openDialog(error);
  if (!dialog) return false;
  if (auto ok = user::dialogs::captionOkButtonOnScreen(dialog)) {
    tapCentre(*ok);
  } else if (GetForegroundWindow() == dialog && shell::taskbarButton() == shell::TaskbarButton::Ok) {
    tapCentre(shell::rightButtonRect());
  } else if (HWND ok = button(dialog, IDOK)) {
    tapWindow(ok);
  } else {
    pressKey(VK_RETURN);
  }
  return true;
}

bool verbCancel(Script&, const Args&, std::string* error) {
  HWND dialog = openDialog(error);
  if (!dialog) return false;
  if (HWND cancel = button(dialog, IDCANCEL)) {
    tapWindow(cancel);
  } else {
    pressKey(VK_ESCAPE);
  }
  return true;
}

constexpr Verb kVerbs[] = {
    {"dialog select", "ID ITEM",
     "open combo box ID of the open dialog and tap item ITEM (an index, or its text in quotes), scrolling to it",
     verbSelect},
    {"dialog check", "ID STATE", "tap check box ID of the open dialog until its state is STATE (0 or 1)", verbCheck},
    {"dialog type", "ID TEXT", "tap control ID of the open dialog and type TEXT at the end of its text",
     verbDialogType},
    {"dialog ok", "", "tap the dialog's OK (its title-bar button, the taskbar's ok or its IDOK button; else the Enter key)", verbOk},
    {"dialog cancel", "", "tap the dialog's IDCANCEL button, or press Escape", verbCancel},
};

}  // namespace

std::span<const Verb> dialogVerbs() { return kVerbs; }

}  // namespace emulator
