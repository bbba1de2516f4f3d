// Line layout of DrawTextW with fixed advances: prefixes, hard breaks, word breaking, tabs, ellipses.
#include <gtest/gtest.h>

#include "gdi/font_layout.h"
#include "support/case_name.h"

namespace {

using gdi::TextLayoutOptions;
using gdi::TextLine;

// Every character advances 10 pixels, a space 4.
int fixedAdvance(wchar_t c) { return c == L' ' ? 4 : 10; }

// The limit is inclusive: "ab cd" measures 20 + 4 + 20 = 44 and stays whole at 44, but at 43 it
// becomes "ab" and "cd". Trailing spaces alone force no break: "ab" with six spaces measures 44
// and remains one line at a limit of 25.
TextLayoutOptions wrapping(int width) {
  TextLayoutOptions options;
  options.maxWidth = width;
  options.wordBreak = true;
  return options;
}

// The cases show what the defaults mean: hard breaks and prefixes are processed, while tabs are
// not expanded and lines do not wrap.
TextLayoutOptions multiLine() { return TextLayoutOptions{}; }

// With End at 65, the dots take 30 and the remaining 35 hold three characters, giving "abc..." at
// 60. Path keeps the last component if it can: at 80, "\efg" takes 40 and the dots 30, leaving
// room for one leading character. Word shortens an overlong word while lines still wrap; End
// combined with word breaking splits such a word without adding dots.
TextLayoutOptions ellipsis(gdi::Ellipsis kind, int width, bool wordBreak = false) {
  TextLayoutOptions options;
  options.maxWidth = width;
  options.ellipsis = kind;
  options.wordBreak = wordBreak;
  return options;
}

// Line feeds count as ordinary characters here: "ab\ncd" stays one line of five characters, 50
// wide.
TextLayoutOptions singleLine() {
  TextLayoutOptions options;
  options.singleLine = true;
  return options;
}

// The last two members run in parallel: widths[i] is the expected width of lines[i]. The name
// becomes part of the test name, so it has to be unique in the table and made of identifier
// characters.
struct LayoutCase {
  const char* name;
  std::wstring text;
  TextLayoutOptions options;
  std::vector<std::wstring> lines;
  std::vector<int> widths;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, BreaksAndMeasuresLines) {
  const LayoutCase& c = GetParam();
  std::vector<TextLine> lines = gdi::layoutText(c.text, c.options, fixedAdvance);
  // Texts and widths are gathered into vectors and compared whole, so a wrong number of lines
  // fails cleanly, without indexing past the end, and the message shows all lines.
  std::vector<std::wstring> texts;
  std::vector<int> widths;
  for (const TextLine& line : lines) {
    texts.push_back(line.text);
    widths.push_back(line.width);
  }
  EXPECT_EQ(texts, c.lines);
  EXPECT_EQ(widths, c.widths);
}

// At a limit of 35 three characters fit, so "abcdefg" becomes 30, 30 and 10 wide. At 5 not even
// one character fits, yet each line still takes one, which keeps the layout moving forward. A
// carriage return with line feed is a single break. A break at the very end opens no further line,
// but empty text still produces one empty line.
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutTable,
    ::testing::Values(
        // Word breaking: at spaces, the break spaces dropped and not counted.
        LayoutCase{"FitsOnOneLine", L"ab cd", wrapping(44), {L"ab cd"}, {44}},
        LayoutCase{"BreaksAtSpace", L"ab cd", wrapping(43), {L"ab", L"cd"}, {20, 20}},
        LayoutCase{"BreakDropsSpaceRun", L"ab    cd ef", wrapping(44), {L"ab", L"cd ef"}, {20, 44}},
        LayoutCase{"SpacesPastTheEdgeDoNotBreak", L"ab      ", wrapping(25), {L"ab      "}, {44}},
        LayoutCase{"BreaksAtLastSpaceThatFits", L"a b c d", wrapping(30), {L"a b", L"c d"}, {24, 24}},
        // A word wider than the line is broken at the last character that fits.
        LayoutCase{"LongWordBrokenAtCharacter", L"abcdefg", wrapping(35), {L"abc", L"def", L"g"}, {30, 30, 10}},
        LayoutCase{"LongWordAfterWord", L"ab abcdefg", wrapping(35), {L"ab", L"abc", L"def", L"g"}, {20, 30, 30, 10}},
        LayoutCase{"NarrowerThanOneCharacter", L"ab", wrapping(5), {L"a", L"b"}, {10, 10}},
        LayoutCase{"LeadingSpacesStay", L"  ab", wrapping(100), {L"  ab"}, {28}},
        // Hard line breaks.
        LayoutCase{"LineFeed", L"ab\ncd", multiLine(), {L"ab", L"cd"}, {20, 20}},
        LayoutCase{"CarriageReturnLineFeed", L"ab\r\ncd", multiLine(), {L"ab", L"cd"}, {20, 20}},
        LayoutCase{"EmptyLineBetween", L"ab\n\ncd", multiLine(), {L"ab", L"", L"cd"}, {20, 0, 20}},
        LayoutCase{"TrailingBreakAddsNoLine", L"ab\n", multiLine(), {L"ab"}, {20}},
        LayoutCase{"EmptyTextIsOneEmptyLine", L"", multiLine(), {L""}, {0}},
        LayoutCase{"BreaksThenWraps", L"ab cd\nef", wrapping(30), {L"ab", L"cd", L"ef"}, {20, 20, 20}},
        LayoutCase{"SingleLineKeepsBreaks", L"ab\ncd", singleLine(), {L"ab\ncd"}, {50}},
        LayoutCase{"SingleLineDoesNotWrap",
                   L"ab cd",
                   [] {
                     // Word breaking and a limit of 10 remain set to show that the single-line
                     // option overrides them: the text stays whole at 44.
                     auto o = wrapping(10);
                     o.singleLine = true;
                     return o;
                   }(),
                   {L"ab cd"},
                   {44}},
        LayoutCase{"NoWordBreakNoWrap", L"ab cd ef", multiLine(), {L"ab cd ef"}, {68}},
        // Prefixes.
        LayoutCase{"PrefixRemoved", L"&File", multiLine(), {L"File"}, {40}},
        LayoutCase{"DoublePrefixShowsOne", L"a&&b", multiLine(), {L"a&b"}, {30}},
        LayoutCase{"TrailingPrefixShowsNothing", L"ab&", multiLine(), {L"ab"}, {20}},
        LayoutCase{"NoPrefixKeepsAmpersands",
                   L"a&&b&c",
                   [] {
                     // With prefixes off, each ampersand is shown and measured, so the six
                     // characters make 60.
                     TextLayoutOptions o;
                     o.prefix = false;
                     return o;
                   }(),
                   {L"a&&b&c"},
                   {60}},
        // Tabs: to the next stop from the start of the line when expanded, else a character.
        LayoutCase{"ExpandedTab",
                   L"a\tb",
                   [] {
                     // The first character ends at 10, the tab moves on to the stop at 32, and the
                     // last character ends at 42. Unexpanded, the tab advances 10 like other
                     // characters and the total is 30.
                     TextLayoutOptions o;
                     o.expandTabs = true;
                     o.tabWidth = 32;
                     return o;
                   }(),
                   {L"a\tb"},
                   {42}},
        LayoutCase{"UnexpandedTab", L"a\tb", multiLine(), {L"a\tb"}, {30}},
        // Ellipses ("..." is 30 wide): the shown line, dots included, fits the width.
        LayoutCase{"EndEllipsis", L"abcdefgh", ellipsis(gdi::Ellipsis::End, 65), {L"abc..."}, {60}},
        LayoutCase{"EndEllipsisNotNeeded", L"abcd", ellipsis(gdi::Ellipsis::End, 40), {L"abcd"}, {40}},
        LayoutCase{"EndEllipsisDotsAlone", L"abcdef", ellipsis(gdi::Ellipsis::End, 25), {L"..."}, {30}},
        LayoutCase{"EndEllipsisEachLine", L"abcdefgh\nab", ellipsis(gdi::Ellipsis::End, 65), {L"abc...", L"ab"},
                   {60, 20}},
        LayoutCase{"PathKeepsLastComponent", L"ab\\cd\\efg", ellipsis(gdi::Ellipsis::Path, 80), {L"a...\\efg"},
                   {80}},
        LayoutCase{"PathCutsLongLastComponent", L"ab\\cdefgh", ellipsis(gdi::Ellipsis::Path, 60), {L"...fgh"}, {60}},
        LayoutCase{"PathWithoutBackslashKeepsBothEnds", L"abcdefgh", ellipsis(gdi::Ellipsis::Path, 65), {L"ab...h"},
                   {60}},
        LayoutCase{"WordEllipsisCutsAWordWiderThanTheLine", L"ab cdefghij kl",
                   ellipsis(gdi::Ellipsis::Word, 50, true), {L"ab", L"cd...", L"kl"}, {20, 50, 20}},
        LayoutCase{"EndEllipsisStillBreaksLongWords", L"ab cdefghij kl", ellipsis(gdi::Ellipsis::End, 50, true),
                   {L"ab", L"cdefg", L"hij", L"kl"}, {20, 50, 30, 20}}),
    testing_support::CaseName());

