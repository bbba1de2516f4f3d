// Window messages as a test records and expects them, for expectSequence.
#pragma once
#include <optional>
#include <ostream>

#include "support/sequence.h"
#include "windows.h"

namespace testing_support {

// A message as a window procedure or a message loop received it.
struct RecordedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const RecordedMessage&) const = default;
};

// A message as a table expects it: the window is compared unless null, each parameter only where given.
struct ExpectedMessage {
  HWND hwnd;
  UINT message;
  std::optional<WPARAM> wParam = std::nullopt;
  std::optional<LPARAM> lParam = std::nullopt;
};
using MessageSequence = std::vector<ExpectedMessage>;

template <>
struct ExpectedRow<RecordedMessage> {
  using type = ExpectedMessage;
};

bool matches(const RecordedMessage& recorded, const ExpectedMessage& expected);
// The message's name where the tests use it (WM_SIZE), its number otherwise.
std::string messageName(UINT message);
std::ostream& operator<<(std::ostream& out, const RecordedMessage& message);
std::ostream& operator<<(std::ostream& out, const ExpectedMessage& message);

}  // namespace testing_support
