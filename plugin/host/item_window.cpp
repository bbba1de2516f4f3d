// The item window's procedure: a fixed table of (message, handler) pairs searched in order.
#include <windows.h>
#include <todaycmn.h>
#include <windbase.h>

#include "host/handlers.h"

const WCHAR kItemClassName[] = L"NorvaneWnd";

namespace {

using Handler = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MessageEntry {
  UINT message;
  Handler handler;
};

const MessageEntry kMessageTable[] = {
    {WM_CREATE, onCreate},
    {WM_PAINT, onPaint},
    {WM_LBUTTONUP, onStylusUp},
    {WM_LBUTTONDOWN, onStylusDown},
    {WM_TODAYCUSTOM_CLEARCACHE, onClearCache},
    {WM_TODAYCUSTOM_QUERYREFRESHCACHE, onQueryRefreshCache},
    {WM_ERASEBKGND, onEraseBackground},
    {WM_DBNOTIFICATION, onDatabaseNotification},
    {WM_DESTROY, onDestroy},
    {WM_TIMER, onTimer},
    {WM_COMMAND, onCommand},
};

}  // namespace

LRESULT CALLBACK itemWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (const MessageEntry& entry : kMessageTable)
    if (entry.message == message) return entry.handler(window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

// The item keeps no cache for the Today screen.
LRESULT onClearCache(HWND, UINT, WPARAM, LPARAM) { return 0; }
