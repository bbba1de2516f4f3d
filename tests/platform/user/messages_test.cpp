// The message loop: priority of posted, input, paint and timer messages, quitting, pulled input, translation.
#include <gtest/gtest.h>

#include <deque>
#include <new>
#include <stdexcept>

#include "support/last_error.h"
#include "user_fixture.h"

namespace user_tests {
namespace {

// An input source running scripted steps, one per call, then running dry.
class ScriptedSource : public user::InputSource {
 public:
  std::deque<std::function<void()>> steps;
  int calls = 0;
  bool next() override {
    ++calls;
    if (steps.empty()) return false;
    auto step = std::move(steps.front());
    steps.pop_front();
    step();
    return true;
  }
};

// The messages a loop takes, until its GetMessageW ends.
std::vector<Received> runLoop() {
  std::vector<Received> seen;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    seen.push_back({msg.hwnd, msg.message, msg.wParam, msg.lParam});
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return seen;
}

TEST_F(UserTest, LoopTakesPostedThenInputThenPaintThenTimers) {
  HWND window = make(WS_VISIBLE, 0, 0, 100, 100);
  user::pumpUntilIdle();
  SetTimer(window, 1, 100, nullptr);
  dev->clock().advanceTo(dev->clock().nowUtcMs() + 100);
  InvalidateRect(window, nullptr, FALSE);
  tap(10, 10);
  PostMessageW(window, WM_USER, 1, 2);
  ScriptedSource source;
  user::setInputSource(&source);
  expectSequence("loop order", runLoop(),
                 {{window, WM_USER, 1, 2},
                  {window, WM_LBUTTONDOWN},
                  {window, WM_LBUTTONUP},
                  {window, WM_PAINT},
                  {window, WM_TIMER, 1}});
  EXPECT_EQ(source.calls, 1);  // asked only once everything else was done
}

// A window procedure that fails inside a call: the call fails with the boundary's error and nothing
// thrown reaches its caller (out of memory reads as ERROR_NOT_ENOUGH_MEMORY, any other fault as
// ERROR_INVALID_PARAMETER).
TEST_F(UserTest, WhatAProcedureThrowsEndsAtTheCall) {
  HWND window = make(0, 0, 0, 10, 10);
  constexpr UINT kOutOfMemory = WM_USER, kFault = WM_USER + 1;
  handler() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == kOutOfMemory || message == WM_SETTEXT || message == WM_GETTEXTLENGTH) throw std::bad_alloc();
    if (message == kFault) throw std::runtime_error("fault");
    return std::nullopt;
  };
  MSG posted{window, kOutOfMemory, 0, 0, 0, {0, 0}};
  struct Row {
    const char* call;
    std::function<LRESULT()> run;
    DWORD error;
  } rows[] = {
      {"SendMessageW", [&] { return SendMessageW(window, kOutOfMemory, 0, 0); }, ERROR_NOT_ENOUGH_MEMORY},
      {"SendMessageW, a fault", [&] { return SendMessageW(window, kFault, 0, 0); }, ERROR_INVALID_PARAMETER},
      {"DispatchMessageW", [&] { return DispatchMessageW(&posted); }, ERROR_NOT_ENOUGH_MEMORY},
      {"CallWindowProcW", [&] { return CallWindowProcW(recordingProcedure, window, kFault, 0, 0); },
       ERROR_INVALID_PARAMETER},
      {"SetWindowTextW", [&] { return static_cast<LRESULT>(SetWindowTextW(window, L"title")); },
       ERROR_NOT_ENOUGH_MEMORY},
      {"GetWindowTextLengthW", [&] { return static_cast<LRESULT>(GetWindowTextLengthW(window)); },
       ERROR_NOT_ENOUGH_MEMORY},
  };
  for (auto& row : rows) {
    testing_support::setLastErrorSentinel();
    EXPECT_EQ(row.run(), 0) << row.call;
    EXPECT_EQ(GetLastError(), row.error) << row.call;
  }
  handler() = nullptr;
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(UserTest, QuitComesAfterPostedMessagesAndCarriesTheCode) {
  HWND window = make(0, 0, 0, 10, 10);
  PostMessageW(window, WM_USER, 0, 0);
  PostQuitMessage(7);
  PostMessageW(nullptr, WM_USER + 1, 0, 0);  // a thread message
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(DispatchMessageW(&msg), 0);
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  // Taken once: with no input source the next loop also ends, but with code 0.
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(UserTest, PeekMessageKeepsOrRemovesAndNeverPullsInput) {
  HWND window = make(0, 0, 0, 10, 10);
  ScriptedSource source;
  source.steps.push_back([] { FAIL() << "PeekMessageW pulled input"; });
  user::setInputSource(&source);
  PostMessageW(window, WM_USER, 5, 0);
  PostMessageW(window, WM_USER + 1, 6, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 6u);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 6u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(source.calls, 0);
}

TEST_F(UserTest, ExhaustedInputEndsNestedLoopsToo) {
  HWND window = make(WS_VISIBLE, 0, 0, 100, 100);
  user::pumpUntilIdle();
  ScriptedSource source;
  std::vector<Received> nestedSaw;
  int nestedEnded = 0;
  handler() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_LBUTTONDOWN) {
      // A modal loop inside the handler pulls the rest of the input itself.
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0)) {
        nestedSaw.push_back({msg.hwnd, msg.message, msg.wParam, msg.lParam});
        DispatchMessageW(&msg);
      }
      ++nestedEnded;
      return 0;
    }
    return std::nullopt;
  };
  // Each event is made only when a loop asks for it.
  source.steps.push_back([] { user::queueInput({user::InputEvent::Kind::StylusDown, 5, 5, 0, 0}); });
  source.steps.push_back([] { user::queueInput({user::InputEvent::Kind::StylusMove, 6, 6, 0, 0}); });
  source.steps.push_back([&] {
    user::queueInput({user::InputEvent::Kind::StylusUp, 6, 6, 0, 0});
    PostMessageW(window, WM_USER, 0, 0);
  });
  user::setInputSource(&source);
  expectSequence("outer loop", runLoop(), {{window, WM_LBUTTONDOWN}});
  // The posted message overtakes the release queued with it.
  expectSequence("nested loop", nestedSaw, {{window, WM_MOUSEMOVE}, {window, WM_USER}, {window, WM_LBUTTONUP}});
  EXPECT_EQ(nestedEnded, 1);
  EXPECT_EQ(source.calls, 5);  // three steps, then dry once for each loop
}

