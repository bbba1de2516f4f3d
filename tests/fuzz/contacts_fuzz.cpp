// Fuzz target: vCard files read as the import reads them, leniently and strictly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_device.h"
#include "pim/import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::openFuzzDevice();
  std::string text(reinterpret_cast<const char*>(data), size);
  for (bool strict : {false, true}) {
    std::vector<pim::ImportedItem> items;
    pim::ReadNotes notes;
    notes.strict = strict;
    std::string error;
    bool read = pim::readContacts(text, "fuzz.vcf", &items, &notes, &error);
    if (!read && error.empty()) std::abort();  // a refusal always says why
    if (strict && read && notes.skipped) std::abort();
  }
  return 0;
}
