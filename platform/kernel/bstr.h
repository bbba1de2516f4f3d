// BSTRs made inside the device: one straight from stored UTF-8, written once.
#pragma once
#include <string_view>

#include "oleauto.h"

namespace device {

// A string holding UTF8 widened up to its first NUL (as a copy of the terminated text would end), as
// SysAllocStringLen of the widened text gives it; nullptr when out of memory.
BSTR bstrFromUtf8(std::string_view utf8);
// An empty string, as SysAllocString(L"") gives it (a field not set reads as one); nullptr when out of memory.
BSTR emptyBstr();

}  // namespace device
