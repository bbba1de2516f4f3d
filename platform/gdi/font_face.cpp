// FreeType behind the device's fonts: face files, the process-wide face cache, LOGFONT metrics, glyphs.
#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "kernel/wide_text.h"

namespace gdi {

const std::filesystem::path& FontFiles::tahoma() {
  static const std::filesystem::path file = "/usr/share/wine/fonts/tahoma.ttf";
  return file;
}
const std::filesystem::path& FontFiles::tahomaBold() {
  static const std::filesystem::path file = "/usr/share/wine/fonts/tahomabd.ttf";
  return file;
}
const std::filesystem::path& FontFiles::fallback() {
  static const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return file;
}
const std::filesystem::path& FontFiles::fallbackBold() {
  static const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  return file;
}

namespace {

using Library = std::shared_ptr<FT_LibraryRec_>;

Library openLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  return Library(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

// Scales font units to pixels, rounding to nearest as the device's rasteriser does.
LONG scaleRounded(long units, long numerator, long denominator) {
  return static_cast<LONG>(std::lround(static_cast<double>(units) * numerator / denominator));
}

}  // namespace

// The device has one thread, so the caches below need no lock.
class SizedFace {
 public:
  SizedFace(Library library, FT_Face face, std::filesystem::path file)
      : library_(std::move(library)), face_(face), file_(std::move(file)) {
    latinAdvances_.fill(-1);
    plainAdvances_.fill(-1);
  }
  ~SizedFace() { FT_Done_Face(face_); }
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  FT_Face face() const { return face_; }
  const int* latinAdvances() const { return latinAdvances_.data(); }
  const int* plainAdvances() const { return plainAdvances_.data(); }
  const std::filesystem::path& file() const { return file_; }

  // Embedded bitmaps are the font's own monochrome drawing; a size without one renders hinted outlines.
  void useOutlinesOnly() {
    loadFlags_ |= FT_LOAD_NO_BITMAP;
    latinLoaded_.fill(false);
    latinAdvances_.fill(-1);
    plainAdvances_.fill(-1);
    others_.clear();
  }
  bool hasStrike() const {
    for (int i = 0; i < face_->num_fixed_sizes; ++i)
      if (face_->available_sizes[i].y_ppem == face_->size->metrics.y_ppem << 6) return true;
    return false;
  }
  bool drawsLike(SizedFace& other) {
    for (wchar_t c : std::wstring_view(L"AHMWaegmw")) {
      const GlyphBitmap& mine = glyph(c);
      const GlyphBitmap& theirs = other.glyph(c);
      if (mine.advance != theirs.advance || mine.width != theirs.width || mine.ink != theirs.ink) return false;
    }
    return true;
  }

  const GlyphBitmap& glyph(wchar_t c) {
    auto code = static_cast<uint32_t>(c);
    if (code < latin_.size()) {
      if (!latinLoaded_[code]) {
        latin_[code] = render(code);
        latinLoaded_[code] = true;
        latinAdvances_[code] = latin_[code].advance;
        if (!FontFace::laysOut(c)) plainAdvances_[code] = latin_[code].advance;
      }
      return latin_[code];
    }
    auto it = others_.find(code);
    if (it == others_.end()) it = others_.emplace(code, render(code)).first;
    return it->second;
  }

 private:
  GlyphBitmap render(uint32_t code) {
    GlyphBitmap out;
    FT_UInt index = FT_Get_Char_Index(face_, code);
    if (FT_Load_Glyph(face_, index, loadFlags_) != 0) return out;
    FT_GlyphSlot slot = face_->glyph;
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.width == 0 || bitmap.rows == 0) return out;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.ink.resize(static_cast<size_t>(out.width) * out.rows);
    for (int y = 0; y < out.rows; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
      uint8_t* inkRow = out.ink.data() + static_cast<size_t>(y) * out.width;
      for (int x = 0; x < out.width; ++x) inkRow[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
      for (int x = 0; x < out.width;) {
        if (!inkRow[x]) {
          ++x;
          continue;
        }
        int end = x;
        while (end < out.width && inkRow[end]) ++end;
        out.runs.push_back(GlyphBitmap::Run{y, x, end});
        x = end;
      }
    }
    return out;
  }

