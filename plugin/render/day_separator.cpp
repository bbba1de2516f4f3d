// Day separators of the calendar view.
#include "render/day_separator.h"

#include "render/view_common.h"

namespace {

constexpr int kRuleLeftFull = 4;
constexpr int kRuleRight = 238;
constexpr int kGlyphSize = 10;
constexpr int kAppointmentGlyphLeft = 210;
constexpr int kAppointmentCountLeft = 223;
constexpr int kTaskGlyphLeft = 182;
constexpr int kTaskCountLeft = 194;
constexpr int kTaskCountRight = 209;
constexpr int kCompletionRuleEnd = 180;

constexpr size_t kCountChars = 16;

void drawGlyph(HDC dc, HDC glyph, int left, int titleBottom) {
  if (glyph) BitBlt(dc, left, titleBottom - kGlyphSize, kGlyphSize, kGlyphSize, glyph, 0, 0, SRCCOPY);
}

void drawAppointmentCounterUnmeasured(HDC dc, int count, int titleTop, int titleBottom, HDC glyph) {
  drawGlyph(dc, glyph, kAppointmentGlyphLeft, titleBottom);
  WCHAR text[kCountChars];
  formatText(text, L"%d", count);
  drawSingleLine(dc, text, RECT{kAppointmentCountLeft, titleTop, kRuleRight, titleBottom});
}

// A rule 1 pixel high from LEFT to RIGHT (exclusive) at y, when there is room for one.
void drawLine(HDC dc, int left, int right, int y, COLORREF colour) {
  if (right > left) fillRule(dc, left, y, right, y + 1, colour);
}

// A counter measured in (LEFT, TOP)-(RIGHT, BOTTOM); returns its right edge.
int drawMeasuredCount(HDC dc, int count, int left, int top, int right, int bottom) {
  WCHAR text[kCountChars];
  formatText(text, L"%d", count);
  return drawMeasured(dc, text, left, top, right, bottom).right;
}

}  // namespace

void DrawDaySeparator(HDC dc, COLORREF textColour, int style, bool countersOn, int titleTop, int titleBottom,
                      int titleRight, int appointmentCount, int taskCount, const DayCounterGlyphs& glyphs) {
  const int midRule = titleBottom - 5;
  if (style == kDayBreakerFull) {
    drawLine(dc, kRuleLeftFull, kRuleRight, titleBottom + 1, textColour);
    if (countersOn) drawAppointmentCounterUnmeasured(dc, appointmentCount, titleTop, titleBottom, glyphs.appointment);
    return;
  }
  if (style == kDayBreakerCompletion) {
    if (!countersOn) {
      drawLine(dc, titleRight + 2, kRuleRight, midRule, textColour);
      return;
    }
    drawLine(dc, titleRight + 2, kCompletionRuleEnd, midRule, textColour);
    drawGlyph(dc, glyphs.task, kTaskGlyphLeft, titleBottom);
    int taskRight = drawMeasuredCount(dc, taskCount, kTaskCountLeft, titleTop, kTaskCountRight, titleBottom);
    drawLine(dc, taskRight + 1, kTaskCountRight, midRule, textColour);
    drawGlyph(dc, glyphs.appointment, kAppointmentGlyphLeft, titleBottom);
    int appointmentRight =
        drawMeasuredCount(dc, appointmentCount, kAppointmentCountLeft, titleTop, kRuleRight, titleBottom);
    drawLine(dc, appointmentRight + 1, kRuleRight, midRule, textColour);
    return;
  }
  // "None", and any other value: the counter alone.
  if (countersOn) drawAppointmentCounterUnmeasured(dc, appointmentCount, titleTop, titleBottom, glyphs.appointment);
}
