// Accelerator tables: read from RT_ACCELERATOR resources, kept behind HACCEL, searched for a key stroke.
#include "user/accelerators.h"

#include "resources/byte_reader.h"
#include "user/input.h"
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

std::unique_ptr<AcceleratorTable> readAcceleratorTable(std::span<const uint8_t> bytes) {
  auto table = std::make_unique<AcceleratorTable>();
  resources::ByteReader reader(bytes);
  bool ended = false;
  while (!ended && reader.remaining() >= kEntrySize) {
    uint16_t flags = reader.u16();
    AcceleratorEntry entry;
    entry.flags = static_cast<uint8_t>(flags & 0xFF & ~kLastEntry);
    entry.key = reader.u16();
    entry.command = reader.u16();
    reader.skip(2);
    table->entries.push_back(entry);
    ended = flags & kLastEntry;
  }
  return ended ? std::move(table) : nullptr;
}

HACCEL addAcceleratorTable(std::unique_ptr<AcceleratorTable> table) {
  HACCEL handle = device::toHandle<HACCEL>(acceleratorState().tables.add(std::move(table)));
  device::accounting().opened(device::Counted::Accelerator);
  return handle;
}

bool removeAcceleratorTable(HACCEL table) {
  if (!acceleratorState().tables.remove(table)) return false;
  device::accounting().closed(device::Counted::Accelerator);
  return true;
}

uint8_t heldModifiers(bool keyPress) {
  uint8_t modifiers = keyPress ? FVIRTKEY : 0;
  if (keyIsDown(VK_SHIFT)) modifiers |= FSHIFT;
  if (keyIsDown(VK_CONTROL)) modifiers |= FCONTROL;
  if (keyIsDown(VK_MENU)) modifiers |= FALT;
  return modifiers;
}

}  // namespace user

