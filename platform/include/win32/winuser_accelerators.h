// Keyboard accelerators: TranslateAcceleratorW over a table from LoadAcceleratorsW.
#pragma once
#include "windef.h"
