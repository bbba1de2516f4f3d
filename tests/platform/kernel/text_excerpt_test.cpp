// Excerpts of outside input for error lines: short, printable, never cutting a character in two.
#include <gtest/gtest.h>

#include "kernel/wide_text.h"

namespace {

TEST(TextExcerpt, ShortPrintableAndCut) {
  struct Row {
    std::string raw;
    std::string shown;
  } rows[] = {
      {"FREQ=DAILY", "FREQ=DAILY"},
      {"", ""},
      {"line\r", "line\\x0D"},
      {"tab\there\nnext", "tab\\x09here\\x0Anext"},
      {std::string(40, 'a'), std::string(40, 'a')},
      {std::string(41, 'a'), std::string(40, 'a') + "..."},
      {std::string(1 << 20, 'z'), std::string(40, 'z') + "..."},
      {"M\xC3\xBCller", "M\xC3\xBCller"},                          // UTF-8 kept whole
      {std::string(39, 'a') + "\xC3\xBC!", std::string(39, 'a') + "\xC3\xBC..."},  // a character counts once
      {"bad\xC3", "bad\\xC3"},                                     // broken UTF-8
      {"\x7F\xFF", "\\x7F\\xFF"},
  };
  for (const Row& row : rows) EXPECT_EQ(device::excerpt(row.raw), row.shown) << row.raw.substr(0, 60);
  EXPECT_EQ(device::excerpt(std::wstring(100000, L'(')), std::string(40, '(') + "...");
  EXPECT_EQ(device::excerpt(std::string_view("abcdef"), 3), "abc...");
}

}  // namespace
