// wsprintfW and wvsprintfW with the device's format rules: no floating point, 32-bit l, 1024-character cap.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "windows.h"

namespace {

// The device writes at most 1024 characters, the terminator included.
constexpr size_t kMaxOutput = 1024;

struct Spec {
  bool left = false, zero = false, alternate = false;
  int width = 0;
  int precision = -1;
  enum class Size { Default, Short, Long } size = Size::Default;
};

void pad(std::wstring& out, const std::wstring& body, const Spec& spec, bool numeric) {
  size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  if (body.size() >= width) {
    out += body;
  } else if (spec.left) {
    out += body;
    out.append(width - body.size(), L' ');
  } else if (spec.zero && numeric) {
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
uint32_t unsignedArgument(va_list& args, Spec::Size size) {
  uint32_t value = static_cast<uint32_t>(va_arg(args, unsigned int));
  return size == Spec::Size::Short ? static_cast<uint16_t>(value) : value;
}

int32_t signedArgument(va_list& args, Spec::Size size) {
  int32_t value = static_cast<int32_t>(va_arg(args, int));
  return size == Spec::Size::Short ? static_cast<int16_t>(value) : value;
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
    Spec spec;
    for (;; ++p) {
      if (*p == L'-') spec.left = true;
      else if (*p == L'0') spec.zero = true;
      else if (*p == L'#') spec.alternate = true;
      else break;
    }
    while (*p >= L'0' && *p <= L'9') spec.width = spec.width * 10 + (*p++ - L'0');
    if (*p == L'.') {
      spec.precision = 0;
      ++p;
      while (*p >= L'0' && *p <= L'9') spec.precision = spec.precision * 10 + (*p++ - L'0');
    }
    if (*p == L'l') { spec.size = Spec::Size::Long; ++p; }
    else if (*p == L'h') { spec.size = Spec::Size::Short; ++p; }
    switch (*p) {
      case L'd':
      case L'i': {
        int32_t value = signedArgument(args, spec.size);
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        std::wstring body = digits(magnitude, 10, false, spec.precision);
        if (value < 0) body.insert(body.begin(), L'-');
        pad(out, body, spec, spec.precision < 0);
        break;
      }
      case L'u':
        pad(out, digits(unsignedArgument(args, spec.size), 10, false, spec.precision), spec, spec.precision < 0);
        break;
      case L'x':
      case L'X': {
        uint32_t value = unsignedArgument(args, spec.size);
        std::wstring body = digits(value, 16, *p == L'X', spec.precision);
        if (spec.alternate && value) body.insert(0, *p == L'X' ? L"0X" : L"0x");
        pad(out, body, spec, spec.precision < 0);
        break;
      }
      case L'c':  // a WCHAR in the W function; hc is a char
        pad(out, std::wstring(1, spec.size == Spec::Size::Short ? static_cast<wchar_t>(static_cast<unsigned char>(va_arg(args, int)))
                                                                 : static_cast<wchar_t>(va_arg(args, int))), spec, false);
        break;
      case L'C':
        pad(out, std::wstring(1, spec.size == Spec::Size::Long ? static_cast<wchar_t>(va_arg(args, int))
                                                                : static_cast<wchar_t>(static_cast<unsigned char>(va_arg(args, int)))), spec, false);
        break;
      case L's':  // a wide string in the W function; hs is a narrow one
        pad(out, spec.size == Spec::Size::Short ? narrowString(va_arg(args, const char*), spec.precision)
                                                 : wideString(va_arg(args, const wchar_t*), spec.precision), spec, false);
        break;
      case L'S':
        pad(out, spec.size == Spec::Size::Long ? wideString(va_arg(args, const wchar_t*), spec.precision)
                                                : narrowString(va_arg(args, const char*), spec.precision), spec, false);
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
}

extern "C" int WINAPIV wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  int written = wvsprintfW(lpOut, lpFmt, args);
  va_end(args);
  return written;
}
