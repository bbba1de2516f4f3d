// FILETIME (100 ns ticks since 1601-01-01 UTC) and the device clock's milliseconds since 1970.
#pragma once
#include <cstdint>
#include "windef.h"

namespace device {

constexpr int64_t kTicksPerMs = 10000;
// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kFileTimeEpochOffsetMs = 11644473600000LL;

inline uint64_t fileTimeTicks(const FILETIME& ft) {
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME fileTimeFromTicks(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}
// Valid for instants from 1601 on; earlier ones clamp to 0.
inline FILETIME fileTimeFromUtcMs(int64_t utcMs) {
  int64_t ms = utcMs + kFileTimeEpochOffsetMs;
  return fileTimeFromTicks(ms < 0 ? 0 : static_cast<uint64_t>(ms) * kTicksPerMs);
}
inline int64_t utcMsFromFileTime(const FILETIME& ft) {
  return static_cast<int64_t>(fileTimeTicks(ft) / kTicksPerMs) - kFileTimeEpochOffsetMs;
}

}  // namespace device
