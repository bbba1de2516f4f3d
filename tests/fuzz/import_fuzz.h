// The import readers under fuzzing: each input is read leniently and strictly, as the import would read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_device.h"
#include "pim/import.h"

namespace fuzzing {

using ImportReader = bool (*)(const std::string& text, const std::string& file, std::vector<pim::ImportedItem>* items,
                              pim::ReadNotes* notes, std::string* error);

inline void readBothWays(ImportReader read, const char* file, const uint8_t* data, size_t size) {
  openFuzzDevice();
  std::string text(reinterpret_cast<const char*>(data), size);
  for (bool strict : {false, true}) {
    std::vector<pim::ImportedItem> items;
    pim::ReadNotes notes;
    notes.strict = strict;
    std::string error;
    bool accepted = read(text, file, &items, &notes, &error);
    if (!accepted && error.empty()) std::abort();  // a refusal always says why
    if (strict && accepted && notes.skipped) std::abort();
  }
}

}  // namespace fuzzing
