// The taskbar in the Pocket PC look: a dark blue band, the four-colour flag, white texts, a framed "ok" or ×.
#include "shell/taskbar_art.h"

#include "user/controls.h"

namespace shell {
namespace {

constexpr COLORREF kBandTop = RGB(41, 86, 181);
constexpr COLORREF kBandBottom = RGB(8, 36, 115);
constexpr COLORREF kBandLine = RGB(0, 16, 74);
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr int kTextPoints = 9;

// The flag's four panes, each waving one pixel down towards its outer edge.
constexpr COLORREF kFlagPanes[4] = {RGB(240, 72, 32), RGB(96, 192, 48), RGB(32, 128, 240), RGB(255, 200, 0)};
constexpr int kPaneSize = 7;

BYTE mix(BYTE from, BYTE to, int step, int steps) { return static_cast<BYTE>(from + (to - from) * step / steps); }

void line(HDC dc, int x0, int y0, int x1, int y1, int width) {
  for (int d = 0; d < width; ++d) {
    POINT points[2] = {{x0 + d, y0}, {x1 + d, y1}};
    Polyline(dc, points, 2);
  }
}

}  // namespace

void paintTaskbarBackground(HDC dc, const RECT& band) {
  // One fill over the whole band first, so the texts painted before go from the screen's text map.
  user::controls::fillRect(dc, band, kBandBottom);
  int rows = band.bottom - band.top - 1;
  for (int y = 0; y < rows; ++y) {
    COLORREF c = RGB(mix(GetRValue(kBandTop), GetRValue(kBandBottom), y, rows),
                     mix(GetGValue(kBandTop), GetGValue(kBandBottom), y, rows),
                     mix(GetBValue(kBandTop), GetBValue(kBandBottom), y, rows));
    user::controls::fillRect(dc, RECT{band.left, band.top + y, band.right, band.top + y + 1}, c);
  }
  user::controls::fillRect(dc, RECT{band.left, band.bottom - 1, band.right, band.bottom}, kBandLine);
}

void paintStartFlag(HDC dc, const RECT& button) {
  int left = button.left + (button.right - button.left - 2 * kPaneSize - 1) / 2;
  int top = button.top + (button.bottom - button.top - 2 * kPaneSize - 1) / 2;
  for (int pane = 0; pane < 4; ++pane) {
    int x0 = left + (pane % 2) * (kPaneSize + 1), y0 = top + (pane / 2) * (kPaneSize + 1);
    for (int column = 0; column < kPaneSize; ++column) {
      int wave = (pane % 2 == 0) ? (column < 2 ? 1 : 0) : (column >= kPaneSize - 2 ? 1 : 0);
      user::controls::fillRect(dc, RECT{x0 + column, y0 + wave, x0 + column + 1, y0 + wave + kPaneSize - 1},
                               kFlagPanes[pane]);
    }
  }
}

void paintTaskbarText(HDC dc, const RECT& area, const std::wstring& text, bool bold, UINT alignment) {
  user::controls::FontSelection font(dc, user::controls::systemFontDescription(kTextPoints, bold));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColour);
  RECT box = area;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
            alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void paintOkButton(HDC dc, const RECT& button) {
  RECT frame{button.left + 1, button.top + 4, button.right - 3, button.bottom - 5};
  user::controls::frameRect(dc, frame, kTextColour);
  paintTaskbarText(dc, frame, L"ok", true, DT_CENTER);
}

void paintCloseButton(HDC dc, const RECT& button) {
  UniquePen pen(CreatePen(PS_SOLID, 1, kTextColour));
  SelectedObject selected(dc, pen.get());
  int cx = (button.left + button.right) / 2 - 1, cy = (button.top + button.bottom) / 2;
  constexpr int kArm = 5;
  line(dc, cx - kArm, cy - kArm, cx + kArm + 1, cy + kArm + 1, 2);
  line(dc, cx - kArm, cy + kArm, cx + kArm + 1, cy - kArm - 1, 2);
}

}  // namespace shell
