// A text cut to a record buffer of N characters (N - 1 kept), held in exactly the space it needs.
#pragma once
#include <windows.h>

#include <cwchar>
#include <memory>
#include <new>

template <size_t BufferChars>
class BoundedText {
  static_assert(BufferChars > 1, "a buffer holds at least one character and the terminator");

 public:
  static constexpr size_t kMaxChars = BufferChars - 1;

  BoundedText() = default;
  explicit BoundedText(const WCHAR* text) { assign(text); }
  BoundedText(const BoundedText& other) { assign(other.c_str()); }
  BoundedText& operator=(const BoundedText& other) {
    if (this != &other) assign(other.c_str());
    return *this;
  }
  BoundedText(BoundedText&&) noexcept = default;
  BoundedText& operator=(BoundedText&&) noexcept = default;

  // Takes a copy of text (null is empty), cut to kMaxChars characters.
  void assign(const WCHAR* text) { assign(text, text ? wcslen(text) : 0); }
  void assign(const WCHAR* text, size_t length) {
    if (length > kMaxChars) length = kMaxChars;
    if (!text || length == 0) {
      chars_.reset();
      return;
    }
    // An allocation that fails leaves the text empty rather than throwing out of a handler.
    WCHAR* copy = new (std::nothrow) WCHAR[length + 1];
    if (copy) {
      wmemcpy(copy, text, length);
      copy[length] = 0;
    }
    chars_.reset(copy);
  }
  // Puts prefix in front of the current text, cutting the result like any other assignment.
  void prepend(const WCHAR* prefix) {
    size_t prefixLength = wcslen(prefix);
    size_t ownLength = length();
    std::unique_ptr<WCHAR[]> joined(new (std::nothrow) WCHAR[prefixLength + ownLength + 1]);
    if (!joined) return;
    wmemcpy(joined.get(), prefix, prefixLength);
    wmemcpy(joined.get() + prefixLength, c_str(), ownLength);
    joined[prefixLength + ownLength] = 0;
    assign(joined.get(), prefixLength + ownLength);
  }

  const WCHAR* c_str() const { return chars_ ? chars_.get() : L""; }
  size_t length() const { return chars_ ? wcslen(chars_.get()) : 0; }
  bool empty() const { return !chars_; }

 private:
  std::unique_ptr<WCHAR[]> chars_;
};
