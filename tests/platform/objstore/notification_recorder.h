// A window class that records the database notifications it receives and frees each one, as receivers must.
#pragma once
#include <ostream>
#include <vector>

#include "support/sequence.h"
#include "windbase.h"
#include "windows.h"

namespace objstore_tests {

struct ReceivedNotification {
  HWND window;
  DWORD tag;
  UINT kind;
  CEOID oid;
  bool operator==(const ReceivedNotification&) const = default;
};
// "DB_CEOID_CHANGED to 0x1000010 tag 2 oid 0x5", for expectSequence.
std::ostream& operator<<(std::ostream& out, const ReceivedNotification& notification);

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
