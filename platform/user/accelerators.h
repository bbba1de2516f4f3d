// Accelerator tables behind HACCEL and the key lookup TranslateAcceleratorW makes in them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kernel/device.h"
#include "kernel/handle_table.h"
#include "windef.h"

namespace user {

struct AcceleratorEntry {
  uint8_t flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
  uint16_t key = 0;   // a virtual key with FVIRTKEY, else a character
  uint16_t command = 0;
};

struct AcceleratorTable {
  std::vector<AcceleratorEntry> entries;
};

struct AcceleratorState : device::Component {
  device::HandleTable<AcceleratorTable> tables{device::HandleSpace::Accelerator};
};

AcceleratorTable* findAcceleratorTable(HACCEL table);
// The table of an RT_ACCELERATOR resource; null when the bytes end before the entry flagged as last.
std::unique_ptr<AcceleratorTable> readAcceleratorTable(std::span<const uint8_t> bytes);
// A handle for TABLE, counted as a live accelerator table.
HACCEL addAcceleratorTable(std::unique_ptr<AcceleratorTable> table);
// Frees the table; false for an unknown handle.
bool removeAcceleratorTable(HACCEL table);

// The FSHIFT, FCONTROL and FALT keys as they are held, with FVIRTKEY for a key press (not a character).
uint8_t heldModifiers(bool keyPress);

// The command of the first entry matching a key stroke. With FVIRTKEY in MODIFIERS, KEY is a virtual key
// and FSHIFT, FCONTROL and FALT must be exactly those held; without it KEY is a character (WM_CHAR), whose
// shift and control state is in the character itself, so only FALT is compared. Nothing when none matches.
std::optional<uint16_t> findAccelerator(HACCEL table, uint16_t key, uint8_t modifiers);

}  // namespace user
