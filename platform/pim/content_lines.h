// Content lines of iCalendar and vCard text: unfolded, split into name, parameters and value, with line numbers.
#pragma once
#include <string>
#include <string_view>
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

// Reads TEXT's content lines one at a time, unfolded, so a reader holds one component's lines, not the file's.
// Quoted-printable values (vCard 2.1) are decoded and their soft line breaks joined.
class ContentLineReader {
 public:
  ContentLineReader(std::string_view text, std::string file);
  // The next line; false at the end, or with "FILE:LINE: reason" in *error on a line that is not
  // NAME[;PARAM]:VALUE.
  bool next(ContentLine* out, std::string* error);
  // Reads the rest for faults of form only: false with the first one's reason.
  bool checkRest(std::string* error);
  // Where the last line read begins and ends in the text (its folded continuations included).
  size_t lineBegin() const { return lineBegin_; }
  size_t lineEnd() const { return at_; }

 private:
  bool physical(std::string_view* line);  // the next physical line, without its line break
  std::string_view text_;
  std::string file_;
  size_t at_ = 0;
  size_t lineBegin_ = 0;
  int number_ = 0;  // physical lines read
};

// Every content line of TEXT; false with "FILE:LINE: reason" on the first that is not NAME[;PARAM]:VALUE.
bool splitContentLines(const std::string& text, const std::string& file, std::vector<ContentLine>* out,
                       std::string* error);

// Backslash escapes of TEXT values (\n \, \; \\).
std::string unescapeText(const std::string& value);
// Splits on unescaped SEPARATOR, unescaping each part.
std::vector<std::string> splitEscaped(const std::string& value, char separator);

std::string upper(std::string text);

}  // namespace pim
