// A device with the probe modules installed and the resource probe loaded, for the resource loader tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../modules/resource_probe/resource_probe_ids.h"
#include "support/device_fixture.h"
#include "windows.h"

namespace resource_tests {

class ResourceTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    for (const char* name : {"ResourceProbe.dll", "EmptyProbe.dll", "TruncatedProbe.dll"}) installModule(name);
    probe = LoadLibraryW(L"ResourceProbe.dll");
    ASSERT_NE(probe, nullptr) << GetLastError();
    before = dev->accounting().snapshot();
  }
  void TearDown() override {
    if (probe) FreeLibrary(probe);
    DeviceTest::TearDown();
  }
  // What changed in the live counts since the probe was loaded ("" when every count is back).
  std::string leaks() const { return dev->accounting().differences(before); }

  HMODULE probe = nullptr;
  device::Accounting::Snapshot before{};
};

// The probe's compiled resource file, as the build left it beside the modules.
inline std::vector<uint8_t> probeResFile() {
  std::ifstream in(testing_support::modulesDirectory() / "ResourceProbe.res", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace resource_tests
