// The registry's text file: [ROOT\key] sections with "Name"=type:data lines, read and written as UTF-8.
#pragma once
#include <string>
#include <string_view>

#include "registry/key_tree.h"

namespace registry {

struct ParseError {
  int line = 0;
  std::string reason;
};

// Fills TREE from the file's text; false with the first damaged line and why (nothing is dropped silently).
bool parseRegistryText(std::string_view text, Tree* tree, ParseError* error);
std::string formatRegistryText(const Tree& tree);

// A name or text between double quotes, with \" \\ \n \r \t and \u{HEX} for other control characters.
std::string quoteText(std::wstring_view text);
// The data of a REG_SZ / REG_EXPAND_SZ value as text, when it is one terminated string without inner nulls.
bool dataAsString(const std::vector<uint8_t>& data, std::wstring* text);
// The data of a REG_MULTI_SZ value as its strings, when it is non-empty strings each terminated, then a null.
bool dataAsStrings(const std::vector<uint8_t>& data, std::vector<std::wstring>* strings);
std::vector<uint8_t> stringData(std::wstring_view text);
std::vector<uint8_t> stringsData(const std::vector<std::wstring>& strings);

}  // namespace registry
