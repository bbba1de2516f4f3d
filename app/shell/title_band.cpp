// The title band: light fill, the date at the moment the window was made, the tab image and its open base line.
#include "shell/title_band.h"

#include "drawing/app_drawing.h"
#include "resources/app_resources.h"

namespace {

constexpr int kBandWidth = 240, kBandHeight = 28;
constexpr int kTabX = 195, kTabWidth = 45;
constexpr int kDateChars = 254;
constexpr COLORREF kBandBackground = RGB(212, 222, 244);
constexpr COLORREF kDateColour = RGB(103, 116, 148);
constexpr COLORREF kBaseLineColour = RGB(120, 149, 202);

}  // namespace

void TitleBand::create(HWND window, HINSTANCE instance) {
  WindowDC dc(window);
  if (!surface_.create(dc.get(), kBandWidth, kBandHeight)) return;
  loadImage(tab_, dc.get(), instance, IDB_SEARCH_TAB);
  draw(surface_.dc());
}

void TitleBand::draw(HDC dc) {
  fillArea(dc, 0, 0, kBandWidth, kBandHeight, kBandBackground);
  SYSTEMTIME now;
  GetLocalTime(&now);
  WCHAR date[kDateChars] = {0};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &now, NULL, date, kDateChars);
  drawTextIn(dc, tahomaFont(13, 0), kDateColour, date, RECT{4, 8, kBandWidth, kBandHeight}, DT_INTERNAL);
  copyImage(dc, kTabX, 0, kTabWidth, kBandHeight, tab_);
  const POINT left[] = {{1, 27}, {195, 27}};
  const POINT right[] = {{238, 27}, {239, 27}};
  drawPolyline(dc, kBaseLineColour, left, 2);
  drawPolyline(dc, kBaseLineColour, right, 2);
}

void TitleBand::paint(HDC dc) const {
  if (!surface_.empty()) BitBlt(dc, 0, 0, kBandWidth, kBandHeight, surface_.dc(), 0, 0, SRCCOPY);
}

void TitleBand::release() {
  tab_.release();
  surface_.release();
}
