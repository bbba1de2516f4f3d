// Fuzz target: scenario lines split into words; words written back (bare or quoted) split into the same words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "script_syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  std::vector<emulator::Token> tokens;
  std::string error;
  if (!emulator::tokenize(line, &tokens, &error)) return 0;
  std::string written;
  for (const emulator::Token& token : tokens) {
    written += written.empty() ? "" : " ";
    written += token.quoted ? emulator::quote(token.text) : emulator::bareOrQuoted(token.text);
    std::string ignored;
    emulator::parseDuration(token.text, &ignored);
    emulator::parseInteger(token.text, &ignored);
    emulator::parseDword(token.text, &ignored);
  }
  if (tokens.size() >= 2) {
    std::string ignored;
    emulator::parseDateTime(tokens[0].text, tokens[1].text, &ignored);
  }
  std::vector<emulator::Token> again;
  if (!emulator::tokenize(written, &again, &error)) std::abort();
  if (again.size() != tokens.size()) std::abort();
  for (size_t i = 0; i < tokens.size(); ++i)
    if (again[i].text != tokens[i].text) std::abort();
  return 0;
}
