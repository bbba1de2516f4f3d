// Fuzz target: registry.txt texts; what is read is written back and must read again as the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "registry/registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  registry::Tree tree;
  registry::ParseError error;
  if (!registry::parseRegistryText(text, &tree, &error)) {
    if (error.line <= 0 || error.reason.empty()) std::abort();  // damage is always placed and explained
    return 0;
  }
  std::string written = registry::formatRegistryText(tree);
  registry::Tree again;
  if (!registry::parseRegistryText(written, &again, &error)) std::abort();
  if (registry::formatRegistryText(again) != written) std::abort();
  return 0;
}