TEST(Layout, PrefixMarksTheCharacterAfterIt) {
  std::vector<TextLine> lines = gdi::layoutText(L"&Open && &close", multiLine(), fixedAdvance);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, L"Open & close");
  // The marks index the displayed text, not the source. The leading ampersand is gone, so "O" is
  // 0; the doubled one shows as a single character without a mark; and "c" follows the seven
  // characters of "Open & ".
  EXPECT_EQ(lines[0].prefixed, (std::vector<size_t>{0, 7}));
  // An ellipsis keeps the marks of the characters it keeps.
  lines = gdi::layoutText(L"a&bcdefgh", ellipsis(gdi::Ellipsis::End, 65), fixedAdvance);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, L"abc...");
  // The removed ampersand shifts "b" to index 1, and cutting the tail leaves that mark in place.
  EXPECT_EQ(lines[0].prefixed, (std::vector<size_t>{1}));
}

// Stops lie at multiples of 25 from the start of the line, so a tab's advance depends on where it
// begins: the first covers 20 to 25, the second 39 to 50. There is one position per character,
// tabs and spaces included, and the width is the end of the last one, 50 + 10 = 60.
TEST(Layout, PenPositionsFollowAdvancesAndTabStops) {
  TextLayoutOptions options;
  options.expandTabs = true;
  options.tabWidth = 25;
  std::vector<TextLine> lines = gdi::layoutText(L"ab\tc \td", options, fixedAdvance);
  ASSERT_EQ(lines.size(), 1u);
  // a=0 b=10 tab=20..25 c=25 space=35 tab=39..50 d=50
  EXPECT_EQ(lines[0].x, (std::vector<int>{0, 10, 20, 25, 35, 39, 50}));
  EXPECT_EQ(lines[0].width, 60);
}

}  // namespace
