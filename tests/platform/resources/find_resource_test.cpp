// FindResourceW, LoadResource, LockResource and SizeofResource on the probe modules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resource_fixture.h"
#include "resources/module_resources.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using resource_tests::ResourceTest;

TEST_F(ResourceTest, FindsAndLoadsResourceData) {
  struct Case {
    LPCWSTR name;
    LPCWSTR type;
    const char* bytes;
  };
  const Case cases[] = {
      {MAKEINTRESOURCEW(IDR_PROBE_DATA), RT_RCDATA, "abcdefg"},
      {L"#7", RT_RCDATA, "abcdefg"},
      {L"#7", L"#10", "abcdefg"},
      {L"probeblob", L"ProbeKind", "xyz"},  // string names and types ignore case
      {L"PROBEBLOB", L"PROBEKIND", "xyz"},
  };
  for (const auto& c : cases) {
    setLastErrorSentinel();
    HRSRC found = FindResourceW(probe, c.name, c.type);
    ASSERT_NE(found, nullptr) << GetLastError();
    DWORD size = SizeofResource(probe, found);
    ASSERT_EQ(size, std::strlen(c.bytes));
    HGLOBAL loaded = LoadResource(probe, found);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetLastError(), kLeftUnchanged);
    const void* data = LockResource(loaded);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), c.bytes);
  }
}

TEST_F(ResourceTest, MissingResourcesSetTheDocumentedError) {
  HMODULE empty = LoadLibraryW(L"EmptyProbe.dll");
  ASSERT_NE(empty, nullptr);
  struct Case {
    HMODULE module;
    LPCWSTR name;
    LPCWSTR type;
    DWORD error;
  };
  const Case cases[] = {
      {probe, MAKEINTRESOURCEW(8), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {probe, L"NoSuchBitmap", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {probe, MAKEINTRESOURCEW(1), RT_CURSOR, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {probe, L"ProbeBlob", L"OtherKind", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {probe, nullptr, RT_RCDATA, ERROR_INVALID_PARAMETER},
      {probe, MAKEINTRESOURCEW(7), nullptr, ERROR_INVALID_PARAMETER},
      {empty, MAKEINTRESOURCEW(7), RT_RCDATA, ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const auto& c : cases) {
    setLastErrorSentinel();
    EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  FreeLibrary(empty);
}

TEST_F(ResourceTest, ForeignResourceHandlesAreRefused) {
  HRSRC found = FindResourceW(probe, MAKEINTRESOURCEW(IDR_PROBE_DATA), RT_RCDATA);
  ASSERT_NE(found, nullptr);
  const HRSRC bogus[] = {nullptr, reinterpret_cast<HRSRC>(reinterpret_cast<uintptr_t>(found) + 0x400000),
                         reinterpret_cast<HRSRC>(reinterpret_cast<uintptr_t>(found) + 1),
                         reinterpret_cast<HRSRC>(uintptr_t{0x0A000000} | (5000u << 2))};
  for (HRSRC handle : bogus) {
    setLastErrorSentinel();
    EXPECT_EQ(LoadResource(probe, handle), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(probe, handle), 0u);
  }
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(ResourceTest, MalformedModuleResourcesAreAbsentAndReported) {
  HMODULE truncated = LoadLibraryW(L"TruncatedProbe.dll");
  ASSERT_NE(truncated, nullptr);
  // Every entry of the file is refused, even those before the damage.
  for (int attempt = 0; attempt < 2; ++attempt) {
    setLastErrorSentinel();
    EXPECT_EQ(FindResourceW(truncated, MAKEINTRESOURCEW(IDB_PROBE24), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
  }
  EXPECT_EQ(LoadBitmapW(truncated, MAKEINTRESOURCEW(IDB_PROBE24)), nullptr);
  wchar_t text[8];
  EXPECT_EQ(LoadStringW(truncated, IDS_TITLE, text, 8), 0);
  EXPECT_EQ(LoadMenuW(truncated, MAKEINTRESOURCEW(IDM_PROBE)), nullptr);
  EXPECT_NE(resources::resourceError(truncated), "");
  EXPECT_EQ(resources::resourceError(probe), "");
  FreeLibrary(truncated);
}

}  // namespace
