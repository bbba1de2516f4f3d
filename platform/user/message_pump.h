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

// The scheduler the window manager installs on its device.
std::unique_ptr<device::Scheduler> createPumpScheduler();

}  // namespace user
