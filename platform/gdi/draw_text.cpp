// DrawTextW: formatted text in a rectangle, measured and drawn through one layout.
#include <algorithm>
#include <cwchar>
#include <utility>

#include "gdi/font_text.h"
#include "gdi/gdi_internal.h"
#include "gdi/raster.h"
#include "windows.h"

namespace gdi {

namespace {

constexpr int kDefaultTabChars = 8;
constexpr UINT kTabStopBits = 0xFF00;  // with DT_TABSTOP these bits count characters per tab

struct DrawTextRequest {
  std::wstring_view text;
  RECT* rect;
  UINT format;
  int tabChars = kDefaultTabChars;
};

int drawText(DeviceContext& dc, DrawTextRequest request) {
  UINT format = request.format;
  if (format & DT_TABSTOP) {
    request.tabChars = static_cast<int>((format & kTabStopBits) >> 8);
    format &= ~kTabStopBits;
  }
  // DT_INTERNAL changes nothing: text is measured and drawn in the font selected into the DC.
  const FontFace* face = selectedFaceOrFail(dc);
  if (!face) return 0;
  const TEXTMETRICW& tm = face->metrics();
  RECT& rect = *request.rect;

  TextLayoutOptions options;
  options.maxWidth = rect.right - rect.left;
  options.singleLine = format & DT_SINGLELINE;
  options.wordBreak = format & DT_WORDBREAK;
  options.prefix = !(format & DT_NOPREFIX);
  options.expandTabs = format & DT_EXPANDTABS;
  options.tabWidth = request.tabChars * tm.tmAveCharWidth;
  options.ellipsis = (format & DT_PATH_ELLIPSIS)  ? Ellipsis::Path
                     : (format & DT_END_ELLIPSIS) ? Ellipsis::End
                     : (format & DT_WORD_ELLIPSIS) ? Ellipsis::Word
                                                   : Ellipsis::None;
  options.widthsOnly = format & DT_CALCRECT;
  int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // One line that fits, with no break, prefix or tab to lay out, is its characters at their advances' sums, as
  // the layout gives it: a search measures thousands of such rows, and most texts drawn are such lines.
  std::vector<TextLine> lines;
  bool laidOut = false;
  if (options.ellipsis == Ellipsis::None) {
    int width = 0;
    bool plain = true;
    for (wchar_t c : request.text) {
      // One look-up passes a plain Latin character; the ones that lay out come here with the rest.
      int advance = face->plainAdvance(c);
      if (advance < 0) {
        if (c == L'\r' || c == L'\n' || (c == L'&' && options.prefix) || (c == L'\t' && options.expandTabs)) {
          plain = false;
          break;
        }
        advance = face->advance(c);
      }
      width += advance;
    }
    if (plain && (width <= options.maxWidth || !options.wordBreak || options.singleLine)) {
      if (options.widthsOnly) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + lineHeight;
        return lineHeight;
      }
      TextLine& line = lines.emplace_back();
      line.text.assign(request.text);
      line.x.reserve(line.text.size());
      int x = 0;
      for (wchar_t c : line.text) {
        line.x.push_back(x);
        x += face->advance(c);
      }
      line.width = x;
      laidOut = true;
    }
  }
  if (!laidOut) lines = layoutText(request.text, options, [face](wchar_t c) { return face->advance(c); });

  int textHeight = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);

  if (format & DT_CALCRECT) {
    rect.right = rect.left + widest;
    rect.bottom = rect.top + textHeight;
    return textHeight;
  }

  int top = rect.top;
  bool placedVertically = options.singleLine && (format & (DT_VCENTER | DT_BOTTOM));
  if (placedVertically)
    top = (format & DT_VCENTER) ? rect.top + (rect.bottom - rect.top - textHeight) / 2 : rect.bottom - textHeight;
  int result = placedVertically ? top - rect.top + textHeight : textHeight;

  if (!dc.surface) return result;
  Surface& surface = *dc.surface;
  Region clip = drawingClip(dc);
  if (!(format & DT_NOCLIP)) clip.intersect(toSurface(dc, rect));
  if (clip.empty()) return result;
  // A line a whole line height clear of the clip above or below cannot reach it with any glyph.
  const RECT reach = clip.bounds();
  Pixel textColor = colorOn(surface, dc.textColor);
  Pixel bkColor = colorOn(surface, dc.bkColor);
  int width = rect.right - rect.left;
  for (size_t i = 0; i < lines.size(); ++i) {
    TextLine& line = lines[i];
    int left = rect.left;
    if (format & DT_CENTER)
      left += (width - line.width) / 2;
    else if (format & DT_RIGHT)
      left = rect.right - line.width;
    int x = left + dc.origin.x;
    int y = top + static_cast<int>(i) * lineHeight + dc.origin.y;
    if (y >= reach.bottom + lineHeight || y + 2 * lineHeight <= reach.top) continue;
    RECT cell{x, y, x + line.width, y + lineHeight};
    if (dc.bkMode == OPAQUE) fillOpaque(surface, clip, cell, bkColor);
    paintLine(surface, clip, *face, line, x, y, textColor, options.expandTabs);
    RECT shown = clippedBounds(clip, cell);
    if (!line.text.empty() && !isEmptyRect(shown)) surface.texts.add(std::move(line.text), shown);
  }
  return result;
}

}  // namespace

}  // namespace gdi

extern "C" int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  return device::guarded(0, [&]() -> int {
    gdi::DeviceContext* dc = gdi::dcOrFail(hdc);
    if (!dc) return 0;
    if (!lprc || cchText < -1 || (!lpchText && cchText != 0)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    size_t length = cchText == -1 ? std::wcslen(lpchText) : static_cast<size_t>(cchText);
    std::wstring_view text = length ? std::wstring_view(lpchText, length) : std::wstring_view();
    return gdi::drawText(*dc, {text, lprc, format});
  });
}
