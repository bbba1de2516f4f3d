// The font rasteriser: FreeType faces per font file and pixel size, metrics and monochrome glyphs of a LOGFONT.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>
#include "wingdi.h"

namespace gdi {

// One glyph as the hinted monochrome rendering gives it.
struct GlyphBitmap {
  int advance = 0;  // whole pixels the pen moves
  int left = 0;     // first ink column, from the pen position
  int top = 0;      // ink rows above the baseline
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> ink;  // width * rows, 1 where the glyph is inked
  // The same ink as horizontal runs, in row order, for painting spans instead of pixels.
  struct Run {
    int row;
    int begin;  // first inked column
    int end;    // column after the last
  };
  std::vector<Run> runs;
};

class SizedFace;  // a loaded font file at one pixel size, shared by every font that uses it
struct DesignMetrics;  // a font file's own metrics, in font units

// Font files the device maps faces to.
struct FontFiles {
  static const std::filesystem::path& tahoma();
  static const std::filesystem::path& tahomaBold();
  static const std::filesystem::path& fallback();
  static const std::filesystem::path& fallbackBold();
};

// Weights from this one up select the bold file.
constexpr LONG kBoldWeightThreshold = FW_SEMIBOLD;
// lfHeight 0 asks for the default size: this cell height.
constexpr LONG kDefaultCellHeight = 12;

// Characters below this one have their advances in a table.
constexpr uint32_t kTabledAdvances = 256;

class FontFace {
 public:
  // The rasteriser for LF: Tahoma for "Tahoma" or no face name, DejaVu Sans for any other face; nullptr
  // when its font file cannot be loaded.
  static std::shared_ptr<FontFace> forLogFont(const LOGFONTW& lf);

  const TEXTMETRICW& metrics() const { return metrics_; }
  const std::filesystem::path& file() const;
  int emPixels() const { return emPixels_; }
  // Latin advances come from a table the face fills as it renders them.
  int advance(wchar_t c) const {
    const auto code = static_cast<uint32_t>(c);
    if (code < kTabledAdvances && latinAdvances_[code] >= 0) return latinAdvances_[code];
    return glyph(c).advance;
  }
  int textWidth(const wchar_t* text, size_t length) const;
  // Tab, line feed, carriage return and '&': the characters a text's layout may have to handle.
  static constexpr bool laysOut(wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || c == L'&'; }
  // The advances of Latin characters as the table gives them, but -1 (as for one not rendered yet) for the
  // characters that lay out: one look-up tells a plain character's advance from one that needs a closer look.
  int plainAdvance(wchar_t c) const {
    const auto code = static_cast<uint32_t>(c);
    return code < kTabledAdvances ? plainAdvances_[code] : -1;
  }
  const GlyphBitmap& glyph(wchar_t c) const;

  bool underline() const { return metrics_.tmUnderlined != 0; }
  bool strikeOut() const { return metrics_.tmStruckOut != 0; }
  // Rows of the underline and of the strike-out, from the top of the cell.
  int underlineTop() const { return underlineTop_; }
  int underlineThickness() const { return underlineThickness_; }
  int strikeOutTop() const { return strikeOutTop_; }
  int strikeOutThickness() const { return strikeOutThickness_; }

  // CELL_HEIGHT is the requested cell height, or minus the character height.
  FontFace(std::shared_ptr<SizedFace> sized, const DesignMetrics& design, const LOGFONTW& lf, LONG cellHeight);

 private:
  std::shared_ptr<SizedFace> sized_;
  const int* latinAdvances_;  // kTabledAdvances entries of the sized face, -1 where not rendered yet
  const int* plainAdvances_;  // the same, -1 for the characters that lay out
  TEXTMETRICW metrics_{};
  int emPixels_ = 0;
  int underlineTop_ = 0;
  int underlineThickness_ = 1;
  int strikeOutTop_ = 0;
  int strikeOutThickness_ = 1;
};

}  // namespace gdi
