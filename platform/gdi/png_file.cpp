// Encodes a surface as an 8-bit RGB PNG with libpng, into memory or a file.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "gdi/gdi_state.h"

namespace gdi {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Owns libpng's write and info structures.
class PngWriter {
 public:
  PngWriter() : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngWriter() { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
  bool ready() const { return png_ && info_; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Kept apart from C++ objects with destructors, since libpng reports errors by longjmp.
bool encode(png_structp png, png_infop info, std::vector<unsigned char>* out, int width, int height,
            png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendBytes, flushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Screens are flat colours: the quickest deflate and one filter keep them small at a fraction of the time.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool encodePng(int width, int height, const Pixel* pixels, std::vector<unsigned char>* out, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  try {
    if (width <= 0 || height <= 0) return fail("empty surface");
    std::vector<png_byte> bytes(static_cast<size_t>(width) * height * 3);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) {
      png_bytep row = bytes.data() + static_cast<size_t>(y) * width * 3;
      rows[y] = row;
      for (int x = 0; x < width; ++x) {
        Pixel p = pixels[static_cast<size_t>(y) * width + x];
        row[x * 3] = (p >> 16) & 0xFF;
        row[x * 3 + 1] = (p >> 8) & 0xFF;
        row[x * 3 + 2] = p & 0xFF;
      }
    }
    out->clear();
    PngWriter writer;
    if (!writer.ready()) return fail("libpng could not start");
    if (!encode(writer.png(), writer.info(), out, width, height, rows.data())) return fail("libpng failed encoding");
    return true;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

bool writePng(const Surface& surface, const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  std::vector<unsigned char> bytes;
  if (!encodePng(surface.width, surface.height, surface.pixels.data(), &bytes, error)) return false;
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) return fail("cannot open " + file.string() + " for writing");
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() || std::fflush(out.get()) != 0)
    return fail("cannot write " + file.string());
  return true;
}

}  // namespace gdi
