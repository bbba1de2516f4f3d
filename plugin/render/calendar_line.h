// The lines of the calendar's content: what each one shows, and how it is measured or drawn at a position.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <string>
#include <vector>

#include "render/day_separator.h"

enum class CalendarLineKind : BYTE { kTitle, kMessage, kAppointment, kTask, kClosing };

// The icons in front of a line.
enum CalendarLineIcon : BYTE {
  kReminderIcon = 1,
  kPrivateIcon = 2,
  kHighImportanceIcon = 4,
  kLowImportanceIcon = 8,
};

// One line: everything its pixels depend on besides what the whole drawing shares (CalendarStyle), and
// where it lies. Two lines that look alike draw the same pixels, moved by the distance between their starts.
struct CalendarLine {
  CalendarLineKind kind = CalendarLineKind::kMessage;
  BYTE icons = 0;
  COLORREF colour = 0;       // its text colour
  int left = 0;              // a message's left edge
  int appointmentCount = 0;  // a title's counters
  int taskCount = 0;
  bool timed = false;  // an appointment whose time label comes from FROM, TO and the DAY it is shown under
  DATE from = 0.0;
  DATE to = 0.0;
  DATE day = 0.0;
  std::wstring label;  // a title, message, closing text, or an untimed appointment's label
  std::wstring text;   // an appointment's or a task's line text
  int start = 0;       // the position before the line
  int rows = 0;        // from START to where the next line begins
  int seen = -1;       // the line of the drawing before that looked the same, if any

  int bottom() const { return start + rows; }
  bool looksLike(const CalendarLine& other) const {
    return kind == other.kind && icons == other.icons && colour == other.colour && left == other.left &&
           appointmentCount == other.appointmentCount && taskCount == other.taskCount && timed == other.timed &&
           from == other.from && to == other.to && day == other.day && label == other.label && text == other.text;
  }
};

// What one drawing gives all its lines.
struct CalendarStyle {
  HFONT titleFont;
  HFONT bodyFont;
  COLORREF background;
  COLORREF text;  // titles, rules, counters, task lines and messages
  int dayBreaker;
  bool countersOn;
  int timeFormat;
  DayCounterGlyphs glyphs;
  HICON reminder;
  HICON isPrivate;
  HICON highImportance;
  HICON lowImportance;
};

// Draws LINE with its start at row TOP (PAINT), or only measures it; returns its rows. A line draws nothing
// above its start, and below its last row at most kLineOverflowRows (icons, a rule, the ink of its glyphs).
int placeCalendarLine(HDC dc, const CalendarLine& line, int top, const CalendarStyle& style, bool paint);
constexpr int kLineOverflowRows = 32;

// Finds, for the lines of a new drawing in their order, lines of the drawing before that look the same: a
// line is looked for first a few lines on from where the last one was found, then (within a budget of a few
// comparisons per line) further on, so lines that stay in order are found whatever was added or taken away.
class SeenLines {
 public:
  explicit SeenLines(std::vector<CalendarLine>& lines) : lines_(lines), budget_(4 * lines.size()) {}
  // The index of a line that looks like LINE, or -1.
  int find(const CalendarLine& line);
  // Gives up the line found, strings and all: it is not looked at again.
  CalendarLine take(int index) { return std::move(lines_[index]); }

 private:
  static constexpr size_t kLookAhead = 8;
  std::vector<CalendarLine>& lines_;
  size_t next_ = 0;
  size_t budget_;
};
