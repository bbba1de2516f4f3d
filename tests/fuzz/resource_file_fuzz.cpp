// Fuzz target: .res files, and every entry read as the loaders read their kind (dialogs, bitmaps, icons).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resources/dialog_template.h"
#include "resources/dib.h"
#include "resources/resource_file.h"
#include "winbase.h"

namespace {

resources::ResourceId ordinalOf(LPCWSTR type) { return *resources::resourceIdFromArgument(type); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly SIZE bytes, so a read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  resources::ResourceFile file;
  std::string error;
  if (!resources::ResourceFile::parse(bytes, &file, &error)) return 0;
  for (const resources::ResourceEntry& entry : file.entries()) {
    resources::DialogTemplate dialog;
    resources::DecodedImage image;
    std::vector<resources::IconDirectoryEntry> icons;
    if (entry.type.matches(ordinalOf(RT_DIALOG))) resources::parseDialogTemplate(entry.data, &dialog, &error);
    if (entry.type.matches(ordinalOf(RT_BITMAP))) resources::decodeBitmap(entry.data, &image, &error);
    if (entry.type.matches(ordinalOf(RT_ICON))) resources::decodeIconImage(entry.data, &image, &error);
    if (entry.type.matches(ordinalOf(RT_GROUP_ICON))) resources::parseIconGroup(entry.data, &icons, &error);
    file.find(entry.type, entry.name);
  }
  return 0;
}