TEST_F(UserTest, NoInputSourceEndsTheLoopAtOnce) {
  MSG msg{};
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(UserTest, TranslateMessageMakesCharacters) {
  HWND window = make(WS_VISIBLE, 0, 0, 10, 10);
  user::pumpUntilIdle();
  using Kind = user::InputEvent::Kind;
  struct Row {
    std::vector<user::InputEvent> keys;
    std::vector<WPARAM> characters;
  } rows[] = {
      {{{Kind::KeyDown, 0, 0, 'A', 0}, {Kind::KeyUp, 0, 0, 'A', 0}}, {L'a'}},
      {{{Kind::KeyDown, 0, 0, VK_SHIFT, 0}, {Kind::KeyDown, 0, 0, 'A', 0}, {Kind::KeyDown, 0, 0, '1', 0},
        {Kind::KeyUp, 0, 0, VK_SHIFT, 0}}, {L'A', L'!'}},
      {{{Kind::KeyDown, 0, 0, VK_CONTROL, 0}, {Kind::KeyDown, 0, 0, 'Q', 0}, {Kind::KeyUp, 0, 0, VK_CONTROL, 0}},
       {0x11}},
      {{{Kind::KeyDown, 0, 0, VK_RETURN, 0}, {Kind::KeyDown, 0, 0, VK_LEFT, 0}}, {L'\r'}},
      {{{Kind::Char, 0, 0, 0xE9, 0}}, {0xE9}},
  };
  for (auto& row : rows) {
    for (auto& key : row.keys) user::queueInput(key);
    take();
    user::pumpUntilIdle();
    MessageSequence characters;
    for (WPARAM character : row.characters) characters.push_back({window, WM_CHAR, character});
    expectSequence("characters", take({WM_CHAR}), characters);
  }
  EXPECT_FALSE(user::keyIsDown(VK_SHIFT));
  EXPECT_TRUE(user::keyIsDown(VK_LEFT));
}

TEST_F(UserTest, MessagesOfADestroyedWindowAreDropped) {
  HWND window = make(0, 0, 0, 10, 10);
  PostMessageW(window, WM_USER, 0, 0);
  DestroyWindow(window);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, DefaultCloseDestroysTheWindow) {
  HWND window = make(WS_VISIBLE, 0, 0, 10, 10);
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(InSendMessage(), FALSE);
}

}  // namespace
}  // namespace user_tests
