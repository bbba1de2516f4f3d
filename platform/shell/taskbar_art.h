// The taskbar's pictures: its band, the Start flag, its texts and the OK and × buttons.
#pragma once
#include <string>

#include "windows.h"

namespace shell {

void paintTaskbarBackground(HDC dc, const RECT& band);
void paintStartFlag(HDC dc, const RECT& button);
// White text, bold for the title, vertically centred in AREA with ALIGNMENT (DT_LEFT or DT_RIGHT, and any
// DrawTextW flags such as DT_END_ELLIPSIS).
void paintTaskbarText(HDC dc, const RECT& area, const std::wstring& text, bool bold, UINT alignment);
void paintOkButton(HDC dc, const RECT& button);
void paintCloseButton(HDC dc, const RECT& button);

}  // namespace shell
