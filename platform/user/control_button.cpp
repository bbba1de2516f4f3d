// The BUTTON control: push buttons, check boxes (automatic or not, text left or right of the box) and group boxes.
#include "user/controls.h"

namespace user::controls {

namespace {

constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4;

struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pressed = false;   // the stylus went down on it and is still on it
  bool tracking = false;  // the stylus went down on it and is still down
};

ButtonState* stateFor(HWND window) { return stateOf<ButtonState>(window); }

LONG buttonType(HWND window) { return GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK; }

bool isCheckBox(LONG type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
         type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

UINT horizontalFormat(LONG style, UINT fallback) {
  switch (style & BS_CENTER) {
    case BS_LEFT: return DT_LEFT;
    case BS_RIGHT: return DT_RIGHT;
    case BS_CENTER: return DT_CENTER;
    default: return fallback;
  }
}

void paintCheckBox(HWND window, HDC dc, const RECT& client, ButtonState& state) {
  LONG style = GetWindowLongW(window, GWL_STYLE);
  bool leftText = style & BS_LEFTTEXT;
  int boxTop = (client.bottom - kBoxSize) / 2;
  RECT box = leftText ? RECT{client.right - kBoxSize, boxTop, client.right, boxTop + kBoxSize}
                      : RECT{0, boxTop, kBoxSize, boxTop + kBoxSize};
  frameRect(dc, box, kFrameColour);
  if (state.check != BST_UNCHECKED) {
    // A tick of two strokes inside the box.
    UniquePen pen(CreatePen(PS_SOLID, 1, kTextColour));
    SelectedObject selected(dc, pen.get());
    for (int dy = 0; dy < 2; ++dy) {
      POINT tick[] = {{box.left + 3, box.top + 6 + dy}, {box.left + 5, box.top + 8 + dy}, {box.left + 10, box.top + 3 + dy}};
      Polyline(dc, tick, 3);
    }
  }
  RECT text = leftText ? RECT{0, 0, box.left - kBoxGap, client.bottom} : RECT{box.right + kBoxGap, 0, client.right, client.bottom};
  std::wstring caption = windowText(window);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | horizontalFormat(style, DT_LEFT));
}

void paintPushButton(HWND window, HDC dc, const RECT& client, ButtonState& state) {
  fillRect(dc, client, state.pressed ? kFrameColour : kButtonFaceColour);
  frameRect(dc, client, kFrameColour);
  if (state.pressed) SetTextColor(dc, kWindowColour);
  std::wstring caption = windowText(window);
  RECT text = client;
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | horizontalFormat(GetWindowLongW(window, GWL_STYLE), DT_CENTER));
}

void paintGroupBox(HWND window, HDC dc, const RECT& client) {
  std::wstring caption = windowText(window);
  int half = lineHeight(stateFor(window)->font) / 2;
  frameRect(dc, RECT{client.left, client.top + half, client.right, client.bottom}, kFrameColour);
  RECT text{client.left + 6, client.top, client.right - 6, client.top + 2 * half};
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, kWindowColour);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT);
}

void onPaint(HWND window) {
  paintClient(window, kWindowColour, [&](HDC dc, const RECT& client) {
    ButtonState* state = stateFor(window);
    if (!state) return;
    FontSelection font(dc, state->font);
    SetTextColor(dc, IsWindowEnabled(window) ? kTextColour : kGrayTextColour);
    LONG type = buttonType(window);
    if (isCheckBox(type))
      paintCheckBox(window, dc, client, *state);
    else if (type == BS_GROUPBOX)
      paintGroupBox(window, dc, client);
    else
      paintPushButton(window, dc, client, *state);
  });
  paintBorder(window);
}

void setCheck(HWND window, UINT check) {
  ButtonState* state = stateFor(window);
  if (!state || state->check == check) return;
  state->check = check;
  InvalidateRect(window, nullptr, TRUE);
}

// What a completed tap (or the space key) does: an automatic box toggles, then the parent hears BN_CLICKED.
void click(HWND window) {
  ButtonState* state = stateFor(window);
  if (!state) return;
  LONG type = buttonType(window);
  if (type == BS_AUTOCHECKBOX) setCheck(window, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  if (type == BS_AUTO3STATE) setCheck(window, (state->check + 1) % 3);
  if (type == BS_AUTORADIOBUTTON) setCheck(window, BST_CHECKED);
  notifyParent(window, BN_CLICKED);
}

bool inside(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

void setPressed(HWND window, ButtonState& state, bool pressed) {
  if (state.pressed == pressed) return;
  state.pressed = pressed;
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answered = commonMessage<ButtonState>(window, message, wParam, lParam, onPaint)) return *answered;
  ButtonState* state = stateFor(window);
  switch (message) {
    case WM_SETTEXT:
      return setTextAndRedraw(window, wParam, lParam);
    case BM_GETCHECK:
      return state && isCheckBox(buttonType(window)) ? state->check : BST_UNCHECKED;
    case BM_SETCHECK:
      if (isCheckBox(buttonType(window))) setCheck(window, static_cast<UINT>(wParam) & 3);
      return 0;
    case BM_GETSTATE:
      return state ? (state->check | (state->pressed ? BST_PUSHED : 0)) : 0;
    case BM_CLICK:
      click(window);
      return 0;
    case WM_LBUTTONDOWN:
      if (!state) return 0;
      if (buttonType(window) != BS_GROUPBOX) SetFocus(window);
      state->tracking = true;
      setPressed(window, *state, true);
      SetCapture(window);
      return 0;
    case WM_MOUSEMOVE:
      if (state && state->tracking) setPressed(window, *state, inside(window, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!state || !state->tracking) return 0;
      bool hit = inside(window, lParam);
      state->tracking = false;
      setPressed(window, *state, false);
      ReleaseCapture();
      if (hit && buttonType(window) != BS_GROUPBOX) click(window);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (state && state->tracking && reinterpret_cast<HWND>(lParam) != window) {
        state->tracking = false;
        setPressed(window, *state, false);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) click(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace user::controls
