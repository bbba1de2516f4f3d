// A line text composed into a fixed buffer: pieces and numbers appended, anything past its end cut.
#pragma once
#include <windows.h>

#include <cstddef>

template <size_t Chars>
class TextBuilder {
  static_assert(Chars > 1, "room for one character and the terminator");

 public:
  TextBuilder() { text_[0] = 0; }

  TextBuilder& append(const WCHAR* piece) {
    for (; piece && *piece && length_ < Chars - 1; ++piece) text_[length_++] = *piece;
    text_[length_] = 0;
    return *this;
  }
  TextBuilder& append(WCHAR c) {
    const WCHAR piece[2] = {c, 0};
    return append(piece);
  }
  // A decimal number as "%d" writes it.
  TextBuilder& appendNumber(long value) {
    WCHAR digits[24];
    int n = 0;
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      digits[n++] = static_cast<WCHAR>(L'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    if (value < 0) digits[n++] = L'-';
    WCHAR ordered[24];
    for (int i = 0; i < n; ++i) ordered[i] = digits[n - 1 - i];
    ordered[n] = 0;
    return append(ordered);
  }
  // A number below 100 with two digits, as "%02d" writes it.
  TextBuilder& appendTwoDigits(int value) {
    if (value >= 0 && value < 10) append(L'0');
    return appendNumber(value);
  }

  const WCHAR* c_str() const { return text_; }
  size_t length() const { return length_; }

 private:
  WCHAR text_[Chars];
  size_t length_ = 0;
};
