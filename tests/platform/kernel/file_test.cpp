// File search in the device's file system, CloseHandle's dispatch and the local heap.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kernel/handles.h"
#include "support/device_fixture.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using testing_support::DeviceTest;

// Gives each test a small file tree below the device directory, and a helper that runs a search
// from start to end.
class FileSearchTest : public DeviceTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because everything below writes under deviceDir.
    DeviceTest::SetUp();
    std::filesystem::create_directories(deviceDir / "Windows" / "Start Menu");
    std::filesystem::create_directories(deviceDir / "My Documents");
    // Each temporary stream closes at the end of its statement, so the contents are on disk before
    // a test searches. The 1234 bytes are checked later as the file size.
    std::ofstream(deviceDir / "Windows" / "Norvane.exe") << std::string(1234, 'x');
    std::ofstream(deviceDir / "Windows" / "norvane.dll") << "dll";
    std::ofstream(deviceDir / "Windows" / "PIMG.lnk") << "lnk";
    std::ofstream(deviceDir / "Windows" / "README") << "";
  }

  // Every name a search yields, in order; the error when it finds nothing.
  std::vector<std::wstring> search(const wchar_t* pattern, DWORD* error = nullptr) {
    WIN32_FIND_DATAW data{};
    // Lets the check below tell a successful search that leaves the last error alone from one that
    // overwrites it.
    setLastErrorSentinel();
    HANDLE find = FindFirstFileW(pattern, &data);
    std::vector<std::wstring> names;
    if (find == INVALID_HANDLE_VALUE) {
      // Read at once, before another call can change it. On this path there is no handle to close.
      if (error) *error = GetLastError();
      return names;
    }
    EXPECT_EQ(GetLastError(), kLeftUnchanged) << "a search that finds a file";
    // FindFirstFileW has already delivered the first entry, so its name is stored before the next
    // one is requested.
    do names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    // FindNextFileW returns false both at the end and on failure; only this code confirms that the
    // listing is complete. It is checked before FindClose runs.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
  }
};

using Names = std::vector<std::wstring>;

TEST_F(FileSearchTest, NamesMatchCaseInsensitivelyAndComeBackInTheDeviceSpelling) {
  // The order ignores case, so "norvane.dll" comes before "Norvane.exe". "*.*" also matches names
  // without a dot, such as "README", and listings contain no "." or ".." entries.
  struct Row {
    const wchar_t* pattern;
    Names expected;
  } rows[] = {
      {L"\\Windows\\Norvane.exe", {L"Norvane.exe"}},
      {L"\\WINDOWS\\NORVANE.EXE", {L"Norvane.exe"}},
      {L"\\windows\\norvane.*", {L"norvane.dll", L"Norvane.exe"}},
      {L"\\Windows\\*.lnk", {L"PIMG.lnk"}},
      {L"\\Windows\\N?rvane.dll", {L"norvane.dll"}},
      {L"\\Windows\\*", {L"norvane.dll", L"Norvane.exe", L"PIMG.lnk", L"README", L"Start Menu"}},
      {L"\\Windows\\*.*", {L"norvane.dll", L"Norvane.exe", L"PIMG.lnk", L"README", L"Start Menu"}},
      {L"\\*", {L"device.conf", L"My Documents", L"Windows"}},
      {L"Windows\\PIMG.LNK", {L"PIMG.lnk"}},  // no current directory: relative is from the root
  };
  for (const auto& row : rows) EXPECT_EQ(search(row.pattern), row.expected) << row.pattern;
}

