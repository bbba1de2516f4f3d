// Loading resources of a module: strings, bitmaps, icons, menus, accelerators.
#pragma once
#include "windef.h"
