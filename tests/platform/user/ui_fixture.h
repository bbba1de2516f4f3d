// A device for tests of menus, dialogs and controls: steps fed to the modal loops, taps, keys and screen texts.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "gdi/gdi_state.h"
#include "gdi/surface.h"
#include "support/device_fixture.h"
#include "user/input.h"
#include "windows.h"

namespace ui_tests {

// The input source of a test: each request of a loop runs the next step; none left ends every loop.
class Steps : public user::InputSource {
 public:
  void add(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool next() override {
    if (steps_.empty()) return false;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return true;
  }
  size_t left() const { return steps_.size(); }

 private:
  std::deque<std::function<void()>> steps_;
};

inline void queueEvent(user::InputEvent::Kind kind, int x = 0, int y = 0, UINT key = 0) {
  user::InputEvent event{};
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.key = key;
  user::queueInput(event);
}

inline void tap(int x, int y) {
  queueEvent(user::InputEvent::Kind::StylusDown, x, y);
  queueEvent(user::InputEvent::Kind::StylusUp, x, y);
}
inline void tapCentre(const RECT& r) { tap((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
inline void tapWindow(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  tapCentre(r);
}
inline void key(UINT virtualKey) {
  queueEvent(user::InputEvent::Kind::KeyDown, 0, 0, virtualKey);
  queueEvent(user::InputEvent::Kind::KeyUp, 0, 0, virtualKey);
}
inline void typeChars(const std::wstring& text) {
  for (wchar_t c : text) queueEvent(user::InputEvent::Kind::Char, 0, 0, c);
}

// The screen rectangle of the first visible text equal to TEXT.
inline std::optional<RECT> screenText(const std::wstring& text) {
  for (const auto& item : gdi::screen().texts.items())
    if (item.text == text && item.rect.right > item.rect.left) return item.rect;
  return std::nullopt;
}
inline bool screenShows(const std::wstring& text) { return screenText(text).has_value(); }

// A fixture BASE whose steps are the input source while each test runs.
template <class Base>
class WithInputSteps : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    user::setInputSource(&steps);
  }
  void TearDown() override {
    user::setInputSource(nullptr);
    Base::TearDown();
  }
  Steps steps;
};

class UiTest : public WithInputSteps<testing_support::DeviceTest> {};

}  // namespace ui_tests
