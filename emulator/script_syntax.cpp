// Tokenizer and value readers of the scenario language.
#include "script_syntax.h"

#include <charconv>
#include <limits>

#include "kernel/clock.h"
#include "kernel/wide_text.h"

namespace emulator {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A field of exactly WIDTH digits within [LOW, HIGH].
bool readField(std::string_view text, size_t width, int low, int high, int* value) {
  if (text.size() != width || !allDigits(text)) return false;
  std::from_chars(text.data(), text.data() + text.size(), *value);
  return *value >= low && *value <= high;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Reads the quoted string starting at *AT onto TEXT and moves *AT past it; it must end the word.
bool readQuoted(std::string_view line, size_t* at, std::string* text, std::string* error) {
  size_t start = *at, i = start + 1;
  bool closed = false;
  while (i < line.size()) {
    char d = line[i];
    if (d == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
      *text += line[i + 1];
      i += 2;
    } else if (d == '"') {
      ++i;
      closed = true;
      break;
    } else {
      *text += d;
      ++i;
    }
  }
  *at = i;
  if (!closed) {
    *error = "unterminated string starting at column " + std::to_string(start + 1);
    return false;
  }
  if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
    *error = "text right after a closing quote at column " + std::to_string(i + 1);
    return false;
  }
  return true;
}

}  // namespace

bool tokenize(std::string_view line, std::vector<Token>* tokens, std::string* error) {
  tokens->clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (isSpace(c)) {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token token;
    if (c == '"') {
      token.quoted = true;
      if (!readQuoted(line, &i, &token.text, error)) return false;
    } else {
      while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
        if (line[i] == '"') {
          // FIELD="a value": the quoted value belongs to the word, as a shell reads it.
          if (i == 0 || line[i - 1] != '=') {
            *error = "quote inside a word at column " + std::to_string(i + 1);
            return false;
          }
          if (!readQuoted(line, &i, &token.text, error)) return false;
          break;
        }
        token.text += line[i++];
      }
    }
    tokens->push_back(std::move(token));
  }
  return true;
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string bareOrQuoted(std::string_view text) {
  auto bareWord = [](std::string_view word) {
    for (char c : word)
      if (isSpace(c) || c == '"' || c == '#') return false;
    return !word.empty();
  };
  if (bareWord(text)) return std::string(text);
  // FIELD=VALUE keeps its field bare: subject="Dentist moved".
  size_t equals = text.find('=');
  if (equals != std::string_view::npos && equals > 0 && bareWord(text.substr(0, equals + 1)))
    return std::string(text.substr(0, equals + 1)) + quote(text.substr(equals + 1));
  return quote(text);
}

std::optional<int64_t> parseDuration(std::string_view text, std::string* error) {
  struct Unit {
    std::string_view suffix;
    int64_t ms;
  };
  static constexpr Unit units[] = {{"min", 60'000}, {"ms", 1}, {"s", 1000}, {"h", 3'600'000}, {"d", 86'400'000}};
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  std::string_view number = text.substr(0, digits), suffix = text.substr(digits);
  if (number.empty()) {
    *error = "bad duration '" + device::excerpt(text) + "' (expected a number and ms, s, min, h or d)";
    return std::nullopt;
  }
  for (const Unit& unit : units) {
    if (suffix != unit.suffix) continue;
    int64_t count = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
    if (ec != std::errc() || count > std::numeric_limits<int64_t>::max() / unit.ms) {
      *error = "duration '" + device::excerpt(text) + "' is too long";
      return std::nullopt;
    }
    return count * unit.ms;
  }
  *error = suffix.empty() ? "duration '" + device::excerpt(text) + "' needs a unit (ms, s, min, h or d)"
                          : "unknown unit '" + device::excerpt(suffix) + "' in duration '" + device::excerpt(text) + "'";
  return std::nullopt;
}

std::optional<int> parseInteger(std::string_view text, std::string* error) {
  std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  int value = 0;
  if (allDigits(digits)) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return value;
  }
  *error = "bad number '" + device::excerpt(text) + "'";
  return std::nullopt;
}

std::optional<DWORD> parseDword(std::string_view text, std::string* error) {
  int base = 10;
  std::string_view digits = text;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    digits = text.substr(2);
  }
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || digits[0] == '-' || digits[0] == '+' || ec != std::errc() ||
      end != digits.data() + digits.size() || value > std::numeric_limits<DWORD>::max()) {
    *error = "bad dword '" + device::excerpt(text) + "' (expected 0..4294967295 or 0x hexadecimal)";
    return std::nullopt;
  }
  return static_cast<DWORD>(value);
}

std::optional<SYSTEMTIME> parseDateTime(std::string_view date, std::string_view time, std::string* error) {
  auto dateParts = split(date, '-');
  int year = 0, month = 0, day = 0;
  if (dateParts.size() != 3 || !readField(dateParts[0], 4, 1601, 9999, &year) ||
      !readField(dateParts[1], 2, 1, 12, &month) || !readField(dateParts[2], 2, 1, 31, &day) ||
      !device::isValidDate(year, month, day)) {
    *error = "bad date '" + device::excerpt(date) + "' (expected YYYY-MM-DD)";
    return std::nullopt;
  }
  auto timeParts = split(time, ':');
  int hour = 0, minute = 0, second = 0;
  if ((timeParts.size() != 2 && timeParts.size() != 3) || !readField(timeParts[0], 2, 0, 23, &hour) ||
      !readField(timeParts[1], 2, 0, 59, &minute) ||
      (timeParts.size() == 3 && !readField(timeParts[2], 2, 0, 59, &second))) {
    *error = "bad time '" + device::excerpt(time) + "' (expected HH:MM or HH:MM:SS)";
    return std::nullopt;
  }
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wDayOfWeek = static_cast<WORD>(device::dayOfWeek(year, month, day));
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  return st;
}

}  // namespace emulator
