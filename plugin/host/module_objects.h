// The plug-in's module-level objects: built when the library is loaded, destroyed when it is unloaded.
#pragma once
#include <windows.h>

#include "settings/today_settings.h"

// Set by the library entry point on process attach.
extern HINSTANCE moduleInstance;

extern TodaySettings todaySettings;
