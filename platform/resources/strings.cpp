// LoadStringW: strings from a module's string table (blocks of 16 length-prefixed UTF-16 strings).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "kernel/api_boundary.h"
#include "kernel/wide_text.h"
#include "resources/byte_reader.h"
#include "resources/module_resources.h"
#include "winbase.h"
#include "winerror.h"
#include "winresources.h"

namespace {

constexpr UINT kStringsPerBlock = 16;

// The string ID in its block; nothing when the block or the string is absent or the block is short.
std::optional<std::wstring> findString(HMODULE module, UINT id) {
  auto block = resources::ResourceId::fromOrdinal(static_cast<uint16_t>(id / kStringsPerBlock + 1));
  const resources::ResourceEntry* entry =
      resources::findEntry(module, resources::ResourceId::fromOrdinal(6), block);
  if (!entry) return std::nullopt;
  resources::ByteReader reader(entry->data);
  for (UINT slot = 0; slot < id % kStringsPerBlock; ++slot) reader.skip(size_t{reader.u16()} * 2);
  uint16_t length = reader.u16();
  auto units = reader.take(size_t{length} * 2);
  if (!reader.ok()) {
    SetLastError(ERROR_BAD_FORMAT);
    return std::nullopt;
  }
  if (length == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  std::u16string text(length, u'\0');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
  return device::fromUtf16(text);
}

}  // namespace

extern "C" int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  return device::guarded<int>(0, [&]() -> int {
    if (cchBufferMax < 0 || uID > 0xFFFF) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (lpBuffer && cchBufferMax > 0) lpBuffer[0] = L'\0';
    std::optional<std::wstring> text = findString(hInstance, uID);
    if (!text) return 0;
    if (!lpBuffer || cchBufferMax == 0) {
      // The pointer forms: a read-only, terminated copy preceded by its length WORD (resources hold UTF-16 and the
      // host's wchar_t is wider, so it is a copy), returned as the result for a null buffer, as the device does, or
      // stored through lpBuffer for a zero size, with the length as the result.
      resources::ModuleResources* module = resources::resourcesOf(hInstance);
      const wchar_t* copy = module ? module->stringCopies.copyOf(uID, *text) : nullptr;
      if (!copy) {
        SetLastError(device::kOutOfMemoryError);
        return 0;
      }
      if (!lpBuffer) return static_cast<int>(reinterpret_cast<intptr_t>(copy));
      std::memcpy(lpBuffer, &copy, sizeof copy);
      return static_cast<int>(text->size());
    }
    size_t count = std::min(text->size(), static_cast<size_t>(cchBufferMax) - 1);
    std::copy_n(text->data(), count, lpBuffer);
    lpBuffer[count] = L'\0';
    return static_cast<int>(count);
  });
}
