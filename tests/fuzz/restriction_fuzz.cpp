// Fuzz target: restriction texts of every item kind, parsed, their bounds taken and tested on an empty item.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_device.h"
#include "kernel/wide_text.h"
#include "pim/restriction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::openFuzzDevice();
  std::wstring text = device::widen(std::string_view(reinterpret_cast<const char*>(data), size));
  objstore::StoredRecord empty;
  for (pim::Kind kind : {pim::Kind::Appointment, pim::Kind::Task, pim::Kind::Contact}) {
    std::string error;
    auto restriction = pim::Restriction::parse(kind, text, &error);
    if (!restriction) {
      if (error.empty()) std::abort();  // a refusal always says why
      continue;
    }
    restriction->bounds();
    restriction->matches({&empty, 1, false, 0.0, 1.0});
  }
  return 0;
}
