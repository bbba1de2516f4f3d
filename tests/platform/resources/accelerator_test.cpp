// LoadAcceleratorsW and the key lookup on the probe's table.
#include <gtest/gtest.h>

#include <optional>

#include "resource_fixture.h"
#include "support/last_error.h"
#include "user/accelerators.h"

using testing_support::setLastErrorSentinel;

namespace {

using resource_tests::ResourceTest;

TEST_F(ResourceTest, AcceleratorLookup) {
  HACCEL table = LoadAcceleratorsW(probe, MAKEINTRESOURCEW(IDA_PROBE));
  ASSERT_NE(table, nullptr) << GetLastError();
  ASSERT_EQ(user::findAcceleratorTable(table)->entries.size(), 5u);
  struct Case {
    uint16_t key;
    uint8_t modifiers;
    std::optional<uint16_t> command;
  };
  const Case cases[] = {
      {'A', FVIRTKEY | FCONTROL, IDM_ABOUT},
      {'Q', FVIRTKEY | FCONTROL, IDOK},
      {'A', FVIRTKEY, std::nullopt},                      // Ctrl not held
      {'A', FVIRTKEY | FCONTROL | FSHIFT, std::nullopt},  // modifiers must match exactly
      {VK_F1, FVIRTKEY, IDM_ALPHA},
      {'N', FVIRTKEY | FSHIFT | FCONTROL, IDM_NEXT},
      {'N', FVIRTKEY | FCONTROL, std::nullopt},
      {'f', 0, IDM_FIND},                   // a character entry
      {'f', FSHIFT | FCONTROL, IDM_FIND},   // only Alt counts for characters
      {'f', FALT, std::nullopt},
      {'F', 0, std::nullopt},               // characters are case-sensitive
      {'f', FVIRTKEY, std::nullopt},        // 'f' (0x66) as a key is VK_NUMPAD6, not the character
      {'A', 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(user::findAccelerator(table, c.key, c.modifiers), c.command) << c.key << " " << int{c.modifiers};

  EXPECT_EQ(dev->accounting().count(device::Counted::Accelerator), 1);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_FALSE(user::findAccelerator(table, 'A', FVIRTKEY | FCONTROL));
  setLastErrorSentinel();
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACCEL_HANDLE));
  setLastErrorSentinel();
  EXPECT_EQ(LoadAcceleratorsW(probe, MAKEINTRESOURCEW(4)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(leaks(), "");
}

}  // namespace
