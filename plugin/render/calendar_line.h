// The lines of the calendar's content: what each one shows, and how it is measured or drawn at a position.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>
#include <unordered_map>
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
  std::wstring label;  // a title, time label, message or closing text
  std::wstring text;   // an appointment's or a task's line text
  int start = 0;       // the position before the line
  int rows = 0;        // from START to where the next line begins

  int bottom() const { return start + rows; }
  bool looksLike(const CalendarLine& other) const {
    return kind == other.kind && icons == other.icons && colour == other.colour && left == other.left &&
           appointmentCount == other.appointmentCount && taskCount == other.taskCount && label == other.label &&
           text == other.text;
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

// The lines of a drawing by their look, so a later drawing takes the rows of a line it has seen.
class CalendarLineIndex {
 public:
  explicit CalendarLineIndex(const std::vector<CalendarLine>& lines);
  const CalendarLine* find(const CalendarLine& line) const;

 private:
  const std::vector<CalendarLine>& lines_;
  std::unordered_multimap<size_t, size_t> byLook_;
};
