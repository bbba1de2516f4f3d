// Decodes BI_RGB DIBs and icon images with their masks, checking every size against the bytes at hand.
#include "resources/dib.h"

#include <cstdlib>

#include "resources/byte_reader.h"

namespace resources {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr int kMaxDimension = 16384;
constexpr uint16_t kIconGroupType = 1;

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

size_t rowStride(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

struct DibLayout {
  int width = 0;
  int rows = 0;  // all rows of the colour data (for icons both halves)
  bool topDown = false;
  int bits = 0;
  std::vector<uint32_t> palette;
  size_t pixelOffset = 0;
};

bool readLayout(std::span<const uint8_t> bytes, DibLayout* layout, std::string* error) {
  ByteReader reader(bytes);
  uint32_t headerSize = reader.u32();
  int32_t width = reader.i32();
  int32_t height = reader.i32();
  uint16_t planes = reader.u16();
  uint16_t bits = reader.u16();
  uint32_t compression = reader.u32();
  reader.skip(12);  // image size, resolution
  uint32_t coloursUsed = reader.u32();
  if (!reader.ok() || headerSize < kInfoHeaderSize) return fail(error, "truncated bitmap header");
  if (planes != 1) return fail(error, "bitmap with more than one plane");
  if (compression != kBiRgb) return fail(error, "compressed bitmap");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return fail(error, "unsupported bits per pixel " + std::to_string(bits));
  if (width <= 0 || width > kMaxDimension || height == 0 || std::abs(height) > kMaxDimension)
    return fail(error, "bad bitmap size");
  layout->width = width;
  layout->rows = std::abs(height);
  layout->topDown = height < 0;
  layout->bits = bits;
  size_t paletteSize = bits <= 8 ? (coloursUsed ? coloursUsed : 1u << bits) : coloursUsed;
  if (paletteSize > 256 && bits <= 8) return fail(error, "palette too large");
  ByteReader palette(bytes, headerSize);
  for (size_t i = 0; i < paletteSize && bits <= 8; ++i) {
    uint8_t blue = palette.u8(), green = palette.u8(), red = palette.u8();
    palette.skip(1);
    layout->palette.push_back(uint32_t{red} << 16 | uint32_t{green} << 8 | blue);
  }
  if (!palette.ok()) return fail(error, "truncated palette");
  layout->pixelOffset = headerSize + paletteSize * 4;
  return true;
}

// Decodes the first ROWS rows in storage order into pixels, top row first.
bool decodeRows(std::span<const uint8_t> bytes, const DibLayout& layout, int rows, DecodedImage* image,
                std::string* error) {
  size_t stride = rowStride(layout.width, layout.bits);
  if (layout.pixelOffset > bytes.size() || (bytes.size() - layout.pixelOffset) / stride < static_cast<size_t>(rows))
    return fail(error, "bitmap rows past the end of the data");
  image->width = layout.width;
  image->height = rows;
  image->pixels.assign(static_cast<size_t>(layout.width) * rows, 0);
  for (int stored = 0; stored < rows; ++stored) {
    const uint8_t* row = bytes.data() + layout.pixelOffset + stride * stored;
    int y = layout.topDown ? stored : rows - 1 - stored;
    uint32_t* out = image->pixels.data() + static_cast<size_t>(y) * layout.width;
    for (int x = 0; x < layout.width; ++x) {
      if (layout.bits >= 24) {
        const uint8_t* p = row + static_cast<size_t>(x) * (layout.bits / 8);
        out[x] = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        continue;
      }
      size_t bit = static_cast<size_t>(x) * layout.bits;
      unsigned index = (row[bit / 8] >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
      // An index past a short palette shows black, as the colour table gives nothing else.
      out[x] = index < layout.palette.size() ? layout.palette[index] : 0;
    }
  }
  return true;
}

}  // namespace

bool decodeBitmap(std::span<const uint8_t> bytes, DecodedImage* image, std::string* error) {
  DibLayout layout;
  if (!readLayout(bytes, &layout, error)) return false;
  return decodeRows(bytes, layout, layout.rows, image, error);
}

bool decodeIconImage(std::span<const uint8_t> bytes, DecodedImage* image, std::string* error) {
  DibLayout layout;
  if (!readLayout(bytes, &layout, error)) return false;
  if (layout.topDown || layout.rows % 2 != 0) return fail(error, "icon image without its mask");
  int height = layout.rows / 2;
  if (!decodeRows(bytes, layout, height, image, error)) return false;
  size_t maskStride = rowStride(layout.width, 1);
  size_t maskOffset = layout.pixelOffset + rowStride(layout.width, layout.bits) * height;
  if (maskOffset > bytes.size() || (bytes.size() - maskOffset) / maskStride < static_cast<size_t>(height))
    return fail(error, "icon mask past the end of the data");
  image->transparent.assign(static_cast<size_t>(layout.width) * height, false);
  for (int stored = 0; stored < height; ++stored) {
    const uint8_t* row = bytes.data() + maskOffset + maskStride * stored;
    int y = height - 1 - stored;
    for (int x = 0; x < layout.width; ++x)
      image->transparent[static_cast<size_t>(y) * layout.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
  }
  return true;
}

bool parseIconGroup(std::span<const uint8_t> bytes, std::vector<IconDirectoryEntry>* entries, std::string* error) {
  entries->clear();
  ByteReader reader(bytes);
  reader.skip(2);
  uint16_t type = reader.u16();
  uint16_t count = reader.u16();
  if (!reader.ok() || type != kIconGroupType) return fail(error, "not an icon group");
  for (uint16_t i = 0; i < count; ++i) {
    IconDirectoryEntry entry;
    uint8_t width = reader.u8(), height = reader.u8();
    entry.width = width ? width : 256;  // 0 stands for 256
    entry.height = height ? height : 256;
    reader.skip(4);  // colour count, reserved, planes
    entry.bitCount = reader.u16();
    reader.skip(4);  // bytes in the image
    entry.iconId = reader.u16();
    if (!reader.ok()) return fail(error, "truncated icon group");
    entries->push_back(entry);
  }
  return true;
}

const IconDirectoryEntry* bestIconEntry(const std::vector<IconDirectoryEntry>& entries, int width, int height) {
  const IconDirectoryEntry* best = nullptr;
  int bestDistance = 0;
  for (const auto& entry : entries) {
    int distance = std::abs(entry.width - width) + std::abs(entry.height - height);
    if (!best || distance < bestDistance || (distance == bestDistance && entry.bitCount > best->bitCount)) {
      best = &entry;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace resources
