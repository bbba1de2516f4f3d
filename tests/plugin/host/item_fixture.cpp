// The item fixture: registration, boot, time, the item window and what the screen shows.
#include "plugin/host/item_fixture.h"

#include "gdi/gdi_state.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "today/today_screen.h"
#include "todaycmn.h"
#include "user/input.h"

namespace item_testing {
namespace {

const wchar_t kItemKey[] = L"Software\\Microsoft\\today\\items\\Norvane";
const wchar_t kItemDll[] = L"\\Windows\\Norvane.dll";

}  // namespace

void ItemTest::SetUp() {
  DeviceTest::SetUp();
  installModule("Norvane.dll");
  setSetting(L"Enabled", 1);
  setSetting(L"Order", 0);
  setSetting(L"Type", tlitCustom);
  setSetting(L"Options", 1);
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kItemKey, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, L"DLL", 0, REG_SZ, reinterpret_cast<const BYTE*>(kItemDll), sizeof kItemDll);
  RegCloseKey(key);
}

void ItemTest::TearDown() {
  today::stop();
  DeviceTest::TearDown();
}

void ItemTest::setSetting(const wchar_t* name, DWORD value) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kItemKey, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

DWORD ItemTest::setting(const wchar_t* name) {
  HKEY key;
  DWORD value = 0, size = sizeof value, type = 0;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kItemKey, 0, 0, &key) != ERROR_SUCCESS) return 0;
  RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

void ItemTest::boot() {
  std::string error;
  ASSERT_TRUE(today::start(&error)) << error;
  user::pumpUntilIdle();
}

void ItemTest::advance(int64_t ms) {
  user::advanceClock(ms);
  user::pumpUntilIdle();
}

RECT ItemTest::itemRect() {
  std::string error;
  return today::itemRect(L"Norvane", &error).value_or(RECT{});
}

HWND ItemTest::itemWindow() {
  std::string error;
  auto rect = today::itemRect(L"Norvane", &error);
  if (!rect) return nullptr;
  for (HWND child = GetWindow(today::screenWindow(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT w;
    GetWindowRect(child, &w);
    if (w.left == rect->left && w.top == rect->top && w.right == rect->right && w.bottom == rect->bottom)
      return child;
  }
  return nullptr;
}

std::vector<ScreenText> ItemTest::screenTexts() const {
  const gdi::Surface& screen = gdi::screen();
  std::vector<ScreenText> texts;
  for (const auto& item : screen.texts.items()) {
    const RECT& r = item.rect;
    if (r.right > r.left && r.bottom > r.top && r.left < screen.width && r.top < screen.height && !item.text.empty())
      texts.push_back({r, device::narrow(item.text)});
  }
  return texts;
}

bool ItemTest::showsText(const std::string& text) const {
  for (const auto& shown : screenTexts())
    if (shown.text == text) return true;
  return false;
}

uint32_t ItemTest::itemPixel(int x, int y) {
  RECT rect = itemRect();
  return gdi::screen().get(rect.left + x, rect.top + y);
}

std::vector<std::string> ItemTest::eventLog() const { return device::eventLog().lines(); }

}  // namespace item_testing
