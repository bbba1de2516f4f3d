// A device with Norvane.dll registered as a Today item, booted on the Today screen with the clock frozen.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/device_fixture.h"
#include "windows.h"

namespace item_testing {

struct ScreenText {
  RECT rect;
  std::string text;
};

class ItemTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A REG_DWORD value of the item's settings key.
  void setSetting(const wchar_t* name, DWORD value);
  DWORD setting(const wchar_t* name);
  // Starts the Today screen and handles what it sends until the device is idle.
  void boot();
  // Lets device time pass with every due timer firing, then handles what follows.
  void advance(int64_t ms);
  // The item window on the Today screen and its screen rectangle (nullptr / empty when it shows nothing).
  HWND itemWindow();
  RECT itemRect();

  // Texts that show on the screen, top to bottom.
  std::vector<ScreenText> screenTexts() const;
  bool showsText(const std::string& text) const;
  // The screen pixel at (x, y) of the item, 0x00RRGGBB.
  uint32_t itemPixel(int x, int y);
  std::vector<std::string> eventLog() const;
};

}  // namespace item_testing
