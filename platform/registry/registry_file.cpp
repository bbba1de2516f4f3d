// Reading and writing the registry's text file, reporting the line and reason of any damage.
#include "registry/registry_file.h"

#include <cstring>

#include "kernel/wide_text.h"
#include "winreg.h"

namespace registry {
namespace {

constexpr char kHeader[] = "; Norvane device registry: one [ROOT\\key] section per key, then \"Name\"=type:data.\n";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool validUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra;
    if (c < 0x80) extra = 0;
    else if (c >= 0xC2 && c <= 0xDF) extra = 1;
    else if ((c & 0xF0) == 0xE0) extra = 2;
    else if (c >= 0xF0 && c <= 0xF4) extra = 3;
    else return false;
    if (i + extra >= text.size() && extra > 0) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// One line being read: a cursor over its text and the first error found.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  void skipBlanks() {
    while (!atEnd() && isBlank(text_[pos_])) ++pos_;
  }
  bool consume(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  std::string_view rest() const { return text_.substr(pos_); }
  void skipTo(size_t pos) { pos_ = pos; }
  size_t pos() const { return pos_; }

  // A quoted text at the cursor (the opening quote already checked).
  bool quoted(std::wstring* out, std::string* why) {
    if (!consume('"')) return fail(why, "expected '\"'");
    std::string utf8;
    for (;;) {
      if (atEnd()) return fail(why, "unterminated string");
      char c = text_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        utf8.push_back(c);
        continue;
      }
      if (atEnd()) return fail(why, "unterminated string");
      char e = text_[pos_++];
      switch (e) {
        case '\\': utf8.push_back('\\'); break;
        case '"': utf8.push_back('"'); break;
        case 'n': utf8.push_back('\n'); break;
        case 'r': utf8.push_back('\r'); break;
        case 't': utf8.push_back('\t'); break;
        case 'u': {
          if (!consume('{')) return fail(why, "expected '{' after \\u");
          uint32_t code = 0;
          int digits = 0;
          while (!atEnd() && hexDigit(peek()) >= 0 && digits < 8) {
            code = code * 16 + static_cast<uint32_t>(hexDigit(text_[pos_++]));
            ++digits;
          }
          if (digits == 0 || !consume('}')) return fail(why, "bad \\u{...} escape");
          // Flush the UTF-8 gathered so far so the code point lands as one wide character.
          out->append(device::widen(utf8));
          utf8.clear();
          out->push_back(static_cast<wchar_t>(code));
          break;
        }
        default: return fail(why, std::string("unknown escape '\\") + e + "'");
      }
    }
    out->append(device::widen(utf8));
    return true;
  }

