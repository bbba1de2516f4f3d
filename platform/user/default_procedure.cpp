// What DefWindowProcW does with each message it knows; 0 for the rest.
#include "user/default_procedure.h"

#include <algorithm>
#include <cstring>

#include "user/dialog_manager.h"
#include "unique_handle.h"

namespace user {

namespace {

// A class brush below this is a system colour index plus one, which no class of the programs uses.
constexpr ULONG_PTR kSystemColourBrushLimit = 64;

LRESULT eraseBackground(Window* window, HDC dc) {
  HBRUSH brush = window->windowClass->background;
  if (!brush || reinterpret_cast<ULONG_PTR>(brush) < kSystemColourBrushLimit) return 0;
  RECT client = windows().clientRect(window);
  FillRect(dc, &client, brush);
  return 1;
}

LRESULT setText(Window* window, LPARAM lParam) {
  window->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
  // The title bar shows the new text at once.
  windows().invalidateFrame(window);
  paintFrame(window);
  return TRUE;
}

LRESULT copyText(const Window* window, WPARAM capacity, LPARAM lParam) {
  if (capacity == 0 || !lParam) return 0;
  size_t count = std::min<size_t>(window->text.size(), capacity - 1);
  auto* buffer = reinterpret_cast<LPWSTR>(lParam);
  std::memcpy(buffer, window->text.data(), count * sizeof(WCHAR));
  buffer[count] = L'\0';
  return static_cast<LRESULT>(count);
}

}  // namespace

LRESULT defaultProcedure(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND handle = window->handle;
  switch (message) {
    case WM_ERASEBKGND:
      return eraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PaintScope validated(handle);
      return 0;
    }
    case WM_SETTEXT:
      return setText(window, lParam);
    case WM_NCPAINT:
      if (window->hasDrawnFrame()) dialogs::paintCaption(handle);
      return 0;
    case WM_GETTEXT:
      return copyText(window, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(handle);
      return 0;
    default:
      return 0;
  }
}

}  // namespace user
