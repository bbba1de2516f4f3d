// Definitions of the module-level objects, in the order they are built at load.
#include "host/module_objects.h"

HINSTANCE moduleInstance = NULL;

// Reads its sixteen values (repairing them) as the library loads.
TodaySettings todaySettings;
