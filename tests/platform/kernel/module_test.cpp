// Loading device modules: DllMain order, reference counts, exports, names, resources and failures.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/modules.h"
#include "kernel/wide_text.h"
#include "support/device_fixture.h"
#include "support/last_error.h"

using testing_support::setLastErrorSentinel;

namespace {

using testing_support::DeviceTest;

class ModuleTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    installModule("KernelProbe.dll");
    logPath = deviceDir / "probe.log";
    setenv("KERNEL_PROBE_LOG", logPath.c_str(), 1);
  }
  void TearDown() override {
    DeviceTest::TearDown();
    unsetenv("KERNEL_PROBE_LOG");
    unsetenv("KERNEL_PROBE_REFUSE");
  }
  // What the probe has reported so far, one event a line, and forgets it.
  std::string takeLog() {
    std::stringstream text;
    text << std::ifstream(logPath).rdbuf();
    std::filesystem::remove(logPath);
    return text.str();
  }
  std::filesystem::path logPath;
};

TEST_F(ModuleTest, StaticsAreBuiltBeforeAttachAndDestroyedAfterDetach) {
  auto before = dev->accounting().snapshot();
  HMODULE probe = LoadLibraryW(L"\\Windows\\KernelProbe.dll");
  ASSERT_NE(probe, nullptr) << GetLastError();
  EXPECT_EQ(takeLog(), "construct\nattach \\Windows\\KernelProbe.dll\n");
  EXPECT_EQ(dev->accounting().differences(before), "Module +1");

  EXPECT_TRUE(FreeLibrary(probe));
  EXPECT_EQ(takeLog(), "detach\ndestruct\n");
  EXPECT_EQ(dev->accounting().differences(before), "");
  setLastErrorSentinel();
  EXPECT_FALSE(FreeLibrary(probe));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ModuleTest, LoadingAgainSharesTheModuleUntilTheLastFree) {
  HMODULE first = LoadLibraryW(L"\\windows\\kernelprobe.dll");
  ASSERT_NE(first, nullptr);
  // A bare name is looked up in \Windows, a name without extension is a .dll, and the device loads a
  // module name only once whatever folder it is asked from.
  EXPECT_EQ(LoadLibraryW(L"KernelProbe.dll"), first);
  EXPECT_EQ(LoadLibraryW(L"KERNELPROBE"), first);
  EXPECT_EQ(LoadLibraryW(L"\\Elsewhere\\KernelProbe.dll"), first);
  EXPECT_EQ(takeLog(), "construct\nattach \\Windows\\KernelProbe.dll\n");  // attached once
  EXPECT_EQ(dev->accounting().count(device::Counted::Module), 1);

  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(takeLog(), "");
  EXPECT_EQ(GetModuleHandleW(L"KernelProbe.dll"), first);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(takeLog(), "detach\ndestruct\n");
  EXPECT_EQ(GetModuleHandleW(L"KernelProbe.dll"), nullptr);
  EXPECT_EQ(dev->accounting().count(device::Counted::Module), 0);

  // Unloaded for real: loading again builds the statics again.
  HMODULE again = LoadLibraryW(L"KernelProbe.dll");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(takeLog(), "construct\nattach \\Windows\\KernelProbe.dll\n");
  FreeLibrary(again);
}

