// The side-by-side report of expectSequence.
#include "support/sequence.h"

namespace testing_support::sequence_detail {

// Builds the failure text for expectSequence: a summary line, a heading, then one line per row
// with expected on the left and recorded on the right. rowDiffers sets how many rows are printed
// and which are marked.
std::string sideBySide(std::string_view name, size_t firstDifference, const std::vector<std::string>& expected,
                       const std::vector<std::string>& recorded, const std::vector<bool>& rowDiffers) {
  size_t width = std::string_view("expected").size();
  for (const auto& text : expected) width = std::max(width, text.size());
  std::ostringstream out;
  out << "sequence \"" << name << "\" differs from row " << firstDifference << " (" << expected.size()
      << " expected, " << recorded.size() << " recorded):\n";
  auto line = [&](std::string_view mark, std::string_view row, std::string_view left, std::string_view right) {
    // width is at least the length of each left text, so the subtraction cannot wrap; with width
    // 8, "abc" gets 8 spaces.
    out << mark << row << std::string(row.size() < 4 ? 4 - row.size() : 0, ' ') << left
        << std::string(width - left.size() + 3, ' ') << right << "\n";
  };
  line("  ", "", "expected", "recorded");
  for (size_t i = 0; i < rowDiffers.size(); ++i)
    line(rowDiffers[i] ? "> " : "  ", std::to_string(i), i < expected.size() ? expected[i] : "-",
         i < recorded.size() ? recorded[i] : "-");
  return out.str();
}

}  // namespace testing_support::sequence_detail
