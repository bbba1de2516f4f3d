// The time API over the device clock: current time, ticks, Sleep and FILETIME conversions.
#include <chrono>
#include <thread>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/file_time.h"
#include "winbase.h"
#include "winerror.h"

namespace {

// FILETIME values are signed 64-bit quantities on the device: the top bit set is not a time.
constexpr uint64_t kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

bool validSystemTime(const SYSTEMTIME& st) {
  return device::isValidDate(st.wYear, st.wMonth, st.wDay) && st.wHour < 24 && st.wMinute < 60 &&
         st.wSecond < 60 && st.wMilliseconds < 1000;
}

// Local minus UTC at the current instant of the device clock, in milliseconds.
int64_t currentBiasMs() {
  int64_t now = device::clock().nowUtcMs();
  return device::systemTimeToUtcMs(device::utcMsToLocal(now)) - now;
}

BOOL shiftFileTime(const FILETIME* from, LPFILETIME to, int64_t shiftMs) {
  if (!from || !to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t ticks = device::fileTimeTicks(*from);
  int64_t shift = shiftMs * device::kTicksPerMs;
  if (ticks > kLargestFileTime || (shift < 0 && ticks < static_cast<uint64_t>(-shift)) ||
      (shift > 0 && ticks > kLargestFileTime - static_cast<uint64_t>(shift))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *to = device::fileTimeFromTicks(ticks + static_cast<uint64_t>(shift));
  return TRUE;
}

}  // namespace

extern "C" void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  *lpSystemTime = device::clock().localTime();
}

extern "C" void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  *lpSystemTime = device::clock().systemTime();
}

extern "C" DWORD WINAPI GetTickCount(void) { return device::clock().tickCount(); }

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
  // Sleep reports nothing: a wait that fails (the scheduler runs what falls due in it) ends early, with the
  // last error set.
  device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    device::Device& dev = device::current();
    if (device::Scheduler* scheduler = dev.scheduler()) {
      scheduler->sleep(dwMilliseconds);
      return TRUE;
    }
    device::Clock& clock = dev.clock();
    if (clock.mode() == device::Clock::Mode::Manual)
      clock.advanceTo(clock.nowUtcMs() + dwMilliseconds);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
    return TRUE;
  });
}

extern "C" BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  if (!lpSystemTime || !lpFileTime || !validSystemTime(*lpSystemTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpFileTime = device::fileTimeFromUtcMs(device::systemTimeToUtcMs(*lpSystemTime));
  return TRUE;
}

extern "C" BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  if (!lpFileTime || !lpSystemTime || device::fileTimeTicks(*lpFileTime) > kLargestFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpSystemTime = device::utcMsToSystemTime(device::utcMsFromFileTime(*lpFileTime));
  return TRUE;
}

// Both directions use the bias in force now, not the one at the converted instant, as documented.
extern "C" BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  return shiftFileTime(lpFileTime, lpLocalFileTime, currentBiasMs());
}

extern "C" BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  return shiftFileTime(lpLocalFileTime, lpFileTime, -currentBiasMs());
}
