// A window's data as GetWindowLong and SetWindowLong reach it: its extra bytes and its GWL_ fields.
#pragma once
#include <cstring>

#include "user/window_manager.h"

namespace user {

// Whether a T at OFFSET lies inside the window's extra bytes; ERROR_INVALID_INDEX when it does not.
template <class T>
bool extraFits(const Window& window, int offset) {
  if (offset >= 0 && static_cast<size_t>(offset) + sizeof(T) <= window.extra.size()) return true;
  SetLastError(ERROR_INVALID_INDEX);
  return false;
}

// The T at OFFSET of the window's extra bytes; 0 when it does not fit.
template <class T>
T readExtra(const Window& window, int offset) {
  if (!extraFits<T>(window, offset)) return 0;
  T value;
  std::memcpy(&value, window.extra.data() + offset, sizeof value);
  return value;
}

// Stores VALUE at OFFSET of the window's extra bytes and returns the T it replaces; 0 when it does not fit.
template <class T>
T writeExtra(Window& window, int offset, T value) {
  if (!extraFits<T>(window, offset)) return 0;
  T previous;
  std::memcpy(&previous, window.extra.data() + offset, sizeof previous);
  std::memcpy(window.extra.data() + offset, &value, sizeof value);
  return previous;
}

// The field a negative index names (GWLP_USERDATA, GWLP_WNDPROC, GWLP_ID, GWL_STYLE, GWL_EXSTYLE);
// 0 with ERROR_INVALID_INDEX for any other.
LONG_PTR readField(const Window& window, int index);
// Replaces that field and returns what it held; 0 with ERROR_INVALID_INDEX for another index, and with
// ERROR_INVALID_PARAMETER for a null window procedure.
LONG_PTR writeField(Window& window, int index, LONG_PTR value);

}  // namespace user
