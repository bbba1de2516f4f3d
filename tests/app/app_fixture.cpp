// The application fixture: the module, the recording parent window, time and what the screen shows.
#include "app/app_fixture.h"

#include "gdi/gdi_state.h"
#include "kernel/wide_text.h"
#include "user/input.h"

namespace app_testing {

std::vector<SentMessage> AppTest::sent;

namespace {

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 4567 && message <= 4569) {
    AppTest::sent.push_back({window, message, wParam, lParam});
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void AppTest::SetUp() {
  DeviceTest::SetUp();
  installModule("Norvane.exe");
  module = LoadLibraryW(L"\\Windows\\Norvane.exe");
  ASSERT_NE(module, nullptr);
  sent.clear();
  WNDCLASSW wc = {};
  wc.lpfnWndProc = recordingProcedure;
  wc.lpszClassName = L"RecordingParent";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  parent = CreateWindowExW(0, L"RecordingParent", L"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  settle();
}

void AppTest::TearDown() {
  if (parent && IsWindow(parent)) DestroyWindow(parent);
  UnregisterClassW(L"RecordingParent", nullptr);
  if (module) FreeLibrary(module);
  DeviceTest::TearDown();
}

void AppTest::advance(int64_t ms) {
  user::advanceClock(ms);
  user::pumpUntilIdle();
}

void AppTest::settle() { user::pumpUntilIdle(); }

uint32_t AppTest::pixel(int x, int y) const { return gdi::screen().get(x, y); }

RECT AppTest::textRect(const std::string& text) const {
  const gdi::Surface& screen = gdi::screen();
  for (const auto& item : screen.texts.items())
    if (device::narrow(item.text) == text && item.rect.right > item.rect.left) return item.rect;
  return RECT{};
}

}  // namespace app_testing
