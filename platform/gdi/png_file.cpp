// Saves a surface as an 8-bit RGB PNG file with libpng.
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

// Kept apart from C++ objects with destructors, since libpng reports errors by longjmp.
bool encode(png_structp png, png_infop info, std::FILE* file, int width, int height, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool writePng(const Surface& surface, const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  try {
    if (surface.width <= 0 || surface.height <= 0) return fail("empty surface");
    std::vector<png_byte> bytes(static_cast<size_t>(surface.width) * surface.height * 3);
    std::vector<png_bytep> rows(surface.height);
    for (int y = 0; y < surface.height; ++y) {
      png_bytep row = bytes.data() + static_cast<size_t>(y) * surface.width * 3;
      rows[y] = row;
      for (int x = 0; x < surface.width; ++x) {
        Pixel p = surface.get(x, y);
        row[x * 3] = (p >> 16) & 0xFF;
        row[x * 3 + 1] = (p >> 8) & 0xFF;
        row[x * 3 + 2] = p & 0xFF;
      }
    }
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out) return fail("cannot open " + file.string() + " for writing");
    PngWriter writer;
    if (!writer.ready()) return fail("libpng could not start");
    if (!encode(writer.png(), writer.info(), out.get(), surface.width, surface.height, rows.data()))
      return fail("libpng failed writing " + file.string());
    if (std::fflush(out.get()) != 0) return fail("cannot write " + file.string());
    return true;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace gdi
