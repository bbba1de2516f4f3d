// Code of the options dialog's resource module: it exists for its template, so attaching always succeeds.
#include "windef.h"

extern "C" BOOL DllMain(HANDLE, DWORD, LPVOID) { return TRUE; }
