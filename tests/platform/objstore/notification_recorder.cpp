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
