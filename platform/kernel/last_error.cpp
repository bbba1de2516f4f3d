// GetLastError/SetLastError: the device runs one thread, so the last error is one process-wide value.
#include "winbase.h"

namespace {
DWORD lastError = 0;
}

extern "C" DWORD WINAPI GetLastError(void) { return lastError; }
extern "C" void WINAPI SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }
