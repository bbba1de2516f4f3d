// Breaking DrawTextW text into lines: prefix handling, hard line breaks, tab expansion, word wrapping, ellipses.
#include "gdi/font_layout.h"

#include <algorithm>

namespace gdi {

namespace {

constexpr wchar_t kPrefix = L'&';
constexpr wchar_t kDots[] = L"...";
constexpr size_t kDotCount = 3;

struct ShownText {
  std::wstring chars;
  std::vector<bool> prefixed;
};

ShownText applyPrefixes(std::wstring_view text, bool prefix) {
  ShownText shown;
  if (!prefix || text.find(kPrefix) == std::wstring_view::npos) {
    shown.chars.assign(text);
    shown.prefixed.assign(text.size(), false);
    return shown;
  }
  shown.chars.reserve(text.size());
  shown.prefixed.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    bool marked = false;
    if (prefix && c == kPrefix) {
      if (i + 1 == text.size()) break;  // a prefix with nothing after it shows nothing
      c = text[++i];
      marked = c != kPrefix && c != L'\r' && c != L'\n';
    }
    shown.chars.push_back(c);
    shown.prefixed.push_back(marked);
  }
  return shown;
}

class LineBuilder {
 public:
  LineBuilder(const ShownText& shown, const TextLayoutOptions& options, const AdvanceOf& advance)
      : shown_(shown), options_(options), advance_(advance) {}

  // Lays out shown_[begin, end), a paragraph without hard breaks.
  void paragraph(size_t begin, size_t end) {
    if (!options_.wordBreak || options_.singleLine) {
      emit(begin, end);
      return;
    }
    size_t start = begin;
    do start = wrappedLine(start, end);
    while (start < end);
  }

  std::vector<TextLine> take() { return std::move(lines_); }

 private:
  int advanceAt(wchar_t c, int x) const {
    if (c == L'\t' && options_.expandTabs && options_.tabWidth > 0)
      return options_.tabWidth - x % options_.tabWidth;
    return advance_(c);
  }

  // Emits the longest line from START that fits and returns where the next one starts. The line breaks
  // after the last word that fits, dropping the spaces at the break; a word wider than the line alone is
  // broken at the last character that fits (at least one character per line), as the device does.
  size_t wrappedLine(size_t start, size_t end) {
    const std::wstring& chars = shown_.chars;
    size_t breakAt = start;  // first space of the last run of spaces, when it follows a word
    size_t resumeAt = start;  // first character after that run
    int x = 0;
    for (size_t i = start; i < end; ++i) {
      wchar_t c = chars[i];
      int w = advanceAt(c, x);
      if (c == L' ') {
        // Spaces never push a line over: a broken line's trailing spaces do not count.
        if (i == start || chars[i - 1] != L' ') breakAt = i;
        resumeAt = i + 1;
      } else if (x + w > options_.maxWidth && i > start) {
        if (breakAt > start) {
          emit(start, breakAt);
          return resumeAt;
        }
        if (options_.ellipsis == Ellipsis::Word) {
          // The word that does not fit is cut short with an ellipsis rather than carried on to the next line.
          size_t wordEnd = i;
          while (wordEnd < end && chars[wordEnd] != L' ') ++wordEnd;
          emit(start, wordEnd);
          while (wordEnd < end && chars[wordEnd] == L' ') ++wordEnd;
          return wordEnd;
        }
        emit(start, i);
        return i;
      }
      x += w;
    }
    emit(start, end);
    return end;
  }

  void emit(size_t begin, size_t end) {
    TextLine line;
    std::wstring_view chars(shown_.chars.data() + begin, end - begin);
    if (options_.widthsOnly && options_.ellipsis == Ellipsis::None) {
      line.width = widthOf(chars);
      lines_.push_back(std::move(line));
      return;
    }
    const std::vector<bool>* prefixed = &shown_.prefixed;
    size_t firstFlag = begin;
    ShownText piece;  // only for a line cut short by an ellipsis
    if (options_.ellipsis != Ellipsis::None && widthOf(chars) > options_.maxWidth) {
      piece.chars.assign(chars);
      piece.prefixed.assign(shown_.prefixed.begin() + begin, shown_.prefixed.begin() + end);
      ellipsize(piece);
      line.text = std::move(piece.chars);
      prefixed = &piece.prefixed;
      firstFlag = 0;
    } else {
      line.text.assign(chars);
    }
    line.x.reserve(line.text.size());
    int x = 0;
    for (size_t i = 0; i < line.text.size(); ++i) {
      line.x.push_back(x);
      if ((*prefixed)[firstFlag + i]) line.prefixed.push_back(i);
      x += advanceAt(line.text[i], x);
    }
    line.width = x;
    lines_.push_back(std::move(line));
  }

