// LoadAcceleratorsW and DestroyAcceleratorTable; tables read from RT_ACCELERATOR resources.
#include "user/accelerators.h"

#include "kernel/api_boundary.h"
#include "resources/byte_reader.h"
#include "resources/module_resources.h"
#include "user/window_manager.h"
#include "winbase.h"
#include "winerror.h"
#include "winresources.h"
#include "winresrc.h"

namespace {

constexpr size_t kEntrySize = 8;  // fFlags, wAnsi, wId, padding
constexpr uint16_t kLastEntry = 0x80;
constexpr uint8_t kKeyStateFlags = FSHIFT | FCONTROL | FALT;

}  // namespace

namespace user {

namespace {

AcceleratorState& acceleratorState() { return device::current().component<AcceleratorState>(); }

}  // namespace

AcceleratorTable* findAcceleratorTable(HACCEL table) { return acceleratorState().tables.find(table); }

std::optional<uint16_t> findAccelerator(HACCEL handle, uint16_t key, uint8_t modifiers) {
  const AcceleratorTable* table = findAcceleratorTable(handle);
  if (!table) return std::nullopt;
  bool virtualKey = modifiers & FVIRTKEY;
  for (const AcceleratorEntry& entry : table->entries) {
    if (((entry.flags & FVIRTKEY) != 0) != virtualKey || entry.key != key) continue;
    uint8_t compared = virtualKey ? kKeyStateFlags : FALT;
    if ((entry.flags & compared) == (modifiers & compared)) return entry.command;
  }
  return std::nullopt;
}

}  // namespace user

extern "C" {

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
  return device::guarded<HACCEL>(nullptr, [&]() -> HACCEL {
    auto bytes = resources::findResourceBytes(hInstance, lpTableName, RT_ACCELERATOR);
    if (!bytes) return nullptr;
    auto table = std::make_unique<user::AcceleratorTable>();
    resources::ByteReader reader(*bytes);
    bool ended = false;
    while (!ended && reader.remaining() >= kEntrySize) {
      uint16_t flags = reader.u16();
      user::AcceleratorEntry entry;
      entry.flags = static_cast<uint8_t>(flags & 0xFF & ~kLastEntry);
      entry.key = reader.u16();
      entry.command = reader.u16();
      reader.skip(2);
      table->entries.push_back(entry);
      ended = flags & kLastEntry;
    }
    // The table ends with the entry flagged as last; running out of bytes before it is a malformed table.
    if (!ended) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
    HACCEL handle = device::toHandle<HACCEL>(user::acceleratorState().tables.add(std::move(table)));
    device::accounting().opened(device::Counted::Accelerator);
    return handle;
  });
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel) {
  if (!user::acceleratorState().tables.remove(hAccel)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  device::accounting().closed(device::Counted::Accelerator);
  return TRUE;
}

}  // extern "C"
