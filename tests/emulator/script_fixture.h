// A device that runs script text as norvane-emu's top-level loop does, with the script as its input source.
#pragma once
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "script.h"
#include "support/device_fixture.h"
#include "user/input.h"
#include "verb_table.h"
#include "windows.h"

namespace emulator {

class ScriptTest : public testing_support::DeviceTest {
 protected:
  // Runs TEXT with VERBS; what it prints is in out, why it failed in script.
  bool run(const std::string& text, std::span<const Verb> verbs = verbTable()) {
    out.str("");
    script = std::make_unique<Script>(text, out, verbs);
    user::setInputSource(script.get());
    bool ok = script->run();
    user::setInputSource(nullptr);
    return ok;
  }
  // A visible full-screen popup of a new class whose messages go to PROCEDURE; null if the class exists.
  static HWND fullScreenWindow(const wchar_t* className, WNDPROC procedure) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = className;
    if (!RegisterClassW(&wc)) return nullptr;
    return CreateWindowExW(0, className, L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                           nullptr);
  }

  std::ostringstream out;
  std::unique_ptr<Script> script;
};

}  // namespace emulator
