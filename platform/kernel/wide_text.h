// Conversions between the host's wchar_t text, UTF-8 and the UTF-16 of resources and files.
#pragma once
#include <string>
#include <string_view>

namespace device {

std::wstring widen(std::string_view utf8);
// Whether every byte of TEXT is ASCII: its widened form is then one character per byte.
bool isAscii(std::string_view text);
// What widen makes of UTF8 without building the string: its length, and the characters written to OUT (which
// holds widenedLength(UTF8) of them).
size_t widenedLength(std::string_view utf8);
void widenInto(std::string_view utf8, wchar_t* out);
std::string narrow(std::wstring_view text);
std::wstring fromUtf16(std::u16string_view text);
std::u16string toUtf16(std::wstring_view text);
// Case folding of the device for names (files, classes, keys): ASCII and Latin-1 letters.
wchar_t foldCase(wchar_t c);
std::wstring foldCase(std::wstring_view text);
bool equalsIgnoreCase(std::wstring_view a, std::wstring_view b);
// Outside input as an error line may show it: at most LIMIT characters (then "..."), control characters and
// broken UTF-8 written as \xNN, so a CR or a megabyte line never reaches the terminal.
std::string excerpt(std::string_view raw, size_t limit = 40);
std::string excerpt(std::wstring_view raw, size_t limit = 40);
// Length of a terminated wide string, bounded by LIMIT.
size_t boundedLength(const wchar_t* text, size_t limit);

}  // namespace device
