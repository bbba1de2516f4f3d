// A device with Norvane.exe installed and loaded for its resources, and a parent window that records what the
// application's windows send it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/device_fixture.h"
#include "support/message_sequence.h"
#include "windows.h"

namespace app_testing {

using SentMessage = testing_support::RecordedMessage;

class AppTest : public testing_support::DeviceTest {
 public:
  static std::vector<SentMessage> sent;  // what the parent received of the messages 4567 to 4569

 protected:
  void SetUp() override;
  void TearDown() override;

  // Lets device time pass with every due timer firing, then handles what follows.
  void advance(int64_t ms);
  // Handles everything pending.
  void settle();
  // The screen pixel at (x, y), 0x00RRGGBB.
  uint32_t pixel(int x, int y) const;
  // The rectangle of the visible text TEXT on the screen; empty when it does not show.
  RECT textRect(const std::string& text) const;
  bool showsText(const std::string& text) const { return textRect(text).right > 0; }

  HINSTANCE module = nullptr;  // Norvane.exe, for its resources
  HWND parent = nullptr;       // a full-screen popup at (0, 0)
};

}  // namespace app_testing
