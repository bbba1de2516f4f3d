// The per-test device: created in a temporary directory and removed afterwards.
#include "support/device_fixture.h"

#include <cstdlib>
#include <fstream>

namespace testing_support {

void DeviceTest::SetUp() {
  char pattern[] = "/tmp/norvane-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  deviceDir = pattern;
  std::ofstream(deviceDir / "device.conf") << "screen=240x320\ndpi=96\nlocale=en-US\ntimezone=UTC\n";
  restartDevice();
  setLocalTime(2026, 1, 15, 10, 0, 0);
}

void DeviceTest::TearDown() {
  device::Device::close();
  dev = nullptr;
  std::error_code ec;
  std::filesystem::remove_all(deviceDir, ec);
}

void DeviceTest::restartDevice() {
  int64_t now = dev ? dev->clock().nowUtcMs() : 0;
  device::Device::close();
  device::OpenOptions options;
  options.clock = device::Clock::Mode::Manual;
  std::string error;
  dev = device::Device::open(deviceDir, options, &error);
  ASSERT_NE(dev, nullptr) << error;
  if (now) dev->clock().setUtcMs(now);
}

void DeviceTest::useLocale(const std::string& locale) {
  std::ofstream(deviceDir / "device.conf") << "locale=" << locale << "\ntimezone=UTC\n";
  restartDevice();
}

void DeviceTest::setLocalTime(int year, int month, int day, int hour, int minute, int second) {
  dev->clock().setLocal(makeSystemTime(year, month, day, hour, minute, second));
}

SYSTEMTIME makeSystemTime(int year, int month, int day, int hour, int minute, int second, int milliseconds) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  st.wMilliseconds = static_cast<WORD>(milliseconds);
  return st;
}

std::filesystem::path modulesDirectory() {
  const char* dir = std::getenv("NORVANE_MODULES");
  return dir ? std::filesystem::path(dir) : std::filesystem::path("modules");
}

void DeviceTest::installModule(const std::string& fileName) {
  std::filesystem::copy_file(modulesDirectory() / fileName, deviceDir / "Windows" / fileName,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testing_support
