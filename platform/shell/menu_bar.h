// The shell's menu bar at the bottom of the screen, which the other shell windows keep clear of.
#pragma once

namespace shell {

// The height of the bar SHCreateMenuBar makes; SHIDIF_SIZEDLG dialogs, the input panel and notices end above it.
inline constexpr int kMenuBarHeight = 26;

}  // namespace shell