 private:
  static bool fail(std::string* why, std::string reason) {
    *why = std::move(reason);
    return false;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

bool parseHexBytes(std::string_view text, std::vector<uint8_t>* bytes, std::string* why) {
  size_t start = 0;
  while (start < text.size() && isBlank(text[start])) ++start;
  if (start == text.size()) return true;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!item.empty() && isBlank(item.front())) item.remove_prefix(1);
    while (!item.empty() && isBlank(item.back())) item.remove_suffix(1);
    if (item.size() != 2 || hexDigit(item[0]) < 0 || hexDigit(item[1]) < 0) {
      *why = "bad hex byte '" + device::excerpt(item) + "'";
      return false;
    }
    bytes->push_back(static_cast<uint8_t>(hexDigit(item[0]) * 16 + hexDigit(item[1])));
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// "type:data" after the '=' of a value line.
bool parseData(LineReader& in, DWORD* type, std::vector<uint8_t>* data, std::string* why) {
  std::string_view rest = in.rest();
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) {
    *why = "expected TYPE:DATA after '='";
    return false;
  }
  std::string word(rest.substr(0, colon));
  in.skipTo(in.pos() + colon + 1);
  in.skipBlanks();
  std::string_view body = in.rest();
  auto trimmed = [](std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
  };

  if (word == "dword") {
    std::string_view digits = trimmed(body);
    uint32_t number = 0;
    bool ok = !digits.empty() && digits.size() <= 8;
    for (char c : digits) {
      if (hexDigit(c) < 0) ok = false;
      else number = number * 16 + static_cast<uint32_t>(hexDigit(c));
    }
    if (!ok) {
      *why = "bad dword '" + device::excerpt(digits) + "'";
      return false;
    }
    *type = REG_DWORD;
    data->resize(sizeof number);
    std::memcpy(data->data(), &number, sizeof number);
    in.skipTo(in.pos() + body.size());
    return true;
  }
  if (word == "sz" || word == "expand_sz") {
    std::wstring text;
    if (!in.quoted(&text, why)) return false;
    *type = word == "sz" ? REG_SZ : REG_EXPAND_SZ;
    *data = stringData(text);
    return true;
  }
  if (word == "multi_sz") {
    std::vector<std::wstring> strings;
    while (in.peek() == '"') {
      std::wstring text;
      if (!in.quoted(&text, why)) return false;
      if (text.empty()) {
        *why = "empty string in multi_sz";
        return false;
      }
      strings.push_back(std::move(text));
      in.skipBlanks();
      if (!in.consume(',')) break;
      in.skipBlanks();
      if (in.peek() != '"') {
        *why = "expected '\"' after ','";
        return false;
      }
    }
    *type = REG_MULTI_SZ;
    *data = stringsData(strings);
    return true;
  }
  DWORD hexType = REG_BINARY;
  bool isHex = word == "hex";
  if (!isHex && word.size() > 5 && word.compare(0, 4, "hex(") == 0 && word.back() == ')') {
    std::string_view digits(word.data() + 4, word.size() - 5);
    uint32_t number = 0;
    isHex = digits.size() <= 8;
    for (char c : digits) {
      if (hexDigit(c) < 0) isHex = false;
      else number = number * 16 + static_cast<uint32_t>(hexDigit(c));
    }
    hexType = number;
  }
  if (!isHex) {
    *why = "unknown type '" + device::excerpt(word) + "'";
    return false;
  }
  if (!parseHexBytes(trimmed(body), data, why)) return false;
  *type = hexType;
  in.skipTo(in.pos() + body.size());
  return true;
}

// The key of a "[ROOT\a\b]" header, created with its parents.
Key* parseSection(std::string_view inner, Tree* tree, std::string* why) {
  std::wstring path = device::widen(inner);
  size_t slash = path.find(L'\\');
  Root root;
  std::wstring rootName = path.substr(0, slash);
  if (!rootFromName(rootName, &root)) {
    *why = "unknown root '" + device::excerpt(rootName) + "'";
    return nullptr;
  }
  Key* key = &tree->root(root);
  size_t depth = 0;
  while (slash != std::wstring::npos) {
    if (++depth > kMaxKeyDepth) {
      *why = "key nested more than " + std::to_string(kMaxKeyDepth) + " levels deep";
      return nullptr;
    }
    size_t next = path.find(L'\\', slash + 1);
    std::wstring name = path.substr(slash + 1, next == std::wstring::npos ? std::wstring::npos : next - slash - 1);
    if (name.empty()) {
      *why = "empty key name in section";
      return nullptr;
    }
    if (name.size() > kMaxNameLength) {
      *why = "key name longer than 255 characters";
      return nullptr;
    }
    key = &key->child(name);
    slash = next;
  }
  return key;
}

bool parseLine(std::string_view line, Tree* tree, Key** section, std::string* why) {
  if (line.front() == '[') {
    if (line.back() != ']' || line.size() < 2) {
      *why = "section header without closing ']'";
      return false;
    }
    Key* key = parseSection(line.substr(1, line.size() - 2), tree, why);
    if (!key) return false;
    *section = key;
    return true;
  }
  if (!*section) {
    *why = "value outside a section";
    return false;
  }
  LineReader in(line);
  std::wstring name;
  if (in.consume('@')) {
    // the default value keeps the empty name
  } else if (in.peek() == '"') {
    if (!in.quoted(&name, why)) return false;
    if (name.empty()) {
      *why = "empty value name: write the default value as @";
      return false;
    }
  } else {
    *why = "expected a section, \"Name\"= or @=";
    return false;
  }
  in.skipBlanks();
  if (!in.consume('=')) {
    *why = "expected '=' after the value name";
    return false;
  }
  in.skipBlanks();
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (!parseData(in, &type, &data, why)) return false;
  in.skipBlanks();
  if (!in.atEnd()) {
    *why = "unexpected text after the value: '" + device::excerpt(in.rest()) + "'";
    return false;
  }
  if ((*section)->findValue(name)) {
    *why = "value " + (name.empty() ? std::string("@") : device::excerpt(quoteText(name))) + " given twice in its section";
    return false;
  }
  (*section)->setValue(name, type, std::move(data));
  return true;
}

void appendHex(std::string* out, const std::vector<uint8_t>& data) {
  static const char digits[] = "0123456789abcdef";
  for (size_t i = 0; i < data.size(); ++i) {
    if (i) out->push_back(',');
    out->push_back(digits[data[i] >> 4]);
    out->push_back(digits[data[i] & 15]);
  }
}

void appendValue(std::string* out, const Value& value) {
  *out += value.name.empty() ? std::string("@") : quoteText(value.name);
  out->push_back('=');
  std::wstring text;
  std::vector<std::wstring> strings;
  if (value.type == REG_DWORD && value.data.size() == sizeof(uint32_t)) {
    uint32_t number;
    std::memcpy(&number, value.data.data(), sizeof number);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08x", number);
    *out += "dword:";
    *out += buffer;
  } else if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && dataAsString(value.data, &text)) {
    *out += value.type == REG_SZ ? "sz:" : "expand_sz:";
    *out += quoteText(text);
  } else if (value.type == REG_MULTI_SZ && dataAsStrings(value.data, &strings)) {
    *out += "multi_sz:";
    for (size_t i = 0; i < strings.size(); ++i) {
      if (i) out->push_back(',');
      *out += quoteText(strings[i]);
    }
  } else if (value.type == REG_BINARY) {
    *out += "hex:";
    appendHex(out, value.data);
  } else {
    // Data that has no readable form keeps its exact bytes under its type number.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.type));
    *out += buffer;
    appendHex(out, value.data);
  }
  out->push_back('\n');
}