  int widthOf(std::wstring_view chars) const {
    int x = 0;
    for (wchar_t c : chars) x += advanceAt(c, x);
    return x;
  }

  // Replaces characters of PIECE, a line too wide for maxWidth, with "..." so that it fits. When not even the
  // dots fit, the line is the dots alone (clipped where it is drawn).
  void ellipsize(ShownText& piece) const {
    const std::wstring& chars = piece.chars;
    const int dots = widthOf(kDots);
    const int room = options_.maxWidth - dots;
    size_t keepFront = 0, keepFrom = chars.size();  // kept: [0, keepFront) and [keepFrom, size)
    if (options_.ellipsis != Ellipsis::Path) {
      int x = 0;
      while (keepFront < chars.size() && x + advanceAt(chars[keepFront], x) <= room)
        x += advanceAt(chars[keepFront++], x);
    } else {
      // A path keeps its last component whole when it can, then as much of its start as fits before it; other
      // text keeps its two ends, a character from each in turn.
      size_t slash = chars.rfind(L'\\');
      int used = 0;
      auto takeBack = [&](size_t limit) {
        bool grew = keepFrom > std::max(limit, keepFront) && used + advance_(chars[keepFrom - 1]) <= room;
        if (grew) used += advance_(chars[--keepFrom]);
        return grew;
      };
      auto takeFront = [&]() {
        bool grew = keepFront < keepFrom && used + advance_(chars[keepFront]) <= room;
        if (grew) used += advance_(chars[keepFront++]);
        return grew;
      };
      if (slash != std::wstring::npos) {
        while (takeBack(slash)) {
        }
        if (keepFrom == slash)
          while (takeFront()) {
          }
      } else {
        for (bool grew = true; grew;) {
          bool front = takeFront();
          bool back = takeBack(0);
          grew = front || back;
        }
      }
    }
    ShownText cut;
    cut.chars.assign(chars, 0, keepFront);
    cut.chars += kDots;
    cut.chars.append(chars, keepFrom, std::wstring::npos);
    cut.prefixed.assign(piece.prefixed.begin(), piece.prefixed.begin() + keepFront);
    cut.prefixed.insert(cut.prefixed.end(), kDotCount, false);
    cut.prefixed.insert(cut.prefixed.end(), piece.prefixed.begin() + keepFrom, piece.prefixed.end());
    piece = std::move(cut);
  }

  const ShownText& shown_;
  const TextLayoutOptions& options_;
  const AdvanceOf& advance_;
  std::vector<TextLine> lines_;
};

}  // namespace

std::vector<TextLine> layoutText(std::wstring_view text, const TextLayoutOptions& options, const AdvanceOf& advance) {
  ShownText shown = applyPrefixes(text, options.prefix);
  LineBuilder builder(shown, options, advance);
  const std::wstring& chars = shown.chars;
  if (options.singleLine) {
    builder.paragraph(0, chars.size());
    return builder.take();
  }
  // "\r\n", "\n" and "\r" each end a line; a break at the very end starts no further line. An empty text
  // is one empty line, so DrawTextW gives it a line's height as the device does.
  size_t begin = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] != L'\r' && chars[i] != L'\n') continue;
    builder.paragraph(begin, i);
    if (chars[i] == L'\r' && i + 1 < chars.size() && chars[i + 1] == L'\n') ++i;
    begin = i + 1;
  }
  if (begin < chars.size() || begin == 0) builder.paragraph(begin, chars.size());
  return builder.take();
}

}  // namespace gdi
