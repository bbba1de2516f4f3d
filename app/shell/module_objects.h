// The application's global state, one of each for the life of the process.
#pragma once
#include <windows.h>
#include <aygshell.h>

#include "page/search_page.h"
#include "shell/title_band.h"

extern HINSTANCE appInstance;
extern SHACTIVATEINFO activation;
extern HWND menuBar;
extern HWND searchPageWindow;
extern TitleBand titleBand;
extern SearchPage searchPage;
