// Code of the resource probe modules: they exist for their resources, so attaching always succeeds.
#include "windef.h"

extern "C" BOOL DllMain(HANDLE, DWORD, LPVOID) { return TRUE; }
