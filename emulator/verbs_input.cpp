// Taps and key strokes queued on the device's input, as the verbs of menus, dialogs and the shell make them.
#include "verbs_input.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "user/input.h"
#include "windows.h"

namespace emulator {

namespace {

void queue(user::InputEvent::Kind kind, int x = 0, int y = 0, UINT key = 0) {
  user::InputEvent event{};
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.key = key;
  user::queueInput(event);
}

}  // namespace

void tapAt(POINT point) {
  queue(user::InputEvent::Kind::StylusDown, point.x, point.y);
  queue(user::InputEvent::Kind::StylusUp, point.x, point.y);
}

void tapCentre(const RECT& rect) { tapAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}); }

void tapWindow(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  tapCentre(rect);
}

void pressKey(UINT virtualKey, bool shift, bool control) {
  if (shift) queue(user::InputEvent::Kind::KeyDown, 0, 0, VK_SHIFT);
  if (control) queue(user::InputEvent::Kind::KeyDown, 0, 0, VK_CONTROL);
  queue(user::InputEvent::Kind::KeyDown, 0, 0, virtualKey);
  queue(user::InputEvent::Kind::KeyUp, 0, 0, virtualKey);
  if (control) queue(user::InputEvent::Kind::KeyUp, 0, 0, VK_CONTROL);
  if (shift) queue(user::InputEvent::Kind::KeyUp, 0, 0, VK_SHIFT);
}

void typeText(const std::wstring& text) {
  for (wchar_t ch : text) queue(user::InputEvent::Kind::Char, 0, 0, static_cast<UINT>(ch));
}

UINT virtualKeyNamed(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  static const std::map<std::string, UINT> named = {
      {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE}, {"TAB", VK_TAB},
      {"BACK", VK_BACK},    {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT},
      {"UP", VK_UP},        {"DOWN", VK_DOWN},     {"HOME", VK_HOME},     {"END", VK_END},   {"SPACE", VK_SPACE}};
  if (auto it = named.find(upper); it != named.end()) return it->second;
  if (upper.size() == 1 && (std::isalpha(static_cast<unsigned char>(upper[0])) ||
                            std::isdigit(static_cast<unsigned char>(upper[0]))))
    return static_cast<UINT>(upper[0]);
  if (upper.size() >= 2 && upper[0] == 'F' && std::all_of(upper.begin() + 1, upper.end(), ::isdigit)) {
    int n = std::stoi(upper.substr(1));
    if (n >= 1 && n <= 12) return static_cast<UINT>(VK_F1 + n - 1);
  }
  return 0;
}

}  // namespace emulator
