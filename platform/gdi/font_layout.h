// DrawTextW's line layout (prefixes, line breaks, tab stops, word breaking, ellipses) for measuring and drawing.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// One line as it is shown.
struct TextLine {
  std::wstring text;              // the characters drawn: prefix characters removed, break spaces dropped
  std::vector<int> x;             // pen offset of each character from the start of the line
  std::vector<size_t> prefixed;   // characters underlined by a prefix "&"
  int width = 0;                  // where the pen stands after the last character
};

// Where a line too wide for the rectangle loses characters to "...".
enum class Ellipsis {
  None,
  End,   // DT_END_ELLIPSIS: the end of the line
  Path,  // DT_PATH_ELLIPSIS: the middle, keeping what follows the last backslash
  Word,  // DT_WORD_ELLIPSIS: the end of the line, and a word wider than a wrapped line
};

struct TextLayoutOptions {
  int maxWidth = 0;         // width of the format rectangle, for word breaking
  bool singleLine = false;  // carriage returns and line feeds do not break
  bool wordBreak = false;
  bool prefix = true;       // "&x" underlines x, "&&" shows "&"
  bool expandTabs = false;
  int tabWidth = 0;         // pixels between tab stops
  Ellipsis ellipsis = Ellipsis::None;
  bool widthsOnly = false;  // measuring: each line's width, without its characters
};

using AdvanceOf = std::function<int(wchar_t)>;

std::vector<TextLine> layoutText(std::wstring_view text, const TextLayoutOptions& options, const AdvanceOf& advance);

}  // namespace gdi
