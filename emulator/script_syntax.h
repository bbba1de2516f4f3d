// The scenario language's lexical layer: splitting a line into words, and reading durations, times and numbers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"
#include "winbase.h"

namespace emulator {

struct Token {
  std::string text;
  bool quoted = false;
  bool operator==(const Token&) const = default;
};

// Splits LINE into words and "double-quoted strings". Inside quotes \" and \\ are escapes; any other
// backslash stays as written, so quoted registry paths need no doubling. A # outside quotes starts a
// comment. A quoted string right after = in a word belongs to it: subject="Dentist moved" is one word
// (FIELD=VALUE). Returns false with the reason for an unterminated string or a quote touching a word.
bool tokenize(std::string_view line, std::vector<Token>* tokens, std::string* error);

// TEXT as the scenario language writes it back: always quoted, with " and \ escaped.
std::string quote(std::string_view text);
// TEXT bare when it reads back as the same single word, otherwise quoted (FIELD=VALUE as FIELD="VALUE").
std::string bareOrQuoted(std::string_view text);

// "70ms", "2s", "5min", "1h", "1d" in milliseconds; nullopt with the reason otherwise.
std::optional<int64_t> parseDuration(std::string_view text, std::string* error);
// A decimal coordinate or count, optionally negative.
std::optional<int> parseInteger(std::string_view text, std::string* error);
// A 32-bit unsigned value, decimal or 0x hexadecimal.
std::optional<DWORD> parseDword(std::string_view text, std::string* error);
// "YYYY-MM-DD" and "HH:MM[:SS]" as a local time.
std::optional<SYSTEMTIME> parseDateTime(std::string_view date, std::string_view time, std::string* error);

}  // namespace emulator
