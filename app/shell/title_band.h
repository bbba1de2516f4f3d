// The 240 x 28 band at the top of the main window: today's long date and the search tab, drawn once.
#pragma once
#include <windows.h>
#include <unique_handle.h>

class TitleBand {
 public:
  TitleBand() = default;
  TitleBand(const TitleBand&) = delete;
  TitleBand& operator=(const TitleBand&) = delete;

  // Makes the band's surface compatible with WINDOW, loads the tab image and draws the band.
  void create(HWND window, HINSTANCE instance);
  // Copies the band to (0, 0) of DC.
  void paint(HDC dc) const;
  void release();

 private:
  void draw(HDC dc);

  BitmapDC surface_;
  BitmapDC tab_;
};
