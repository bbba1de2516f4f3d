// The icons LoadIconW shares per module, given back when the module's program ends.
#pragma once
#include "windows.h"

namespace gdi {

// Destroys the shared icons MODULE loaded that still live, as the end of its process frees them on the device.
void releaseSharedIcons(HINSTANCE module);

}  // namespace gdi
