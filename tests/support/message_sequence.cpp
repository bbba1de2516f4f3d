// Matching and printing recorded and expected window messages.
#include "support/message_sequence.h"

#include <iomanip>
#include <sstream>
#include <utility>

namespace testing_support {
namespace {

// Gives expectSequence its rule for comparing window messages and the text for its failure report.
// matches decides whether a row agrees, while the two stream operators print recorded and expected
// rows in the same shape, with wildcards spelled out. Both take message names from messageName,
// which looks in the table first and falls back to a number.
#define NAMED(message) {message, #message}
// The # operator takes its argument unexpanded, so NAMED(WM_SIZE) pairs the value with the text
// "WM_SIZE".
const std::pair<UINT, const char*> kMessageNames[] = {
    NAMED(WM_NULL), NAMED(WM_CREATE), NAMED(WM_DESTROY), NAMED(WM_MOVE), NAMED(WM_SIZE), NAMED(WM_ACTIVATE),
    NAMED(WM_SETFOCUS), NAMED(WM_KILLFOCUS), NAMED(WM_ENABLE), NAMED(WM_SETTEXT), NAMED(WM_GETTEXT),
    NAMED(WM_GETTEXTLENGTH), NAMED(WM_PAINT), NAMED(WM_CLOSE), NAMED(WM_QUIT), NAMED(WM_ERASEBKGND),
    NAMED(WM_NCPAINT), NAMED(WM_WININICHANGE), NAMED(WM_CANCELMODE), NAMED(WM_KEYDOWN), NAMED(WM_KEYUP),
    NAMED(WM_CHAR), NAMED(WM_INITDIALOG), NAMED(WM_COMMAND), NAMED(WM_TIMER), NAMED(WM_MOUSEMOVE),
    NAMED(WM_LBUTTONDOWN), NAMED(WM_LBUTTONUP), NAMED(WM_CAPTURECHANGED), NAMED(WM_INITMENUPOPUP),
    NAMED(WM_NEXTDLGCTL), NAMED(WM_SETFONT), NAMED(WM_GETFONT), NAMED(WM_USER),
};
#undef NAMED

void printHandle(std::ostream& out, HWND hwnd) {
  // std::hex stays set on a stream, so std::dec restores it for whatever is printed next.
  out << "0x" << std::hex << reinterpret_cast<uintptr_t>(hwnd) << std::dec;
}

void printParameter(std::ostream& out, uintptr_t value) {
  // Below ten both bases show the same digit, so the prefix is dropped: 9 prints as 9, 10 as 0xa.
  if (value < 10) out << value;
  else out << "0x" << std::hex << value << std::dec;
}

}  // namespace

std::string messageName(UINT message) {
  for (const auto& [number, name] : kMessageNames)
    if (number == message) return name;
  // WM_USER itself was found in the table; anything above it prints as a decimal offset, so 0x8000
  // becomes WM_USER+31744.
  if (message > WM_USER) return "WM_USER+" + std::to_string(message - WM_USER);
  std::ostringstream out;
  out << "0x" << std::hex << std::setw(4) << std::setfill('0') << message;
  return out.str();
}

bool matches(const RecordedMessage& recorded, const ExpectedMessage& expected) {
  // A parameter given as 0 is still compared; only an absent one matches everything.
  return (expected.hwnd == nullptr || recorded.hwnd == expected.hwnd) && recorded.message == expected.message &&
         (!expected.wParam || recorded.wParam == *expected.wParam) &&
         (!expected.lParam || recorded.lParam == *expected.lParam);
}

std::ostream& operator<<(std::ostream& out, const RecordedMessage& message) {
  out << messageName(message.message) << " to ";
  printHandle(out, message.hwnd);
  out << " (";
  printParameter(out, message.wParam);
  out << ", ";
  printParameter(out, static_cast<uintptr_t>(message.lParam));
  return out << ")";
}

std::ostream& operator<<(std::ostream& out, const ExpectedMessage& message) {
  out << messageName(message.message) << " to ";
  if (message.hwnd) printHandle(out, message.hwnd);
  else out << "any window";
  out << " (";
  // Tests for presence, not value: an expected 0 prints as 0, not as a star.
  if (message.wParam) printParameter(out, *message.wParam);
  else out << "*";
  out << ", ";
  if (message.lParam) printParameter(out, static_cast<uintptr_t>(*message.lParam));
  else out << "*";
  return out << ")";
}

}  // namespace testing_support
