// wsprintfW and wvsprintfW with the device's format rules: no floating point, 32-bit l, 1024-character cap.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/api_boundary.h"
#include "windows.h"

namespace {

// The device writes at most 1024 characters, the terminator included.
constexpr size_t kMaxOutput = 1024;

struct Conversion {
  bool left = false, zero = false, alternate = false;
  int width = 0;
  int precision = -1;
  enum class Size { Default, Short, Long } size = Size::Default;
};

void pad(std::wstring& out, std::wstring_view body, const Conversion& conversion, bool numeric) {
  size_t width = conversion.width > 0 ? static_cast<size_t>(conversion.width) : 0;
  if (body.size() >= width) {
    out += body;
  } else if (conversion.left) {
    out += body;
    out.append(width - body.size(), L' ');
  } else if (conversion.zero && numeric) {
    // Zeros go after a sign.
    size_t signLength = !body.empty() && body[0] == L'-' ? 1 : 0;
    out += body.substr(0, signLength);
    out.append(width - body.size(), L'0');
    out += body.substr(signLength);
  } else {
    out.append(width - body.size(), L' ');
    out += body;
  }
}

// Writes VALUE's digits into TEXT (replacing what it held), at least PRECISION of them.
void digits(std::wstring& text, uint32_t value, unsigned base, bool upper, int precision) {
  const wchar_t* set = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  wchar_t reversed[32];
  size_t count = 0;
  do {
    reversed[count++] = set[value % base];
    value /= base;
  } while (value);
  text.clear();
  if (precision == 0 && count == 1 && reversed[0] == L'0') return;
  if (precision > 0 && count < static_cast<size_t>(precision)) text.append(static_cast<size_t>(precision) - count, L'0');
  while (count) text.push_back(reversed[--count]);
}

// The l size is 32 bits as on the device, so a LONG or DWORD argument reads back whole.
uint32_t unsignedArgument(va_list& args, Conversion::Size size) {
  uint32_t value = static_cast<uint32_t>(va_arg(args, unsigned int));
  return size == Conversion::Size::Short ? static_cast<uint16_t>(value) : value;
}

int32_t signedArgument(va_list& args, Conversion::Size size) {
  int32_t value = static_cast<int32_t>(va_arg(args, int));
  return size == Conversion::Size::Short ? static_cast<int16_t>(value) : value;
}

std::wstring_view narrowString(std::wstring& out, const char* text, int precision) {
  if (!text) text = "(null)";
  out.clear();
  for (size_t i = 0; text[i] && (precision < 0 || out.size() < static_cast<size_t>(precision)); ++i)
    out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(text[i])));
  return out;
}

// The text itself, up to PRECISION characters: nothing is copied before it is padded.
std::wstring_view wideString(const wchar_t* text, int precision) {
  if (!text) text = L"(null)";
  if (precision < 0) return std::wstring_view(text);
  size_t length = 0;
  while (length < static_cast<size_t>(precision) && text[length]) ++length;
  return std::wstring_view(text, length);
}

// Appends PATTERN formatted to OUT; BODY holds each conversion's text on its way (both keep their capacity
// from call to call).
void format(const wchar_t* pattern, va_list& args, std::wstring& out, std::wstring& body) {
  for (const wchar_t* p = pattern; *p; ++p) {
    if (*p != L'%') {
      const wchar_t* plain = p;
      while (p[1] && p[1] != L'%') ++p;
      out.append(plain, static_cast<size_t>(p - plain) + 1);
      continue;
    }
    const wchar_t* start = p++;
    Conversion conversion;
    for (;; ++p) {
      if (*p == L'-') conversion.left = true;
      else if (*p == L'0') conversion.zero = true;
      else if (*p == L'#') conversion.alternate = true;
      else break;
    }
    while (*p >= L'0' && *p <= L'9') conversion.width = conversion.width * 10 + (*p++ - L'0');
    if (*p == L'.') {
      conversion.precision = 0;
      ++p;
      while (*p >= L'0' && *p <= L'9') conversion.precision = conversion.precision * 10 + (*p++ - L'0');
    }
    if (*p == L'l') { conversion.size = Conversion::Size::Long; ++p; }
    else if (*p == L'h') { conversion.size = Conversion::Size::Short; ++p; }
    switch (*p) {
      case L'd':
      case L'i': {
        int32_t value = signedArgument(args, conversion.size);
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        digits(body, magnitude, 10, false, conversion.precision);
        if (value < 0) body.insert(body.begin(), L'-');
        pad(out, body, conversion, conversion.precision < 0);
        break;
      }
      case L'u':
        digits(body, unsignedArgument(args, conversion.size), 10, false, conversion.precision);
        pad(out, body, conversion, conversion.precision < 0);
        break;
      case L'x':
      case L'X': {
        uint32_t value = unsignedArgument(args, conversion.size);
        digits(body, value, 16, *p == L'X', conversion.precision);
        if (conversion.alternate && value) body.insert(0, *p == L'X' ? L"0X" : L"0x");
        pad(out, body, conversion, conversion.precision < 0);
        break;
      }
      case L'c': {  // a WCHAR in the W function; hc is a char
        const wchar_t c = conversion.size == Conversion::Size::Short
                              ? static_cast<wchar_t>(static_cast<unsigned char>(va_arg(args, int)))
                              : static_cast<wchar_t>(va_arg(args, int));
        pad(out, std::wstring_view(&c, 1), conversion, false);
        break;
      }
      case L'C': {
        const wchar_t c = conversion.size == Conversion::Size::Long
                              ? static_cast<wchar_t>(va_arg(args, int))
                              : static_cast<wchar_t>(static_cast<unsigned char>(va_arg(args, int)));
        pad(out, std::wstring_view(&c, 1), conversion, false);
        break;
      }
      case L's':  // a wide string in the W function; hs is a narrow one
        pad(out, conversion.size == Conversion::Size::Short ? narrowString(body, va_arg(args, const char*), conversion.precision)
                                                 : wideString(va_arg(args, const wchar_t*), conversion.precision), conversion, false);
        break;
      case L'S':
        pad(out, conversion.size == Conversion::Size::Long ? wideString(va_arg(args, const wchar_t*), conversion.precision)
                                                : narrowString(body, va_arg(args, const char*), conversion.precision), conversion, false);
        break;
      case L'%':
        out.push_back(L'%');
        break;
      case L'\0':
        out.append(start, p);
        --p;
        break;
      default:
        // An unknown type is copied as it stands, as the device does with the character after %.
        out.push_back(*p);
        break;
    }
  }
}

}  // namespace

extern "C" int WINAPI wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
  return device::guarded<int>(0, [&]() -> int {
    if (!lpOut || !lpFmt) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // Formatting calls nothing that could format again, so one pair of buffers serves every call.
    thread_local std::wstring text, body;
    text.clear();
    va_list args;
    va_copy(args, arglist);
    format(lpFmt, args, text, body);
    va_end(args);
    if (text.size() > kMaxOutput - 1) text.resize(kMaxOutput - 1);
    text.copy(lpOut, text.size());
    lpOut[text.size()] = L'\0';
    return static_cast<int>(text.size());
  });
}

extern "C" int WINAPIV wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  int written = wvsprintfW(lpOut, lpFmt, args);
  va_end(args);
  return written;
}
