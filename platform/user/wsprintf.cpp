// wsprintfW and wvsprintfW with the device's format rules: no floating point, 32-bit l, 1024-character cap.
#include <cstdarg>
#include <cstdint>
#include <string>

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

void pad(std::wstring& out, const std::wstring& body, const Conversion& conversion, bool numeric) {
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

std::wstring digits(uint32_t value, unsigned base, bool upper, int precision) {
  const wchar_t* set = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  std::wstring text;
  do {
    text.insert(text.begin(), set[value % base]);
    value /= base;
  } while (value);
  if (precision == 0 && text == L"0") text.clear();
  if (precision > 0 && text.size() < static_cast<size_t>(precision))
    text.insert(0, static_cast<size_t>(precision) - text.size(), L'0');
  return text;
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

std::wstring narrowString(const char* text, int precision) {
  if (!text) text = "(null)";
  std::wstring out;
  for (size_t i = 0; text[i] && (precision < 0 || out.size() < static_cast<size_t>(precision)); ++i)
    out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(text[i])));
  return out;
}

std::wstring wideString(const wchar_t* text, int precision) {
  if (!text) text = L"(null)";
  std::wstring out;
  for (size_t i = 0; text[i] && (precision < 0 || out.size() < static_cast<size_t>(precision)); ++i)
    out.push_back(text[i]);
  return out;
}

std::wstring format(const wchar_t* pattern, va_list& args) {
  std::wstring out;
  for (const wchar_t* p = pattern; *p; ++p) {
    if (*p != L'%') {
      out.push_back(*p);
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
        std::wstring body = digits(magnitude, 10, false, conversion.precision);
        if (value < 0) body.insert(body.begin(), L'-');
        pad(out, body, conversion, conversion.precision < 0);
        break;
      }
      case L'u':
        pad(out, digits(unsignedArgument(args, conversion.size), 10, false, conversion.precision), conversion, conversion.precision < 0);
        break;
      case L'x':
      case L'X': {
        uint32_t value = unsignedArgument(args, conversion.size);
        std::wstring body = digits(value, 16, *p == L'X', conversion.precision);
        if (conversion.alternate && value) body.insert(0, *p == L'X' ? L"0X" : L"0x");
        pad(out, body, conversion, conversion.precision < 0);
        break;
      }
      case L'c':  // a WCHAR in the W function; hc is a char
        pad(out, std::wstring(1, conversion.size == Conversion::Size::Short ? static_cast<wchar_t>(static_cast<unsigned char>(va_arg(args, int)))
                                                                 : static_cast<wchar_t>(va_arg(args, int))), conversion, false);
        break;
      case L'C':
        pad(out, std::wstring(1, conversion.size == Conversion::Size::Long ? static_cast<wchar_t>(va_arg(args, int))
                                                                : static_cast<wchar_t>(static_cast<unsigned char>(va_arg(args, int)))), conversion, false);
        break;
      case L's':  // a wide string in the W function; hs is a narrow one
        pad(out, conversion.size == Conversion::Size::Short ? narrowString(va_arg(args, const char*), conversion.precision)
                                                 : wideString(va_arg(args, const wchar_t*), conversion.precision), conversion, false);
        break;
      case L'S':
        pad(out, conversion.size == Conversion::Size::Long ? wideString(va_arg(args, const wchar_t*), conversion.precision)
                                                : narrowString(va_arg(args, const char*), conversion.precision), conversion, false);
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
  return out;
}

}  // namespace

extern "C" int WINAPI wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
  return device::guarded<int>(0, [&]() -> int {
    if (!lpOut || !lpFmt) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    va_list args;
    va_copy(args, arglist);
    std::wstring text = format(lpFmt, args);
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
