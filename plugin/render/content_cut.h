// Where a view's content stops when it would be taller than a view may draw, and its closing line.
#pragma once
#include <windows.h>

// The tallest content a view draws, in rows; what does not fit is left out from a whole line on.
constexpr int kMaxContentRows = 8192;
// The closing line of cut content, with the number of entries not shown.
extern const WCHAR kMoreEntriesFormat[];
constexpr int kMoreEntriesLeft = 12;

// Follows the lines a view draws. The first line that would end below the last row cuts the content:
// from there on entries are only counted. On closing, lines are given back until the closing line fits
// below the last one kept, and a day title never stays without the line after it.
class ContentCut {
 public:
  // Whether the content has been cut: what follows is counted, not drawn.
  bool reached() const { return reached_; }
  // A line drawn from START (the position before it) down to BOTTOM. An ENTRY line is one of the
  // entries counted when it is left out, and its band (when given) is then written back as not drawn.
  // A TITLE goes with the line after it. False when the line does not fit.
  bool place(int start, int bottom, bool entry, LONG* bandTop = nullptr, LONG* bandBottom = nullptr,
             bool title = false);
  // One more entry after the cut.
  void skip() { ++hidden_; }
  // The entries left out so far.
  int hidden() const { return hidden_; }
  // When the content was cut: gives lines back until the closing line (measured in the DC's font) fits
  // below the last one kept and no title is left last, and returns the row the closing line begins at.
  int settle(HDC dc);
  // Ends the content at Y: when it was cut, clears the rows from the cut down, draws the closing line in
  // the DC's font and TEXT colour and returns the position below it; otherwise returns Y.
  int close(HDC dc, int y, COLORREF background, COLORREF text);

 private:
  struct Line {
    int start;
    bool entry;
    bool title;
    LONG* bandTop;
    LONG* bandBottom;
  };
  void leaveOut(const Line& line);

  // Only the last lines can be given back (each takes at least a row), so a few are remembered.
  static constexpr int kRemembered = 32;
  Line lines_[kRemembered] = {};
  int newest_ = 0;  // where the next line goes
  int remembered_ = 0;
  bool reached_ = false;
  int cutRow_ = 0;
  int hidden_ = 0;
};
