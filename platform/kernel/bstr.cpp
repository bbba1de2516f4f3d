// BSTR: a length-prefixed, terminated string; the DWORD before the text holds its length in bytes.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "kernel/device.h"
#include "oleauto.h"

namespace {

using LengthPrefix = DWORD;
constexpr size_t kLongestString = (std::numeric_limits<LengthPrefix>::max() - sizeof(OLECHAR)) / sizeof(OLECHAR);

LengthPrefix* prefixOf(BSTR text) { return reinterpret_cast<LengthPrefix*>(text) - 1; }

// Strings can outlive the device that made them (a static holding one); they are counted while one is open.
void count(bool opened) {
  if (!device::Device::isOpen()) return;
  if (opened)
    device::accounting().opened(device::Counted::String);
  else
    device::accounting().closed(device::Counted::String);
}

BSTR allocate(const OLECHAR* text, size_t length) {
  if (length > kLongestString) return nullptr;
  void* block = std::malloc(sizeof(LengthPrefix) + (length + 1) * sizeof(OLECHAR));
  if (!block) return nullptr;
  auto* prefix = static_cast<LengthPrefix*>(block);
  *prefix = static_cast<LengthPrefix>(length * sizeof(OLECHAR));
  BSTR result = reinterpret_cast<BSTR>(prefix + 1);
  if (text)
    std::memcpy(result, text, length * sizeof(OLECHAR));
  else
    std::memset(result, 0, length * sizeof(OLECHAR));
  result[length] = 0;
  count(true);
  return result;
}

}  // namespace

extern "C" BSTR WINAPI SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return allocate(psz, std::wcslen(psz));
}

extern "C" BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) { return allocate(strIn, ui); }

extern "C" void WINAPI SysFreeString(BSTR bstrString) {
  if (!bstrString) return;
  std::free(prefixOf(bstrString));
  count(false);
}

extern "C" UINT WINAPI SysStringLen(BSTR bstr) {
  if (!bstr) return 0;
  return static_cast<UINT>(*prefixOf(bstr) / sizeof(OLECHAR));
}
