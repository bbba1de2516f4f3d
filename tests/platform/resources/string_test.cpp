// LoadStringW: lookup in the string table blocks, truncation, missing ids and the pointer form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <iterator>
#include <string>

#include "resource_fixture.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using resource_tests::ResourceTest;

TEST_F(ResourceTest, LoadsStringsIntoBuffers) {
  struct Case {
    UINT id;
    int bufferSize;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {IDS_TITLE, 100, L"Norvane Probe"},
      {IDS_CLASS, 100, L"ProbeWindowClass"},
      {IDS_SECOND_BLOCK, 100, L"Second block"},
      {IDS_LONG, 100, L"You must enter at least one char to perform a search"},
      {IDS_UNICODE, 100, L"Gr\u00fc\u00dfe \u20ac \U0001F600"},  // the surrogate pair becomes one host character
      {IDS_TITLE, 8, L"Norvane"},                                 // cut to the buffer less its terminator
      {IDS_TITLE, 14, L"Norvane Probe"},
      {IDS_TITLE, 1, L""},
  };
  for (const auto& c : cases) {
    wchar_t buffer[101];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    setLastErrorSentinel();
    int copied = LoadStringW(probe, c.id, buffer, c.bufferSize);
    EXPECT_EQ(GetLastError(), kLeftUnchanged) << c.id;
    EXPECT_EQ(std::wstring(buffer), c.expected) << c.id;
    EXPECT_EQ(copied, static_cast<int>(std::wstring(c.expected).size()));
    EXPECT_EQ(buffer[c.bufferSize], L'#') << "wrote past the buffer";
  }
}

TEST_F(ResourceTest, MissingStringsReturnZero) {
  // 4 shares the block of 1 to 3; 33 is in a block the table does not have.
  for (UINT id : {4u, 33u, 65535u}) {
    wchar_t buffer[10] = L"old";
    setLastErrorSentinel();
    EXPECT_EQ(LoadStringW(probe, id, buffer, 10), 0) << id;
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << id;
  }
  HMODULE empty = LoadLibraryW(L"EmptyProbe.dll");
  wchar_t buffer[10];
  EXPECT_EQ(LoadStringW(empty, IDS_TITLE, buffer, 10), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
  FreeLibrary(empty);
  for (LPWSTR pointerForm : {static_cast<LPWSTR>(nullptr), reinterpret_cast<LPWSTR>(&buffer)}) {
    setLastErrorSentinel();
    EXPECT_EQ(LoadStringW(probe, 4, pointerForm, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  }
  EXPECT_EQ(LoadStringW(probe, IDS_TITLE, buffer, -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ResourceTest, ZeroBufferSizeGivesAReadOnlyPointer) {
  const wchar_t* text = nullptr;
  int length = LoadStringW(probe, IDS_LONG, reinterpret_cast<LPWSTR>(&text), 0);
  ASSERT_EQ(length, 52);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::wstring(text), L"You must enter at least one char to perform a search");
  // The same string again is the same copy; it stays valid while the module is loaded.
  const wchar_t* again = nullptr;
  EXPECT_EQ(LoadStringW(probe, IDS_LONG, reinterpret_cast<LPWSTR>(&again), 0), 52);
  EXPECT_EQ(again, text);
  const wchar_t* other = nullptr;
  EXPECT_EQ(LoadStringW(probe, IDS_TITLE, reinterpret_cast<LPWSTR>(&other), 0), 13);
  EXPECT_EQ(std::wstring(text), L"You must enter at least one char to perform a search");
  EXPECT_EQ(std::wstring(other), L"Norvane Probe");
}

// With a null buffer the result is the string itself (cast to an int, as on the device), terminated and preceded
// by a WORD holding its length; it is the copy the zero-size form hands out.
TEST_F(ResourceTest, NullBufferReturnsTheStringWithItsLengthBeforeIt) {
  struct Row {
    UINT id;
    int size;  // a size is ignored when the buffer is null
    std::wstring text;
  } rows[] = {
      {IDS_LONG, 0, L"You must enter at least one char to perform a search"},
      {IDS_TITLE, 10, L"Norvane Probe"},
  };
  for (const Row& row : rows) {
    int result = LoadStringW(probe, row.id, nullptr, row.size);
    ASSERT_NE(result, 0) << row.id;
    const auto* text = reinterpret_cast<const wchar_t*>(static_cast<intptr_t>(result));
    EXPECT_EQ(std::wstring(text), row.text);
    WORD length = 0;
    std::memcpy(&length, reinterpret_cast<const char*>(text) - sizeof length, sizeof length);
    EXPECT_EQ(length, row.text.size());
    const wchar_t* viaBuffer = nullptr;
    EXPECT_EQ(LoadStringW(probe, row.id, reinterpret_cast<LPWSTR>(&viaBuffer), 0), static_cast<int>(row.text.size()));
    EXPECT_EQ(viaBuffer, text);
  }
}

}  // namespace
