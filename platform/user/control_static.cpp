// The STATIC control: a text aligned left, centred or right (with the "&" prefix rule unless SS_NOPREFIX), or an icon.
#include "gdi/gdi_state.h"
#include "user/controls.h"

namespace user::controls {

namespace {

struct StaticState : ControlState {
  HICON icon = nullptr;  // STM_SETICON; not owned
};

StaticState* stateFor(HWND window) { return stateOf<StaticState>(window); }

UINT textFormat(LONG style) {
  UINT format = DT_WORDBREAK;
  switch (style & 0x1F) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    case SS_LEFTNOWORDWRAP: format = DT_SINGLELINE; break;
    default: break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

void onPaint(HWND window) {
  paintClient(window, kWindowColour, [&](HDC dc, RECT client) {
    LONG style = GetWindowLongW(window, GWL_STYLE);
    StaticState* state = stateFor(window);
    if ((style & 0x1F) == SS_ICON) {
      if (state && state->icon) DrawIconEx(dc, 0, 0, state->icon, 0, 0, 0, nullptr, DI_NORMAL);
      return;
    }
    std::wstring text = windowText(window);
    FontSelection font(dc, state ? state->font : nullptr);
    SetTextColor(dc, (style & WS_DISABLED) ? kGrayTextColour : kTextColour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, textFormat(style));
  });
  paintBorder(window);
}

}  // namespace

LRESULT CALLBACK staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answered = commonMessage<StaticState>(window, message, wParam, lParam, onPaint)) return *answered;
  switch (message) {
    case STM_SETICON: {
      StaticState* state = stateFor(window);
      if (!state) return 0;
      HICON previous = state->icon;
      state->icon = reinterpret_cast<HICON>(wParam);
      // An icon control ignores the size it was made with and takes the icon's, as CE documents SS_ICON.
      if (const gdi::IconObject* icon = state->icon ? gdi::state().icons.find(state->icon) : nullptr)
        SetWindowPos(window, nullptr, 0, 0, icon->width, icon->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_SETTEXT:
      return setTextAndRedraw(window, wParam, lParam);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace user::controls
