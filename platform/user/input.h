// The device's input model: events queued by a pulled source, the pump that delivers them, the stylus state.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "windef.h"
#include "winbase.h"

namespace user {

struct InputEvent {
  enum class Kind { StylusDown, StylusMove, StylusUp, KeyDown, KeyUp, Char };
  Kind kind = Kind::StylusDown;
  int x = 0;       // screen coordinates (stylus events)
  int y = 0;
  UINT key = 0;    // the virtual key (KeyDown, KeyUp) or the character (Char)
  int64_t timeMs = 0;  // device time (UTC ms); queueInput stamps it
};

// Asked by a message loop that has nothing left to do. next() makes something happen (queues input, moves
// the clock, runs a scenario line) and returns true, or returns false when no more input will ever come.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool next() = 0;
};

// The source every loop pulls from (nullptr: none; loops then end as if the program had quit).
void setInputSource(InputSource* source);
InputSource* inputSource();

// Queues an event stamped with the current device time; the next GetMessageW / PeekMessageW / pump delivers it.
void queueInput(const InputEvent& event);

// Delivers every queued input and posted message, paints every invalid window and fires the timers due now,
// until nothing is left. Never asks the input source.
void pumpUntilIdle();

// Moves the device clock forward by MS, stopping at each due timer to deliver it (the scenario's advance).
void advanceClock(int64_t ms);

// Sets the local time of a running device as a person does. Going forward lets the time pass (due timers fire
// once); going back keeps every timer's remaining wait, as the device's timers count elapsed ticks.
void setClockLocal(const SYSTEMTIME& local);

// The stylus as the last delivered stylus message left it.
bool stylusIsDown();
POINT lastStylusPosition();  // screen coordinates
int64_t lastStylusTimeMs();  // device time (UTC ms) of that message

// Whether a key is held, as the delivered key messages left it (VK_SHIFT, VK_CONTROL...).
bool keyIsDown(UINT virtualKey);

// When the next timer falls due (device UTC ms), for a real-time source deciding how long it may wait.
std::optional<int64_t> nextTimerDueMs();

// Visible top-level windows, topmost first.
std::vector<HWND> visibleTopLevelWindows();

}  // namespace user