  Library library_;  // outlives the face
  FT_Face face_;
  std::filesystem::path file_;
  FT_Int32 loadFlags_ = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
  std::array<GlyphBitmap, kTabledAdvances> latin_{};
  std::array<bool, kTabledAdvances> latinLoaded_{};
  std::array<int, kTabledAdvances> latinAdvances_{};
  std::array<int, kTabledAdvances> plainAdvances_{};  // the same, -1 for the characters the layout handles
  std::unordered_map<uint32_t, GlyphBitmap> others_;
};

// The Windows metrics of a font file at design size: what cell heights and leading are computed from.
struct DesignMetrics {
  long unitsPerEm = 2048;
  long winAscent = 0;
  long winDescent = 0;
  long lineSpacing = 0;  // hhea ascender - descender + line gap
  long averageWidth = 0;
  long maxAdvance = 0;
  long strikeOutPosition = 0;
  long strikeOutSize = 0;
  long underlinePosition = 0;
  long underlineThickness = 0;
  WCHAR firstChar = 0x20;
  WCHAR lastChar = 0xFFFF;
  bool fixedPitch = false;
};

namespace {

DesignMetrics designMetrics(FT_Face face) {
  DesignMetrics m;
  m.unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
  m.lineSpacing = face->height;
  m.maxAdvance = face->max_advance_width;
  m.underlinePosition = face->underline_position;
  m.underlineThickness = face->underline_thickness;
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF) {
    m.winAscent = os2->usWinAscent;
    m.winDescent = os2->usWinDescent;
    m.averageWidth = os2->xAvgCharWidth;
    m.strikeOutPosition = os2->yStrikeoutPosition;
    m.strikeOutSize = os2->yStrikeoutSize;
    m.firstChar = os2->usFirstCharIndex;
    m.lastChar = os2->usLastCharIndex;
  }
  if (m.winAscent + m.winDescent <= 0) {
    m.winAscent = face->ascender;
    m.winDescent = -face->descender;
  }
  if (m.strikeOutSize <= 0) {
    m.strikeOutSize = m.underlineThickness;
    m.strikeOutPosition = m.winAscent / 4;
  }
  return m;
}

// Every font file at every pixel size loaded so far, for the whole process.
class FaceCache {
 public:
  // The design metrics of FILE, read once; nullptr when it cannot be loaded.
  const DesignMetrics* metrics(const std::filesystem::path& file) {
    auto it = metrics_.find(file.string());
    if (it != metrics_.end()) return &it->second;
    if (!library_) library_ = openLibrary();
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(library_.get(), file.c_str(), 0, &face) != 0) return nullptr;
    bool scalable = FT_IS_SCALABLE(face);
    DesignMetrics m = designMetrics(face);
    FT_Done_Face(face);
    if (!scalable) return nullptr;
    return &metrics_.emplace(file.string(), m).first->second;
  }

  // FILE at EM_PIXELS. A bold file whose bitmap strike at this size only repeats REGULAR's regular glyphs
  // (a defect of some font packages) is drawn from its outlines instead.
  std::shared_ptr<SizedFace> get(const std::filesystem::path& file, int emPixels,
                                 const std::filesystem::path* regular = nullptr) {
    auto key = std::make_pair(file.string(), emPixels);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    if (!library_) library_ = openLibrary();
    if (!library_) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library_.get(), key.first.c_str(), 0, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels)) != 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    auto sized = std::make_shared<SizedFace>(library_, face, file);
    if (regular && sized->hasStrike()) {
      auto plain = get(*regular, emPixels);
      if (plain && plain->hasStrike() && sized->drawsLike(*plain)) sized->useOutlinesOnly();
    }
    faces_.emplace(key, sized);
    return sized;
  }

 private:
  Library library_;
  std::map<std::string, DesignMetrics> metrics_;
  std::map<std::pair<std::string, int>, std::shared_ptr<SizedFace>> faces_;
};

FaceCache& faceCache() {
  static FaceCache cache;
  return cache;
}

bool isTahoma(const LOGFONTW& lf) {
  size_t length = device::boundedLength(lf.lfFaceName, LF_FACESIZE);
  std::wstring_view name(lf.lfFaceName, length);
  return name.empty() || device::equalsIgnoreCase(name, L"Tahoma");
}

// What of a LOGFONT its rasteriser depends on: a view that makes a font for every line gets the same one back.
using FaceKey = std::tuple<bool, LONG, LONG, BYTE, BYTE, BYTE, bool>;

FaceKey faceKeyOf(const LOGFONTW& lf) {
  return {isTahoma(lf),  lf.lfHeight,    lf.lfWeight, lf.lfItalic ? BYTE{1} : BYTE{0}, lf.lfUnderline ? BYTE{1} : BYTE{0},
          lf.lfStrikeOut ? BYTE{1} : BYTE{0}, lf.lfCharSet == SYMBOL_CHARSET};
}

std::shared_ptr<FontFace> loadFace(const LOGFONTW& lf);

}  // namespace

std::shared_ptr<FontFace> FontFace::forLogFont(const LOGFONTW& lf) {
  static std::map<FaceKey, std::shared_ptr<FontFace>> made;
  const FaceKey key = faceKeyOf(lf);
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  std::shared_ptr<FontFace> face = loadFace(lf);
  if (face) made.emplace(key, face);
  return face;
}

