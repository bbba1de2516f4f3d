// Nested message loops of modal UI (dialogs, message boxes, popup menus, gestures): they pull input like the main loop.
#pragma once
#include <functional>

#include "winuser.h"

namespace user {

// Offered each message before it is translated and dispatched; true when it consumed the message.
using ModalFilter = std::function<bool(MSG& msg)>;

// Runs the device's one message loop until DONE returns true (asked before every message). Returns false
// when the loop ended early: by WM_QUIT, which is posted again so the loops outside end as well, or because
// the input source has nothing more to give.
bool runModalLoop(const std::function<bool()>& done, const ModalFilter& filter = {});

}  // namespace user
