// The taskbar across the top of the screen: Start, the foreground program's title, the clock, OK or ×.
#pragma once
#include <string>

#include "windows.h"

namespace shell {

// The band the taskbar takes; the work area starts below it.
inline constexpr int kTaskbarHeight = 26;

// Shows the taskbar and claims its band from the work area (once per device; later calls do nothing).
void startShell();
// The taskbar's window, or nullptr before startShell.
HWND taskbarWindow();

// What the taskbar shows now: the title, the clock text and the button at its right end.
enum class TaskbarButton { None, Ok, Close };
std::wstring taskbarTitle();
std::wstring taskbarClock();
TaskbarButton taskbarButton();

// Where on the screen the Start button, the title and the right-hand button are (for taps).
RECT startButtonRect();
RECT rightButtonRect();

}  // namespace shell
