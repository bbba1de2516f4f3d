// Code of the views' resource module: it exists for its resources, so attaching always succeeds.
#include "windef.h"

extern "C" BOOL DllMain(HANDLE, DWORD, LPVOID) { return TRUE; }
