// What the GDI sources share among themselves: DC and object bookkeeping, argument checks, API guards.
#pragma once
#include <memory>
#include <type_traits>
#include <utility>
#include "gdi/gdi_state.h"
#include "kernel/api_boundary.h"
#include "winbase.h"
#include "winerror.h"

namespace gdi {

// Selects the stock brush, pen and font into a new DC (its bitmap, if any, is set by the caller).
void selectDefaults(DeviceContext& dc);
HDC addDC(std::unique_ptr<DeviceContext> dc);
// Unselects everything the DC holds and frees it.
bool removeDC(HDC dc);
// Frees a created object that no DC holds; false for stock, selected or unknown objects.
bool removeObject(HGDIOBJ object);
bool removeIcon(HICON icon);

// The DC, or nullptr with ERROR_INVALID_HANDLE.
inline DeviceContext* dcOrFail(HDC handle) {
  DeviceContext* dc = findDC(handle);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// The DC state calls: FIELD of the DC behind HANDLE, or FAILURE (ERROR_INVALID_HANDLE) when it names none.
template <class T>
T dcSetting(HDC handle, T DeviceContext::*field, std::type_identity_t<T> failure) {
  return device::guarded<T>(failure, [&]() -> T {
    DeviceContext* dc = dcOrFail(handle);
    return dc ? dc->*field : failure;
  });
}

// FIELD of the DC behind HANDLE replaced by VALUE; the previous value, or FAILURE as dcSetting.
template <class T>
T replaceDcSetting(HDC handle, T DeviceContext::*field, std::type_identity_t<T> value,
                   std::type_identity_t<T> failure) {
  return device::guarded<T>(failure, [&]() -> T {
    DeviceContext* dc = dcOrFail(handle);
    return dc ? std::exchange(dc->*field, value) : failure;
  });
}

template <class T>
T* objectOrFail(HGDIOBJ handle, GdiObject::Kind kind) {
  GdiObject* object = findObject(handle);
  if (!object || object->kind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return static_cast<T*>(object);
}

}  // namespace gdi
