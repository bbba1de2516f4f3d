// Content lines of iCalendar and vCard text: unfolded, split into name, parameters and value, with line numbers.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace pim {

struct ContentLine {
  int line = 0;           // where the logical line starts in the file (1-based)
  std::string group;      // vCard "item1." prefix, without the dot
  std::string name;       // upper case
  std::vector<std::pair<std::string, std::string>> parameters;  // names upper case; bare 2.1 values get name ""
  std::string value;      // raw, still escaped

  // The parameter's value (upper-cased names compared), or "" when absent.
  std::string parameter(const std::string& name) const;
  // Whether TYPE (or a bare 2.1 parameter) lists WHAT, case-insensitive.
  bool hasType(const std::string& what) const;
};

// Splits TEXT into content lines; false with "FILE:LINE: reason" on a line that is not NAME[;PARAM]:VALUE.
// Quoted-printable values (vCard 2.1) are decoded and their soft line breaks joined.
bool splitContentLines(const std::string& text, const std::string& file, std::vector<ContentLine>* out,
                       std::string* error);

// Backslash escapes of TEXT values (\n \, \; \\).
std::string unescapeText(const std::string& value);
// Splits on unescaped SEPARATOR, unescaping each part.
std::vector<std::string> splitEscaped(const std::string& value, char separator);

std::string upper(std::string text);

}  // namespace pim
