// wsprintfW's format rules: the conversions the programs use, widths, the 32-bit l size and the output cap.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include "support/last_error.h"

using testing_support::setLastErrorSentinel;

namespace {

template <class... Args>
std::wstring formatted(const wchar_t* pattern, Args... args) {
  WCHAR buffer[1100];
  int written = wsprintfW(buffer, pattern, args...);
  EXPECT_EQ(static_cast<size_t>(written), std::wstring(buffer).size());
  return buffer;
}

TEST(WsprintfTest, ConversionsAsTheProgramsUseThem) {
  EXPECT_EQ(formatted(L"Problems opening categories database:: %d", 2), L"Problems opening categories database:: 2");
  EXPECT_EQ(formatted(L"Today, %s", L"Friday, Dec 18 2026"), L"Today, Friday, Dec 18 2026");
  EXPECT_EQ(formatted(L"%d:%02d-%d:%02d:", 9, 5, 14, 30), L"9:05-14:30:");
  EXPECT_EQ(formatted(L"%s (%s)", L"Lunch", L"Cafe"), L"Lunch (Cafe)");
  EXPECT_EQ(formatted(L"[Oid] = %lu AND [Start] <= %s", DWORD{4000000000u}, L"1/2/2027"),
            L"[Oid] = 4000000000 AND [Start] <= 1/2/2027");
  EXPECT_EQ(formatted(L"%s %s %s's", L"In 3 days:", L"Ann", L"Lee"), L"In 3 days: Ann Lee's");
  EXPECT_EQ(formatted(L"100%%"), L"100%");
}

TEST(WsprintfTest, WidthsPrecisionAndSizes) {
  struct Row {
    std::wstring got, expected;
  };
  const Row rows[] = {
      {formatted(L"[%5d]", 42), L"[   42]"},
      {formatted(L"[%-5d]", 42), L"[42   ]"},
      {formatted(L"[%05d]", -42), L"[-0042]"},
      {formatted(L"[%.3d]", 7), L"[007]"},
      {formatted(L"%ld", LONG{-2147483647 - 1}), L"-2147483648"},
      {formatted(L"%u", 4294967295u), L"4294967295"},
      {formatted(L"%x %X %#x", 255u, 255u, 255u), L"ff FF 0xff"},
      {formatted(L"%hd", 70000), L"4464"},
      {formatted(L"%c%c", L'O', L'K'), L"OK"},
      {formatted(L"%hs|%S", "narrow", "also"), L"narrow|also"},
      {formatted(L"%.3s", L"abcdef"), L"abc"},
      {formatted(L"[%6s]", L"ab"), L"[    ab]"},
      {formatted(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.got, row.expected);
}

TEST(WsprintfTest, OutputStopsAt1023Characters) {
  std::wstring longText(2000, L'x');
  WCHAR buffer[1100];
  EXPECT_EQ(wsprintfW(buffer, L"%s", longText.c_str()), 1023);
  EXPECT_EQ(std::wstring(buffer), std::wstring(1023, L'x'));
}

TEST(WsprintfTest, NullBufferOrFormatFails) {
  WCHAR buffer[8];
  setLastErrorSentinel();
  EXPECT_EQ(wsprintfW(nullptr, L"x"), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(wsprintfW(buffer, nullptr), 0);
}

}  // namespace
