// Breaking DrawTextW text into lines: prefix handling, hard line breaks, tab expansion, word wrapping.
#include "gdi/font_layout.h"

namespace gdi {

namespace {

constexpr wchar_t kPrefix = L'&';

struct ShownText {
  std::wstring chars;
  std::vector<bool> prefixed;
};

ShownText applyPrefixes(std::wstring_view text, bool prefix) {
  ShownText shown;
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
    line.text.assign(shown_.chars, begin, end - begin);
    line.x.reserve(end - begin);
    int x = 0;
    for (size_t i = begin; i < end; ++i) {
      line.x.push_back(x);
      if (shown_.prefixed[i]) line.prefixed.push_back(i - begin);
      x += advanceAt(shown_.chars[i], x);
    }
    line.width = x;
    lines_.push_back(std::move(line));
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
