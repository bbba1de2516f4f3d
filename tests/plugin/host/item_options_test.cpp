// The options dialog from the Today screen's item settings: OK has the item reloaded with the new settings
// ("Updating..." until the reset), Cancel leaves it alone, and many open-and-close cycles give back every
// counted object.
#include <gtest/gtest.h>

#include <string>

#include "kernel/device.h"
#include "platform/user/ui_fixture.h"
#include "plugin/host/item_fixture.h"
#include "today/today_screen.h"

namespace item_testing {
namespace {

constexpr int kRefreshPeriodMs = 2000;  // the Today screen's refresh queries
constexpr int kResetDelayMs = 1000;

class ItemOptionsTest : public ui_tests::WithInputSteps<ItemTest> {
 protected:
  // Opens the dialog as the Today settings do; KEY closes it (Enter is OK, Escape Cancel).
  void runOptions(UINT key, UINT before = 0) {
    if (before) steps.add([before] { ui_tests::key(before); });
    steps.add([key] { ui_tests::key(key); });
    std::string error;
    ASSERT_TRUE(today::openOptions(L"Norvane", &error)) << error;
    user::pumpUntilIdle();
  }
};

TEST_F(ItemOptionsTest, OkHasTheItemReloadedWithTheNewSettings) {
  boot();
  advance(kRefreshPeriodMs * 3);
  HWND window = itemWindow();
  // The focus starts on the first list of the General page, the text size: one down is "Medium".
  runOptions(VK_RETURN, VK_DOWN);
  EXPECT_EQ(setting(L"TextSize"), 2u);
  EXPECT_TRUE(showsText("Updating..."));
  EXPECT_EQ(itemWindow(), window);
  advance(kRefreshPeriodMs + kResetDelayMs);
  EXPECT_FALSE(showsText("Updating..."));
  EXPECT_NE(itemWindow(), window);
  // The new window reports its height without another reset.
  advance(kRefreshPeriodMs * 3);
  EXPECT_FALSE(showsText("Updating..."));
}

TEST_F(ItemOptionsTest, CancelLeavesTheItemAlone) {
  boot();
  advance(kRefreshPeriodMs * 3);
  HWND window = itemWindow();
  runOptions(VK_ESCAPE, VK_DOWN);
  EXPECT_EQ(setting(L"TextSize"), 1u);
  advance(kRefreshPeriodMs * 3);
  EXPECT_FALSE(showsText("Updating..."));
  EXPECT_EQ(itemWindow(), window);
}

TEST_F(ItemOptionsTest, ManyDialogCyclesGiveBackEveryCountedObject) {
  boot();
  advance(kRefreshPeriodMs * 3);
  const auto before = device::accounting().snapshot();
  for (int cycle = 0; cycle < 100; ++cycle) {
    runOptions(cycle % 2 ? VK_ESCAPE : VK_RETURN);
    advance(kRefreshPeriodMs + kResetDelayMs);
  }
  advance(kRefreshPeriodMs * 3);
  EXPECT_EQ(device::accounting().differences(before), "");
}

}  // namespace
}  // namespace item_testing
