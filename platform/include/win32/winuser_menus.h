// Menus on the screen and their editing: popup menus, items added, removed, greyed and read back.
#pragma once
#include "windef.h"
