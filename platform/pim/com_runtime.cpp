// COM on the device: apartment initialisation per thread (the device runs one) and the in-process server table.
#include "kernel/device.h"
#include "objbase.h"
#include "pim/com_objects.h"
#include "pimstore.h"
#include "unique_handle.h"

namespace {
// CoInitializeEx calls not yet balanced by CoUninitialize.
int initialisations = 0;
}  // namespace

STDAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved || (dwCoInit != COINIT_MULTITHREADED && dwCoInit != COINIT_APARTMENTTHREADED)) return E_INVALIDARG;
  return initialisations++ == 0 ? S_OK : S_FALSE;
}

extern "C" void WINAPI CoUninitialize(void) {
  if (initialisations > 0) --initialisations;
}

STDAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (initialisations == 0) return CO_E_NOTINITIALIZED;
  if (!IsEqualGUID(rclsid, CLSID_Application)) return REGDB_E_CLASSNOTREG;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  if (!device::Device::isOpen()) return E_FAIL;
  return device::guardedResult([&] {
    UniqueComPtr<IUnknown> app(pim::createApplication());
    return app->QueryInterface(riid, ppv);
  });
}
