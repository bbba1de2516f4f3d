// Device-independent bitmaps as resources hold them (a BITMAPINFOHEADER, a palette, the rows), decoded to pixels.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace resources {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
  std::vector<bool> transparent;  // icons only: the AND mask, top row first
};

// A bitmap resource (RT_BITMAP): BI_RGB with 1, 4, 8, 24 or 32 bits per pixel, bottom-up or top-down.
bool decodeBitmap(std::span<const uint8_t> bytes, DecodedImage* image, std::string* error);

// An icon image (RT_ICON): the same DIB at twice its height, the colour rows followed by the AND mask.
bool decodeIconImage(std::span<const uint8_t> bytes, DecodedImage* image, std::string* error);

// One entry of an icon group (RT_GROUP_ICON).
struct IconDirectoryEntry {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  uint16_t iconId = 0;  // the RT_ICON resource holding the image
};
bool parseIconGroup(std::span<const uint8_t> bytes, std::vector<IconDirectoryEntry>* entries, std::string* error);

// The entry closest to WIDTH x HEIGHT (the sum of both differences), the most colours among equals.
const IconDirectoryEntry* bestIconEntry(const std::vector<IconDirectoryEntry>& entries, int width, int height);

}  // namespace resources
