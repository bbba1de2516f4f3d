// Fuzz target: vCard files read as the import reads them, leniently and strictly.
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::readBothWays(pim::readContacts, "fuzz.vcf", data, size);
  return 0;
}
