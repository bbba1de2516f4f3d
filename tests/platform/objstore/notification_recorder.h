// A window class that records the database notifications it receives and frees each one, as receivers must.
#pragma once
#include <vector>

#include "windbase.h"
#include "windows.h"

namespace objstore_tests {

struct ReceivedNotification {
  HWND window;
  DWORD tag;
  UINT kind;
  CEOID oid;
};

std::vector<ReceivedNotification>& receivedNotifications();
// A visible window of the recording class (registered on first use).
HWND createRecordingWindow();

// The request a window registers with, as the plug-in fills it.
inline CENOTIFYREQUEST notifyRequest(HWND window, DWORD tag) {
  CENOTIFYREQUEST request{};
  request.dwSize = 20;
  request.hwnd = window;
  request.dwFlags = CEDB_EXNOTIFICATION;
  request.dwParam = tag;
  return request;
}

}  // namespace objstore_tests