TEST_F(FileSearchTest, FindDataDescribesTheFile) {
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(L"\\Windows\\norvane.EXE", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 1234u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));  // as a file written on the device
  SYSTEMTIME written{};
  ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &written));
  // Only a lower bound, because the time comes from the moment SetUp wrote the file.
  EXPECT_GE(written.wYear, 2024);  // the host's real write time
  FindClose(find);

  // Taking away the owner's write permission on the host must show up as the read-only attribute
  // on the device.
  std::filesystem::permissions(deviceDir / "Windows" / "PIMG.lnk", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  find = FindFirstFileW(L"\\Windows\\PIMG.lnk", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  FindClose(find);

  find = FindFirstFileW(L"\\Windows\\start menu", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // Tests the single bit, so other attributes on the folder do not matter.
  EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_STREQ(data.cFileName, L"Start Menu");
  FindClose(find);
}

TEST_F(FileSearchTest, MissingFilesAndFoldersAndBadHandles) {
  // The two errors separate where the path fails. If only the last name has no match, even an
  // empty one after a trailing backslash, the file is not found. If something before it is
  // missing, or is a file where a folder is needed, the path is not found.
  struct Row {
    const wchar_t* pattern;
    DWORD error;
  } rows[] = {
      {L"\\Windows\\Missing.exe", ERROR_FILE_NOT_FOUND},
      {L"\\Windows\\*.xyz", ERROR_FILE_NOT_FOUND},
      {L"\\Windows\\", ERROR_FILE_NOT_FOUND},
      {L"\\Nowhere\\Norvane.exe", ERROR_PATH_NOT_FOUND},
      {L"\\Windows\\Norvane.exe\\x", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& row : rows) {
    // Stays 0 if the search unexpectedly finds something, so the comparison with the expected
    // error fails too.
    DWORD error = 0;
    EXPECT_TRUE(search(row.pattern, &error).empty()) << row.pattern;
    EXPECT_EQ(error, row.error) << row.pattern;
  }
  WIN32_FIND_DATAW data{};
  setLastErrorSentinel();
  EXPECT_EQ(FindFirstFileW(nullptr, &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    setLastErrorSentinel();
    EXPECT_FALSE(FindNextFileW(bad, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(bad));
  }
}

TEST_F(FileSearchTest, HandlesAreCountedAndCloseOnce) {
  // Counts are compared with this snapshot, so objects that already exist do not affect the
  // result.
  auto before = dev->accounting().snapshot();
  WIN32_FIND_DATAW data{};
  // Both searches write to the same data block, so it holds whatever the latest call returned.
  HANDLE a = FindFirstFileW(L"\\Windows\\*", &data);
  HANDLE b = FindFirstFileW(L"\\Windows\\*", &data);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  EXPECT_NE(a, b);
  EXPECT_EQ(dev->accounting().differences(before), "FindHandle +2");
  // Searches are independent; a closed handle is gone.
  EXPECT_TRUE(FindNextFileW(a, &data));
  EXPECT_TRUE(FindClose(a));
  EXPECT_FALSE(FindClose(a));
  EXPECT_FALSE(FindNextFileW(a, &data));
  // The first search has moved on and been closed, yet this one continues from its own position
  // and returns the second entry of the listing.
  EXPECT_TRUE(FindNextFileW(b, &data));
  EXPECT_STREQ(data.cFileName, L"Norvane.exe");
  EXPECT_TRUE(FindClose(b));
  EXPECT_EQ(dev->accounting().differences(before), "");
}

class CloseHandleTest : public DeviceTest {};

TEST_F(CloseHandleTest, DispatchesToTheCloserOfTheHandlesKind) {
  // The handle's kind sits in the bits from 24 up, with a small number below it. CloseHandle has
  // to find the closer from that kind.
  std::set<uintptr_t> live = {(uintptr_t{static_cast<uintptr_t>(device::HandleSpace::Database)} << 24) | 4};
  device::registerHandleCloser(device::HandleSpace::Database, [&](HANDLE h) {
    // erase returns 1 the first time and 0 afterwards, so a second close of the same handle is
    // reported as a failure.
    return live.erase(reinterpret_cast<uintptr_t>(h)) == 1;
  });
  HANDLE database = device::toHandle<HANDLE>(*live.begin());
  EXPECT_TRUE(CloseHandle(database));
  EXPECT_TRUE(live.empty());

  HANDLE unknownKind = device::toHandle<HANDLE>(uintptr_t{static_cast<uintptr_t>(device::HandleSpace::Com)} << 24 | 4);
  // The database handle is tried again after its successful close: its kind still has a closer,
  // but that closer now refuses it. The Com handle is expected to fail because of its kind.
  for (HANDLE bad : {database, unknownKind, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    setLastErrorSentinel();
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  // The closer registered above refers to the local set, so it must be replaced before the set
  // goes out of scope. The new one captures nothing and refuses every handle.
  device::registerHandleCloser(device::HandleSpace::Database, [](HANDLE) { return false; });
}

TEST(LocalHeap, AllocatesFixedBlocksAndFreesThem) {
  // LPTR asks for a fixed, zero-filled block, and for fixed blocks the returned handle is the
  // pointer itself.
  auto* zeroed = static_cast<unsigned char*>(LocalAlloc(LPTR, 64));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(zeroed[i], 0);
  // A request for zero bytes still returns a block, which has to be freed like any other.
  HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
  EXPECT_NE(empty, nullptr);
  // LocalFree signals success with null and failure by returning the handle it was given. Freeing
  // null therefore also returns null.
  EXPECT_EQ(LocalFree(zeroed), nullptr);
  EXPECT_EQ(LocalFree(empty), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);

  int notFromTheHeap = 0;
  setLastErrorSentinel();
  // An address on the stack was never allocated by the heap, so it comes back unchanged with an
  // error instead of being freed.
  EXPECT_EQ(LocalFree(&notFromTheHeap), &notFromTheHeap);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  setLastErrorSentinel();
  EXPECT_EQ(LocalAlloc(0x0002, 16), nullptr);  // a moveable block: the device heap has none
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
