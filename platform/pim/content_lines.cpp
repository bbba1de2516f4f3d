// Line unfolding (RFC 5545 / RFC 6350), parameter splitting and quoted-printable decoding.
#include "pim/content_lines.h"

#include <cctype>

#include "kernel/wide_text.h"

namespace pim {
namespace {

bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

std::string decodeQuotedPrintable(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '=' && i + 2 < value.size() && std::isxdigit(static_cast<unsigned char>(value[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
      out += char(std::stoi(value.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ContentLine::parameter(const std::string& wanted) const {
  for (const auto& [name, value] : parameters)
    if (name == wanted) return value;
  return "";
}

bool ContentLine::hasType(const std::string& what) const {
  std::string target = upper(what);
  for (const auto& [name, value] : parameters) {
    if (name != "TYPE" && !name.empty()) continue;
    std::string v = upper(value);
    size_t at = 0;
    while (at <= v.size()) {
      size_t comma = v.find(',', at);
      if (comma == std::string::npos) comma = v.size();
      std::string item = v.substr(at, comma - at);
      if (!item.empty() && item.front() == '"') item.erase(0, 1);
      if (!item.empty() && item.back() == '"') item.pop_back();
      if (item == target) return true;
      at = comma + 1;
    }
  }
  return false;
}

namespace {

// NAME[;PARAM]:VALUE of one unfolded line.
bool parseContentLine(const std::string& line, int lineNumber, const std::string& file, ContentLine* out,
                      std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = file + ":" + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  ContentLine content;
  content.line = lineNumber;
  size_t i = 0;
  while (i < line.size() && (nameChar(line[i]) || line[i] == '.')) ++i;
  std::string name = line.substr(0, i);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    content.group = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  if (name.empty()) return fail("expected NAME:VALUE, found '" + device::excerpt(line) + "'");
  content.name = upper(name);
  while (i < line.size() && line[i] == ';') {
    ++i;
    size_t start = i;
    while (i < line.size() && nameChar(line[i])) ++i;
    std::string pname = upper(line.substr(start, i - start));
    std::string pvalue;
    if (i < line.size() && line[i] == '=') {
      ++i;
      bool quoted = false;
      size_t vstart = i;
      while (i < line.size() && (quoted || (line[i] != ';' && line[i] != ':'))) {
        if (line[i] == '"') quoted = !quoted;
        ++i;
      }
      pvalue = line.substr(vstart, i - vstart);
      if (pvalue.size() >= 2 && pvalue.front() == '"' && pvalue.back() == '"') pvalue = pvalue.substr(1, pvalue.size() - 2);
      content.parameters.emplace_back(pname, pvalue);
    } else {
      if (pname.empty()) return fail("empty parameter in " + content.name);
      content.parameters.emplace_back("", pname);  // vCard 2.1: TEL;CELL:...
    }
  }
  if (i >= line.size() || line[i] != ':') return fail("expected ':' after " + content.name);
  content.value = line.substr(i + 1);
  bool qp = upper(content.parameter("ENCODING")) == "QUOTED-PRINTABLE" || content.hasType("QUOTED-PRINTABLE");
  if (qp) content.value = decodeQuotedPrintable(content.value);
  *out = std::move(content);
  return true;
}

}  // namespace

ContentLineReader::ContentLineReader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;  // byte order mark
}

bool ContentLineReader::physical(std::string_view* line) {
  if (at_ >= text_.size()) return false;
  size_t end = text_.find('\n', at_);
  if (end == std::string_view::npos) end = text_.size();
  *line = text_.substr(at_, end - at_);
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  at_ = end + 1;
  ++number_;
  return true;
}

bool ContentLineReader::next(ContentLine* out, std::string* error) {
  std::string_view first;
  do {
    lineBegin_ = at_;
    if (!physical(&first)) {
      at_ = text_.size();
      return false;
    }
  } while (first.empty());
  int lineNumber = number_;
  std::string line(first);
  // Quoted-printable soft breaks: a value ending in '=' goes on on the next line.
  if (upper(line.substr(0, line.find(':'))).find("QUOTED-PRINTABLE") != std::string::npos) {
    std::string_view next;
    while (!line.empty() && line.back() == '=' && physical(&next)) {
      line.pop_back();
      size_t skip = next.find_first_not_of(" \t");
      if (skip != std::string_view::npos) line += next.substr(skip);
    }
  }
  // Folded continuations (blank lines between them are skipped); the line after them is left for the next call.
  for (;;) {
    size_t before = at_;
    int numberBefore = number_;
    std::string_view next;
    if (!physical(&next)) break;
    if (next.empty()) continue;
    if (next[0] == ' ' || next[0] == '\t') {
      line += next.substr(1);
      continue;
    }
    at_ = before;
    number_ = numberBefore;
    break;
  }
  if (at_ > text_.size()) at_ = text_.size();
  return parseContentLine(line, lineNumber, file_, out, error);
}

bool ContentLineReader::checkRest(std::string* error) {
  ContentLine line;
  error->clear();
  while (next(&line, error)) {
  }
  return error->empty();
}

bool splitContentLines(const std::string& text, const std::string& file, std::vector<ContentLine>* out,
                       std::string* error) {
  ContentLineReader reader(text, file);
  ContentLine line;
  error->clear();
  while (reader.next(&line, error)) out->push_back(std::move(line));
  return error->empty();
}

std::string unescapeText(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char next = value[++i];
      out += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      out += value[i];
    }
  }
  return out;
}

std::vector<std::string> splitEscaped(const std::string& value, char separator) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      parts.back() += value.substr(i, 2);
      ++i;
    } else if (value[i] == separator) {
      parts.emplace_back();
    } else {
      parts.back() += value[i];
    }
  }
  for (auto& p : parts) p = unescapeText(p);
  return parts;
}

}  // namespace pim
