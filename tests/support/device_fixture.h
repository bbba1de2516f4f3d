// A fresh device for each test: a temporary directory, UTC, and a manual clock frozen at a known time.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "kernel/device.h"

namespace testing_support {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Closes the device and opens the same directory again, as a restart of the device does.
  void restartDevice();
  // Writes a device.conf of LOCALE (a name such as "de-DE") and UTC alone, and restarts the device on it.
  void useLocale(const std::string& locale);
  // Sets the frozen local time.
  void setLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // Copies a module built for the tests (or the product) into the device's \Windows folder.
  void installModule(const std::string& fileName);

  std::filesystem::path deviceDir;
  device::Device* dev = nullptr;
};

// The folder holding the modules built by this tree (NORVANE_MODULES).
std::filesystem::path modulesDirectory();

// A SYSTEMTIME with the given fields; the day of the week is left 0.
SYSTEMTIME makeSystemTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                          int milliseconds = 0);

}  // namespace testing_support
