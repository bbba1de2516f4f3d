// The recording window of the notification tests.
#include "notification_recorder.h"

namespace objstore_tests {
namespace {

CENOTIFYREQUEST freeingRequest{};

LRESULT CALLBACK recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DBNOTIFICATION) {
    auto* n = reinterpret_cast<CENOTIFICATION*>(lParam);
    receivedNotifications().push_back({hwnd, n->dwParam, n->uType, n->oid});
    CeFreeNotification(&freeingRequest, n);
    return 1;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ReceivedNotification& notification) {
  switch (notification.kind) {
    case DB_CEOID_CREATED: out << "DB_CEOID_CREATED"; break;
    case DB_CEOID_CHANGED: out << "DB_CEOID_CHANGED"; break;
    case DB_CEOID_RECORD_DELETED: out << "DB_CEOID_RECORD_DELETED"; break;
    default: out << "kind " << notification.kind;
  }
  return out << " to " << static_cast<const void*>(notification.window) << " tag " << notification.tag << " oid 0x"
             << std::hex << notification.oid << std::dec;
}

std::vector<ReceivedNotification>& receivedNotifications() {
  static std::vector<ReceivedNotification> received;
  return received;
}

HWND createRecordingWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = recordingProc;
  wc.lpszClassName = L"NotificationRecorder";
  RegisterClassW(&wc);  // fails harmlessly once registered on this device
  return CreateWindowExW(0, L"NotificationRecorder", L"", WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                         nullptr);
}

}  // namespace objstore_tests
