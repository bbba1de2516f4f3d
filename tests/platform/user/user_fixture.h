// A device with a recording window class: every message a test window receives is logged in order.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/device_fixture.h"
#include "support/message_sequence.h"
#include "user/input.h"
#include "windows.h"

namespace user_tests {

using Received = testing_support::RecordedMessage;
using testing_support::expectSequence;
using testing_support::MessageSequence;

// What the recording procedure does: a handler may answer a message itself (return a value) or let
// DefWindowProcW have it (return nullopt).
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline std::vector<Received>& log() {
  static std::vector<Received> received;
  return received;
}
inline Handler& handler() {
  static Handler h;
  return h;
}

inline LRESULT CALLBACK recordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  log().push_back(Received{hwnd, message, wParam, lParam});
  if (handler())
    if (auto answer = handler()(hwnd, message, wParam, lParam)) return *answer;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

inline const wchar_t kRecordingClass[] = L"Recorder";

class UserTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    log().clear();
    handler() = nullptr;
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordingProcedure;
    wc.lpszClassName = kRecordingClass;
    ASSERT_NE(RegisterClassW(&wc), 0);
  }
  void TearDown() override {
    handler() = nullptr;
    user::setInputSource(nullptr);
    DeviceTest::TearDown();
  }

  HWND make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, const wchar_t* name = L"") {
    return CreateWindowExW(0, kRecordingClass, name, style, x, y, w, h, parent, nullptr, nullptr, nullptr);
  }

  // The messages logged so far whose kind is in KINDS (all when empty), then the log is cleared.
  std::vector<Received> take(std::initializer_list<UINT> kinds = {}) {
    std::vector<Received> picked;
    for (auto& r : log())
      if (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), r.message) != kinds.end()) picked.push_back(r);
    log().clear();
    return picked;
  }

  static void tap(int x, int y) {
    user::queueInput({user::InputEvent::Kind::StylusDown, x, y, 0, 0});
    user::queueInput({user::InputEvent::Kind::StylusUp, x, y, 0, 0});
  }
};

}  // namespace user_tests
