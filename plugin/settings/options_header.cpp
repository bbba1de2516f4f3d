// The header the options dialog paints over its top: the title, a rule, and the band behind the page selector.
#include <wchar.h>
#include <unique_handle.h>

#include "settings/options_controls.h"

namespace {

const WCHAR kTitle[] = L"Norvane 6.9 Options:";
const WCHAR kSelectorLabel[] = L"Settings for :";
const WCHAR kHeaderFace[] = L"Tahoma";
constexpr COLORREF kHeaderTextColor = RGB(0, 0, 156);
constexpr COLORREF kBandColor = RGB(209, 218, 239);
constexpr COLORREF kRuleColor = RGB(0, 0, 0);
constexpr int kTitleInset = 4;
constexpr int kTitlePoints = 17;
constexpr LONG kTitleWeight = 600;
constexpr int kTitleRuleY = 23;
constexpr int kBandTop = 24;
constexpr int kBandBottom = 50;  // also the row of the rule under the band
constexpr int kBandRuleRight = 240;
constexpr RECT kSelectorLabelRect = {0, 30, 90, 50};

// Half of a 17-point character height in device pixels, each division cut toward zero.
LOGFONTW titleFont(HDC dc, const TEXTMETRICW& metrics) {
  LOGFONTW font = {};
  font.lfHeight = -((kTitlePoints * GetDeviceCaps(dc, LOGPIXELSY) / 72) / 2);
  font.lfWeight = kTitleWeight;
  font.lfPitchAndFamily = metrics.tmPitchAndFamily;
  wcscpy(font.lfFaceName, kHeaderFace);
  return font;
}

void drawRule(HDC dc, int left, int right, int y) {
  const POINT line[] = {{left, y}, {right, y}};
  Polyline(dc, line, 2);
}

}  // namespace

void drawOptionsHeader(HDC dc, const RECT& client) {
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  LOGFONTW description = titleFont(dc, metrics);
  SetTextColor(dc, kHeaderTextColor);
  {
    UniqueFont font(CreateFontIndirectW(&description));
    SelectedObject selected(dc, font.get());
    RECT title = {kTitleInset, kTitleInset, client.right, client.bottom};
    DrawTextW(dc, kTitle, -1, &title, DT_SINGLELINE);
  }
  // The same face at its normal weight; the title's font is gone before this one is made.
  description.lfWeight = 0;
  UniqueFont font(CreateFontIndirectW(&description));
  SelectedObject selectedFont(dc, font.get());
  drawRule(dc, client.left, client.right, kTitleRuleY);

  SetBkMode(dc, TRANSPARENT);
  UniqueBrush band(CreateSolidBrush(kBandColor));
  const RECT bandRect = {client.left, kBandTop, client.right, kBandBottom};
  FillRect(dc, &bandRect, band.get());
  RECT label = kSelectorLabelRect;
  DrawTextW(dc, kSelectorLabel, -1, &label, DT_SINGLELINE | DT_RIGHT);

  UniquePen pen(CreatePen(PS_SOLID, 1, kRuleColor));
  SelectedObject selectedPen(dc, pen.get());
  drawRule(dc, 0, kBandRuleRight, kBandBottom);
}