void appendKey(std::string* out, const Key& key, const std::string& path) {
  // A key is written when something would be lost without it: its values, or itself when it is a leaf.
  bool isRoot = key.parent() == nullptr;
  if (!key.values().empty() || (key.children().empty() && !isRoot)) {
    *out += "\n[" + path + "]\n";
    for (const Value& value : key.values()) appendValue(out, value);
  }
  for (auto& child : key.children()) appendKey(out, *child, path + "\\" + device::narrow(child->name()));
}

}  // namespace

std::string quoteText(std::wstring_view text) {
  std::string out = "\"";
  std::wstring plain;
  auto flush = [&] {
    out += device::narrow(plain);
    plain.clear();
  };
  for (wchar_t c : text) {
    uint32_t code = static_cast<uint32_t>(c);
    const char* escape = nullptr;
    switch (c) {
      case L'\\': escape = "\\\\"; break;
      case L'"': escape = "\\\""; break;
      case L'\n': escape = "\\n"; break;
      case L'\r': escape = "\\r"; break;
      case L'\t': escape = "\\t"; break;
      default: break;
    }
    bool unprintable = code < 0x20 || code == 0x7F || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF;
    if (escape || unprintable) {
      flush();
      if (escape) {
        out += escape;
      } else {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(code));
        out += buffer;
      }
    } else {
      plain.push_back(c);
    }
  }
  flush();
  out.push_back('"');
  return out;
}

std::vector<uint8_t> stringData(std::wstring_view text) {
  std::vector<uint8_t> data((text.size() + 1) * sizeof(WCHAR), 0);
  std::memcpy(data.data(), text.data(), text.size() * sizeof(WCHAR));
  return data;
}

std::vector<uint8_t> stringsData(const std::vector<std::wstring>& strings) {
  std::wstring joined;
  for (auto& text : strings) {
    joined += text;
    joined.push_back(L'\0');
  }
  return stringData(joined);
}

namespace {

std::wstring wideOf(const std::vector<uint8_t>& data) {
  std::wstring text(data.size() / sizeof(WCHAR), L'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(WCHAR));
  return text;
}

}  // namespace

bool dataAsString(const std::vector<uint8_t>& data, std::wstring* text) {
  if (data.empty() || data.size() % sizeof(WCHAR) != 0) return false;
  std::wstring wide = wideOf(data);
  if (wide.back() != L'\0') return false;
  wide.pop_back();
  if (wide.find(L'\0') != std::wstring::npos) return false;
  *text = std::move(wide);
  return true;
}

bool dataAsStrings(const std::vector<uint8_t>& data, std::vector<std::wstring>* strings) {
  if (data.empty() || data.size() % sizeof(WCHAR) != 0) return false;
  std::wstring wide = wideOf(data);
  if (wide.back() != L'\0') return false;
  wide.pop_back();
  strings->clear();
  size_t start = 0;
  while (start < wide.size()) {
    size_t end = wide.find(L'\0', start);
    if (end == std::wstring::npos || end == start) return false;
    strings->push_back(wide.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

bool parseRegistryText(std::string_view text, Tree* tree, ParseError* error) {
  Key* section = nullptr;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    std::string why;
    if (!validUtf8(line)) why = "text is not valid UTF-8";
    else parseLine(line, tree, &section, &why);
    if (!why.empty()) {
      error->line = number;
      error->reason = std::move(why);
      return false;
    }
  }
  return true;
}

std::string formatRegistryText(const Tree& tree) {
  std::string out = kHeader;
  for (Root which : kRoots) appendKey(&out, tree.root(which), rootShortName(which));
  return out;
}

}  // namespace registry
