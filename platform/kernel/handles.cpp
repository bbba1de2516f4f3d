// CloseHandle over the closers the families register, and the fixed local heap (LocalAlloc/LocalFree).
#include "kernel/handles.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_set>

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
  auto& registry = device::closers();
  auto it = registry.find(device::handleSpaceOf(reinterpret_cast<uintptr_t>(hObject)));
  bool closed = false;
  if (hObject && hObject != INVALID_HANDLE_VALUE && it != registry.end()) {
    try {
      closed = it->second(hObject);
    } catch (...) {
      closed = false;
    }
  }
  if (!closed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

extern "C" HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  // The device heap is fixed: LMEM_FIXED and LMEM_ZEROINIT are the only flags it knows.
  if ((uFlags & ~static_cast<UINT>(LMEM_FIXED | LMEM_ZEROINIT)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* block = std::malloc(uBytes ? uBytes : 1);
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (uFlags & LMEM_ZEROINIT) std::memset(block, 0, uBytes);
  try {
    device::localBlocks().insert(block);
  } catch (...) {
    std::free(block);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return block;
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