namespace {

std::shared_ptr<FontFace> loadFace(const LOGFONTW& lf) {
  bool bold = lf.lfWeight >= kBoldWeightThreshold;
  struct Choice {
    std::filesystem::path file;
    const std::filesystem::path* regular;
  };
  const Choice tahoma = bold ? Choice{FontFiles::tahomaBold(), &FontFiles::tahoma()} : Choice{FontFiles::tahoma(), nullptr};
  const Choice fallback =
      bold ? Choice{FontFiles::fallbackBold(), &FontFiles::fallback()} : Choice{FontFiles::fallback(), nullptr};
  const Choice choices[2] = {isTahoma(lf) ? tahoma : fallback, fallback};
  for (const auto& [file, regular] : choices) {
    const DesignMetrics* design = faceCache().metrics(file);
    if (!design) continue;
    const DesignMetrics& m = *design;
    LONG cell = lf.lfHeight == 0 ? kDefaultCellHeight : std::abs(lf.lfHeight);
    int em = lf.lfHeight < 0 ? cell
                             : static_cast<int>(scaleRounded(cell, m.unitsPerEm, m.winAscent + m.winDescent));
    em = std::max(em, 1);
    auto sized = faceCache().get(file, em, regular);
    if (!sized) continue;
    return std::make_shared<FontFace>(std::move(sized), m, lf, lf.lfHeight < 0 ? -em : cell);
  }
  return nullptr;
}

}  // namespace

FontFace::FontFace(std::shared_ptr<SizedFace> sized, const DesignMetrics& m, const LOGFONTW& lf, LONG cellHeight)
    : sized_(std::move(sized)), latinAdvances_(sized_->latinAdvances()), plainAdvances_(sized_->plainAdvances()) {
  FT_Face face = sized_->face();
  emPixels_ = face->size->metrics.y_ppem;
  long em = emPixels_;
  TEXTMETRICW& tm = metrics_;
  if (cellHeight < 0) {
    // A character height: ascent and descent each scale from the em.
    tm.tmAscent = scaleRounded(m.winAscent, em, m.unitsPerEm);
    tm.tmDescent = scaleRounded(m.winDescent, em, m.unitsPerEm);
  } else {
    // A cell height: ascent and descent share it in the font's proportions.
    tm.tmAscent = scaleRounded(m.winAscent, cellHeight, m.winAscent + m.winDescent);
    tm.tmDescent = cellHeight - tm.tmAscent;
  }
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - emPixels_);
  tm.tmExternalLeading =
      std::max<LONG>(0, scaleRounded(m.lineSpacing - (m.winAscent + m.winDescent), em, m.unitsPerEm));
  tm.tmAveCharWidth = scaleRounded(m.averageWidth, em, m.unitsPerEm);
  if (tm.tmAveCharWidth <= 0) tm.tmAveCharWidth = advance(L'x');
  tm.tmMaxCharWidth = scaleRounded(m.maxAdvance, em, m.unitsPerEm);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  tm.tmWeight = (os2 && os2->usWeightClass) ? os2->usWeightClass
                                           : (lf.lfWeight >= kBoldWeightThreshold ? FW_BOLD : FW_NORMAL);
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = m.firstChar;
  tm.tmLastChar = m.lastChar;
  tm.tmDefaultChar = m.firstChar;
  tm.tmBreakChar = L' ';
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // The low bit set means variable pitch; both device faces are TrueType sans-serif outlines.
  tm.tmPitchAndFamily = static_cast<BYTE>(FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = lf.lfCharSet == SYMBOL_CHARSET ? SYMBOL_CHARSET : ANSI_CHARSET;

  underlineThickness_ = std::max<int>(1, scaleRounded(m.underlineThickness, em, m.unitsPerEm));
  // underline_position is the centre of the stroke below the baseline.
  double underlineDepth = -static_cast<double>(m.underlinePosition) * em / m.unitsPerEm - underlineThickness_ / 2.0;
  underlineTop_ = tm.tmAscent + std::max(0, static_cast<int>(std::lround(underlineDepth)));
  underlineTop_ = std::min<int>(underlineTop_, tm.tmHeight - underlineThickness_);
  strikeOutThickness_ = std::max<int>(1, scaleRounded(m.strikeOutSize, em, m.unitsPerEm));
  // yStrikeoutPosition is the top of the stroke above the baseline.
  strikeOutTop_ = tm.tmAscent - scaleRounded(m.strikeOutPosition, em, m.unitsPerEm);
  strikeOutTop_ = std::clamp<int>(strikeOutTop_, 0, tm.tmHeight - strikeOutThickness_);
}

const std::filesystem::path& FontFace::file() const { return sized_->file(); }

const GlyphBitmap& FontFace::glyph(wchar_t c) const { return sized_->glyph(c); }

int FontFace::textWidth(const wchar_t* text, size_t length) const {
  int width = 0;
  for (size_t i = 0; i < length; ++i) width += advance(text[i]);
  return width;
}

}  // namespace gdi
