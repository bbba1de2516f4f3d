// UTF-8, UTF-16 and wchar_t conversions and the device's case folding.
#include "kernel/wide_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace device {

namespace {

// Calls PUT with each character of UTF8; a broken sequence becomes U+FFFD.
template <class Put>
void decodeUtf8(std::string_view utf8, Put&& put) {
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { put(L'\xFFFD'); ++i; continue; }
    if (i + extra >= utf8.size() && extra > 0) {
      put(L'\xFFFD');
      break;
    }
    bool valid = true;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!valid) { put(L'\xFFFD'); ++i; continue; }
    put(static_cast<wchar_t>(cp));
    i += extra + 1;
  }
}

}  // namespace

// Eight bytes at a time: every stored text is looked at before it is widened.
bool isAscii(std::string_view text) {
  const char* at = text.data();
  size_t left = text.size();
  for (; left >= 8; at += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    if (word & 0x8080808080808080u) return false;
  }
  for (; left; ++at, --left)
    if (static_cast<unsigned char>(*at) >= 0x80) return false;
  return true;
}

std::wstring widen(std::string_view utf8) {
  if (isAscii(utf8)) return std::wstring(utf8.begin(), utf8.end());
  std::wstring out;
  out.reserve(utf8.size());
  decodeUtf8(utf8, [&](wchar_t c) { out.push_back(c); });
  return out;
}

size_t widenedLength(std::string_view utf8) {
  if (isAscii(utf8)) return utf8.size();
  size_t length = 0;
  decodeUtf8(utf8, [&](wchar_t) { ++length; });
  return length;
}

void widenInto(std::string_view utf8, wchar_t* out) {
  if (isAscii(utf8)) {
    for (char c : utf8) *out++ = static_cast<wchar_t>(c);
    return;
  }
  decodeUtf8(utf8, [&](wchar_t c) { *out++ = c; });
}

std::string narrow(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    char32_t cp = static_cast<char32_t>(wc);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::wstring fromUtf16(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      out.push_back(static_cast<wchar_t>(cp));
      ++i;
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

std::u16string toUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    char32_t cp = static_cast<char32_t>(wc);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

wchar_t foldCase(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<wchar_t>(c + 32);
  return c;
}

std::wstring foldCase(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = foldCase(c);
  return out;
}

bool equalsIgnoreCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  return true;
}

size_t boundedLength(const wchar_t* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n]) ++n;
  return n;
}

std::string excerpt(std::string_view raw, size_t limit) {
  std::string out;
  size_t shown = 0, i = 0;
  for (; i < raw.size() && shown < limit; ++shown) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool whole = length > 0 && i + length <= raw.size();
    for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
    if (length == 1 && c >= 0x20 && c != 0x7F) {
      out += char(c);
    } else if (whole && length > 1) {
      out.append(raw.substr(i, length));
    } else {
      static const char digits[] = "0123456789ABCDEF";
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
      length = 1;
    }
    i += length;
  }
  if (i < raw.size()) out += "...";
  return out;
}

std::string excerpt(std::wstring_view raw, size_t limit) {
  return excerpt(narrow(raw.substr(0, std::min(raw.size(), limit + 1))), limit);
}

}  // namespace device
