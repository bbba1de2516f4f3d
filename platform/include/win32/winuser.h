// USER of the device: windows, messages, timers, painting, input.
#pragma once
#include "windef.h"
#include "winresrc.h"
