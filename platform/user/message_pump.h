// The message pump shared by every loop: message priority, delivery of raw input, the clock scheduler.
#pragma once
#include <memory>
#include "kernel/device.h"
#include "user/message_queue.h"

namespace user {

// The next message by priority: posted messages, the quit request, raw input (turned into messages for the
// window under the stylus or with the focus), then WM_PAINT, then WM_TIMER. False when there is none.
// Never asks the input source.
bool nextMessage(MSG* out, const MessageFilter& filter, bool remove, bool acceptQuit);

// A message stamped with the tick count and the stylus position, as the queue hands messages out.
MSG stampedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Whether a loop's window filter names a window: NULL and -1 (thread messages only) always do; otherwise
// ERROR_INVALID_WINDOW_HANDLE when the window is gone.
bool filterWindowExists(HWND window);

// GetMessageW's wait: the next message, asking the input source while there is none. FALSE with WM_QUIT for
// a quit, and once the source has run dry, so that nested loops unwind as well; -1 when the filter's window goes.
BOOL waitForMessage(MSG* out, const MessageFilter& filter);

// DispatchMessageW: a timer with its own procedure calls it, anything else goes to the window procedure
// (WM_PAINT after the frame is drawn).
LRESULT dispatch(const MSG& msg);

// TranslateMessage: WM_KEYDOWN of a key that makes a character puts its WM_CHAR first in the queue.
// Returns whether MSG was a key message.
bool translateKey(const MSG& msg);

// The scheduler the window manager installs on its device.
std::unique_ptr<device::Scheduler> createPumpScheduler();

}  // namespace user
