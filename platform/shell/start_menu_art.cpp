// The Start menu's pictures as small pixel drawings in the device's colours.
#include "shell/start_menu_art.h"

#include "user/controls.h"

namespace shell {
namespace {

constexpr COLORREF kOutline = RGB(64, 64, 64);
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(214, 40, 40);
constexpr COLORREF kBlue = RGB(40, 96, 200);
constexpr COLORREF kYellow = RGB(255, 204, 0);
constexpr COLORREF kGreen = RGB(40, 160, 60);
constexpr COLORREF kGrey = RGB(160, 160, 160);
constexpr COLORREF kSkin = RGB(240, 190, 150);

struct Pen {
  HDC dc;
  int x, y;
  void box(int left, int top, int right, int bottom, COLORREF colour) const {
    user::controls::fillRect(dc, RECT{x + left, y + top, x + right, y + bottom}, colour);
  }
  void framed(int left, int top, int right, int bottom, COLORREF face) const {
    box(left, top, right, bottom, kOutline);
    box(left + 1, top + 1, right - 1, bottom - 1, face);
  }
};

void today(const Pen& p) {
  p.box(7, 0, 9, 3, kYellow);
  p.box(7, 13, 9, 16, kYellow);
  p.box(0, 7, 3, 9, kYellow);
  p.box(13, 7, 16, 9, kYellow);
  p.box(4, 4, 12, 12, RGB(240, 150, 0));
  p.box(5, 5, 11, 11, kYellow);
}

void calendar(const Pen& p) {
  p.framed(1, 1, 15, 15, kPaper);
  p.box(2, 2, 14, 5, kRed);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) p.box(3 + column * 3, 7 + row * 3, 5 + column * 3, 8 + row * 3, kGrey);
}

void contacts(const Pen& p) {
  p.framed(0, 3, 16, 14, kPaper);
  p.box(3, 5, 7, 9, kSkin);
  p.box(2, 9, 8, 12, kBlue);
  p.box(9, 6, 14, 7, kGrey);
  p.box(9, 9, 14, 10, kGrey);
}

void tasks(const Pen& p) {
  p.framed(2, 1, 14, 16, kPaper);
  p.box(5, 0, 11, 3, kGrey);
  // The tick.
  p.box(4, 9, 6, 11, kGreen);
  p.box(6, 10, 8, 13, kGreen);
  p.box(8, 8, 10, 11, kGreen);
  p.box(10, 5, 12, 9, kGreen);
}

void settings(const Pen& p) {
  p.framed(1, 1, 15, 15, RGB(220, 220, 220));
  for (int slider = 0; slider < 3; ++slider) {
    int x = 4 + slider * 4;
    p.box(x, 3, x + 1, 13, kOutline);
    int knob = slider == 1 ? 9 : 5;
    p.box(x - 1, knob, x + 2, knob + 2, kBlue);
  }
}

void program(const Pen& p) {
  p.framed(0, 2, 16, 15, kPaper);
  p.box(1, 3, 15, 6, kBlue);
  p.box(3, 8, 13, 9, kGrey);
  p.box(3, 11, 10, 12, kGrey);
}

}  // namespace

void paintStartIcon(HDC dc, StartIcon icon, int x, int y) {
  Pen pen{dc, x, y};
  switch (icon) {
    case StartIcon::Today: today(pen); break;
    case StartIcon::Calendar: calendar(pen); break;
    case StartIcon::Contacts: contacts(pen); break;
    case StartIcon::Tasks: tasks(pen); break;
    case StartIcon::Settings: settings(pen); break;
    case StartIcon::Program: program(pen); break;
  }
}

}  // namespace shell
