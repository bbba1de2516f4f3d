// CloseHandle over the closers the families register, and the fixed local heap (LocalAlloc/LocalFree).
#include "kernel/handles.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_set>

#include "kernel/api_boundary.h"
#include "winbase.h"
#include "winerror.h"

namespace device {
namespace {

std::map<HandleSpace, HandleCloser>& closers() {
  static std::map<HandleSpace, HandleCloser> registry;
  return registry;
}

// Live LocalAlloc blocks, so LocalFree can refuse what it did not hand out.
std::unordered_set<void*>& localBlocks() {
  static std::unordered_set<void*> blocks;
  return blocks;
}

}  // namespace

void registerHandleCloser(HandleSpace space, HandleCloser closer) { closers()[space] = std::move(closer); }

}  // namespace device

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    auto& registry = device::closers();
    auto it = registry.find(device::handleSpaceOf(reinterpret_cast<uintptr_t>(hObject)));
    if (!hObject || hObject == INVALID_HANDLE_VALUE || it == registry.end() || !it->second(hObject)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    return TRUE;
  });
}

extern "C" HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  // The device heap is fixed: LMEM_FIXED and LMEM_ZEROINIT are the only flags it knows.
  if ((uFlags & ~static_cast<UINT>(LMEM_FIXED | LMEM_ZEROINIT)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* block = std::malloc(uBytes ? uBytes : 1);
  if (!block) {
    SetLastError(device::kOutOfMemoryError);
    return nullptr;
  }
  if (uFlags & LMEM_ZEROINIT) std::memset(block, 0, uBytes);
  HLOCAL tracked = device::guarded<HLOCAL>(nullptr, [block] { return *device::localBlocks().insert(block).first; });
  if (!tracked) std::free(block);
  return tracked;
}

extern "C" HLOCAL WINAPI LocalFree(HLOCAL hMem) {
  if (!hMem) return nullptr;
  if (device::localBlocks().erase(hMem) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
  }
  std::free(hMem);
  return nullptr;
}
