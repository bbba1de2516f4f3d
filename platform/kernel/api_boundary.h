// The one error boundary of the API: what a body throws becomes the documented failure, never crosses the call.
#pragma once
#include <new>
#include <stdexcept>

#include "winbase.h"
#include "winerror.h"

namespace device {

// Out of memory (std::bad_alloc, or std::length_error: a size no allocation can hold) reads as the device heap
// reports it (LocalAlloc: ERROR_NOT_ENOUGH_MEMORY; COM: E_OUTOFMEMORY);
// any other failure inside a call as the device kernel reports a fault taken inside an API call
// (ERROR_INVALID_PARAMETER; COM: E_FAIL).
inline constexpr DWORD kOutOfMemoryError = ERROR_NOT_ENOUGH_MEMORY;
inline constexpr DWORD kFailedCallError = ERROR_INVALID_PARAMETER;
inline constexpr HRESULT kOutOfMemoryResult = E_OUTOFMEMORY;
inline constexpr HRESULT kFailedCallResult = E_FAIL;

// The error code of the exception being handled; call only inside a catch block.
inline DWORD errorOfCurrentException() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryError;
  } catch (const std::length_error&) {
    return kOutOfMemoryError;
  } catch (...) {
    return kFailedCallError;
  }
}

// Functions that fail with a value and the last error: BODY's result, or FAILURE with the error set.
template <class R, class Body>
R guarded(R failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    SetLastError(errorOfCurrentException());
    return failure;
  }
}

// Functions that return their status (the Reg* family): BODY's status, or the mapped error code.
template <class Body>
LONG guardedStatus(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return static_cast<LONG>(errorOfCurrentException());
  }
}

// COM methods: BODY's HRESULT, or E_OUTOFMEMORY / E_FAIL.
template <class Body>
HRESULT guardedResult(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return errorOfCurrentException() == kOutOfMemoryError ? kOutOfMemoryResult : kFailedCallResult;
  }
}

}  // namespace device
