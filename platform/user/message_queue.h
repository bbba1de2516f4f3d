// The device's one message queue: posted messages, the quit request and the raw input waiting for delivery.
#pragma once
#include <deque>
#include "user/input.h"
#include "winuser.h"

namespace user {

// Which messages a GetMessageW / PeekMessageW call accepts.
struct MessageFilter {
  HWND window = nullptr;  // nullptr: any; (HWND)-1: thread messages only
  UINT first = 0;
  UINT last = 0;          // first = last = 0: every message
  bool acceptsWindow(HWND hwnd) const;
  bool acceptsMessage(UINT message) const;
};

class MessageQueue {
 public:
  void post(const MSG& message) { posted_.push_back(message); }
  void postFirst(const MSG& message) { posted_.push_front(message); }
  bool takePosted(MSG* out, const MessageFilter& filter, bool remove);
  void forget(HWND window);  // a destroyed window's messages go with it

  void requestQuit(int exitCode) { quitRequested_ = true; quitCode_ = exitCode; }
  bool quitRequested() const { return quitRequested_; }
  int quitCode() const { return quitCode_; }
  void clearQuit() { quitRequested_ = false; }

  std::deque<InputEvent>& input() { return input_; }
  bool idle() const { return posted_.empty() && input_.empty(); }

 private:
  std::deque<MSG> posted_;
  std::deque<InputEvent> input_;
  bool quitRequested_ = false;
  int quitCode_ = 0;
};

}  // namespace user
