// DefWindowProcW's handling of the messages a window procedure leaves to the system.
#pragma once
#include "user/window_manager.h"

namespace user {

// The default answer to MESSAGE for WINDOW: the class brush's erase, painting nothing, the window text, the
// caption's frame, WM_CLOSE destroying the window, the focus following activation; 0 for anything else.
LRESULT defaultProcedure(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace user