TEST_F(ModuleTest, ARefusedAttachUnloadsWithoutDetach) {
  setenv("KERNEL_PROBE_REFUSE", "1", 1);
  setLastErrorSentinel();
  EXPECT_EQ(LoadLibraryW(L"KernelProbe.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  EXPECT_EQ(takeLog(), "construct\nattach \\Windows\\KernelProbe.dll\ndestruct\n");
  EXPECT_EQ(dev->accounting().count(device::Counted::Module), 0);
  EXPECT_EQ(GetModuleHandleW(L"KernelProbe.dll"), nullptr);
}

TEST_F(ModuleTest, ClosingTheDeviceDetachesAndUnloadsEveryModule) {
  ASSERT_NE(LoadLibraryW(L"KernelProbe.dll"), nullptr);
  ASSERT_NE(LoadLibraryW(L"KernelProbe.dll"), nullptr);
  takeLog();
  device::Device::close();
  dev = nullptr;
  EXPECT_EQ(takeLog(), "detach\ndestruct\n");
}

// The device keeps the loaded copy: replacing the installed file (an install over a running program, which
// rewrites the file in place) changes nothing in the module that runs; the first load after the last free reads
// the new file.
TEST_F(ModuleTest, ReplacingTheFileOfALoadedModuleKeepsTheLoadedCopy) {
  HMODULE probe = LoadLibraryW(L"KernelProbe.dll");
  ASSERT_NE(probe, nullptr);
  auto add = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddressW(probe, L"ProbeAdd")));
  ASSERT_NE(add, nullptr);
  std::filesystem::path installed = deviceDir / "Windows" / "KernelProbe.dll";
  std::ofstream(installed, std::ios::trunc) << "not a shared object";
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_EQ(LoadLibraryW(L"KernelProbe.dll"), probe);
  FreeLibrary(probe);
  takeLog();
  EXPECT_TRUE(FreeLibrary(probe));
  EXPECT_EQ(takeLog(), "detach\ndestruct\n");  // the old code ran its detach and destructors
  setLastErrorSentinel();
  EXPECT_EQ(LoadLibraryW(L"KernelProbe.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
  installModule("KernelProbe.dll");
  HMODULE again = LoadLibraryW(L"KernelProbe.dll");
  ASSERT_NE(again, nullptr);
  FreeLibrary(again);
}

TEST_F(ModuleTest, ExportsAreFoundByNameOnlyInTheModuleItself) {
  HMODULE probe = LoadLibraryW(L"KernelProbe.dll");
  ASSERT_NE(probe, nullptr);
  auto add = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddressW(probe, L"ProbeAdd")));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);

  struct Row {
    HMODULE module;
    LPCWSTR name;
    DWORD error;
  } rows[] = {
      {probe, L"Missing", ERROR_PROC_NOT_FOUND},
      {probe, L"GetModuleFileNameW", ERROR_PROC_NOT_FOUND},  // the probe imports it, it does not export it
      {probe, MAKEINTRESOURCEW(1), ERROR_PROC_NOT_FOUND},   // ordinals
      {nullptr, L"ProbeAdd", ERROR_INVALID_HANDLE},
  };
  for (const auto& row : rows) {
    setLastErrorSentinel();
    EXPECT_EQ(GetProcAddressW(row.module, row.name), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
  FreeLibrary(probe);
}

TEST_F(ModuleTest, ModulesOfOneNameWithOtherExtensionsAreTwo) {
  // The same code installed as a program next to its library: the name's extension tells them apart.
  std::filesystem::copy_file(deviceDir / "Windows" / "KernelProbe.dll", deviceDir / "Windows" / "KernelProbe.exe");
  HMODULE library = LoadLibraryW(L"KernelProbe.dll");
  HMODULE program = LoadLibraryW(L"\\Windows\\KernelProbe.exe");
  ASSERT_NE(library, nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(library, program);
  EXPECT_EQ(GetModuleHandleW(L"kernelprobe"), library);
  EXPECT_EQ(GetModuleHandleW(L"KERNELPROBE.EXE"), program);
  EXPECT_TRUE(FreeLibrary(program));
  EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(ModuleTest, NamesAndHandles) {
  HMODULE probe = LoadLibraryW(L"kernelprobe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(GetModuleHandleW(L"KERNELPROBE.DLL"), probe);
  EXPECT_EQ(GetModuleHandleW(L"\\Windows\\KernelProbe.dll"), probe);

  wchar_t name[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(probe, name, MAX_PATH), 24u);
  EXPECT_STREQ(name, L"\\Windows\\KernelProbe.dll");  // the device's spelling
  wchar_t shortBuffer[8];
  EXPECT_EQ(GetModuleFileNameW(probe, shortBuffer, 8), 7u);
  EXPECT_STREQ(shortBuffer, L"\\Window");

  // NULL is the running program, which is not counted and cannot be freed away.
  HMODULE program = GetModuleHandleW(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(program, probe);
  EXPECT_GT(GetModuleFileNameW(nullptr, name, MAX_PATH), 9u);
  EXPECT_EQ(std::wstring(name).rfind(L"\\Windows\\", 0), 0u);
  EXPECT_TRUE(FreeLibrary(program));
  EXPECT_EQ(GetModuleHandleW(nullptr), program);
  EXPECT_EQ(dev->accounting().count(device::Counted::Module), 1);

  device::setMainModule(probe);
  EXPECT_EQ(GetModuleHandleW(nullptr), probe);
  FreeLibrary(probe);
  EXPECT_EQ(GetModuleHandleW(nullptr), program);  // a freed main module falls back to the host program

  setLastErrorSentinel();
  EXPECT_EQ(GetModuleHandleW(L"Other.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  setLastErrorSentinel();
  EXPECT_EQ(GetModuleFileNameW(probe, name, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ModuleTest, LoadFailures) {
  std::ofstream(deviceDir / "Windows" / "Broken.dll") << "not a shared object";
  std::filesystem::create_directories(deviceDir / "Windows" / "Folder.dll");
  struct Row {
    LPCWSTR name;
    DWORD error;
  } rows[] = {
      {L"Missing.dll", ERROR_MOD_NOT_FOUND},
      {L"\\Nowhere\\Missing.dll", ERROR_MOD_NOT_FOUND},
      {L"Folder.dll", ERROR_MOD_NOT_FOUND},
      {L"Broken.dll", ERROR_BAD_FORMAT},
      {L"", ERROR_INVALID_PARAMETER},
      {nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const auto& row : rows) {
    setLastErrorSentinel();
    EXPECT_EQ(LoadLibraryW(row.name), nullptr) << (row.name ? device::narrow(row.name) : "NULL");
    EXPECT_EQ(GetLastError(), row.error);
  }
  EXPECT_EQ(dev->accounting().count(device::Counted::Module), 0);
}

TEST_F(ModuleTest, ResourcesAreTheEmbeddedResourceFile) {
  HMODULE probe = LoadLibraryW(L"KernelProbe.dll");
  ASSERT_NE(probe, nullptr);
  std::span<const uint8_t> resources = device::moduleResources(probe);
  // A .res file opens with an empty entry: no data, a 32-byte header.
  ASSERT_GT(resources.size(), 32u);
  const uint8_t header[] = {0, 0, 0, 0, 0x20, 0, 0, 0};
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), resources.begin()));
  EXPECT_TRUE(device::moduleResources(GetModuleHandleW(nullptr)).empty());  // the test program has none
  FreeLibrary(probe);
  EXPECT_TRUE(device::moduleResources(probe).empty());
}

INT_PTR WINAPI inProcessAnswer() { return 42; }

TEST_F(ModuleTest, InProcessModulesBehaveLikeLoadedOnes) {
  static const uint8_t blob[] = {1, 2, 3};
  HMODULE module = device::registerInProcessModule(L"Builtin.dll", blob, {{"Answer", &inProcessAnswer}});
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadLibraryW(L"builtin.dll"), module);
  EXPECT_EQ(GetModuleHandleW(L"BUILTIN"), module);
  EXPECT_EQ(device::moduleResources(module).size(), 3u);
  FARPROC answer = GetProcAddressW(module, L"Answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  wchar_t name[MAX_PATH];
  GetModuleFileNameW(module, name, MAX_PATH);
  EXPECT_STREQ(name, L"\\Windows\\Builtin.dll");
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(dev->accounting().count(device::Counted::Module), 0);
  EXPECT_FALSE(FreeLibrary(module));
}

}  // namespace
