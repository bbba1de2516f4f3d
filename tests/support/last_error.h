// The last-error sentinel: set before each call under test, so "left unchanged" is checked rather than assumed.
#pragma once
#include "windows.h"

namespace testing_support {

// A value no API sets; a table's expected last error kLeftUnchanged says the call must not touch it.
inline constexpr DWORD kLastErrorSentinel = 0x0BADF00D;
inline constexpr DWORD kLeftUnchanged = kLastErrorSentinel;

inline void setLastErrorSentinel() { SetLastError(kLastErrorSentinel); }

}  // namespace testing_support
