// expectSequence: a recorded sequence against a named expected table; a mismatch prints both sides row by row.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <source_location>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The row type a table expects for a recorded row type: itself unless a recorder names a looser pattern.
template <typename Recorded>
struct ExpectedRow {
  using type = Recorded;
};

namespace sequence_detail {

template <typename Recorded, typename Expected>
bool rowMatches(const Recorded& recorded, const Expected& expected) {
  if constexpr (requires { matches(recorded, expected); })
    return matches(recorded, expected);
  else
    return recorded == expected;
}

std::string sideBySide(std::string_view name, size_t firstDifference, const std::vector<std::string>& expected,
                       const std::vector<std::string>& recorded, const std::vector<bool>& rowDiffers);

}  // namespace sequence_detail

// Fails the calling test (at the caller's line) unless RECORDED matches EXPECTED row for row.
template <typename Recorded, typename Expected = typename ExpectedRow<Recorded>::type>
void expectSequence(std::string_view name, const std::vector<Recorded>& recorded, const std::vector<Expected>& expected,
                    std::source_location where = std::source_location::current()) {
  size_t rows = std::max(recorded.size(), expected.size());
  std::vector<bool> rowDiffers(rows, true);
  size_t firstDifference = rows;
  for (size_t i = 0; i < rows; ++i) {
    if (i < recorded.size() && i < expected.size())
      rowDiffers[i] = !sequence_detail::rowMatches(recorded[i], expected[i]);
    if (rowDiffers[i] && firstDifference == rows) firstDifference = i;
  }
  if (firstDifference == rows) return;
  std::vector<std::string> expectedText, recordedText;
  for (const auto& row : expected) expectedText.push_back(::testing::PrintToString(row));
  for (const auto& row : recorded) recordedText.push_back(::testing::PrintToString(row));
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << sequence_detail::sideBySide(name, firstDifference, expectedText, recordedText, rowDiffers);
}

}  // namespace testing_support
