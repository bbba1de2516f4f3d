// What the standard controls share: per-window state, the font they draw with, notifications, colours.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "unique_handle.h"
#include "windows.h"

namespace user::controls {

// Pocket PC colours of the controls.
inline constexpr COLORREF kWindowColour = RGB(255, 255, 255);
inline constexpr COLORREF kTextColour = RGB(0, 0, 0);
inline constexpr COLORREF kFrameColour = RGB(0, 0, 0);
inline constexpr COLORREF kGrayTextColour = RGB(128, 128, 128);
inline constexpr COLORREF kHighlightColour = RGB(0, 0, 132);
inline constexpr COLORREF kHighlightTextColour = RGB(255, 255, 255);
inline constexpr COLORREF kButtonFaceColour = RGB(222, 222, 222);

// The point size of the system font (Tahoma) that controls without WM_SETFONT draw with.
inline constexpr int kSystemFontPoints = 8;

// Class names of the predefined controls, as the device registers them.
inline constexpr wchar_t kButtonClass[] = L"BUTTON";
inline constexpr wchar_t kEditClass[] = L"EDIT";
inline constexpr wchar_t kStaticClass[] = L"STATIC";
inline constexpr wchar_t kComboBoxClass[] = L"COMBOBOX";
inline constexpr wchar_t kComboListClass[] = L"ComboLBox";
inline constexpr wchar_t kDialogClass[] = L"Dialog";

// Registers one of the device's own window classes (once per device: later calls find it there), leaving the
// last error of the API call that needed it as it was; false, with RegisterClassW's error, when it could not.
bool registerDeviceClass(const wchar_t* name, WNDPROC procedure, UINT style = 0, int extra = 0);

// Everything a control keeps beyond the window itself; one per control window, kept per device.
struct ControlState {
  virtual ~ControlState() = default;
  HFONT font = nullptr;  // from WM_SETFONT; not owned
};

ControlState* findState(HWND window);
void attachState(HWND window, std::unique_ptr<ControlState> state);
void detachState(HWND window);
template <class T>
T* stateOf(HWND window) {
  return dynamic_cast<T*>(findState(window));
}

// A window's state on its way to the window's WM_CREATE, through CreateWindowExW's lpCreateParams (param()).
// What the window does not take goes with the hand-over, so a creation that fails leaves nothing behind.
class StateHandOver {
 public:
  explicit StateHandOver(std::unique_ptr<ControlState> state);
  ~StateHandOver();
  StateHandOver(const StateHandOver&) = delete;
  StateHandOver& operator=(const StateHandOver&) = delete;
  LPVOID param() { return this; }
  // WM_CREATE: WINDOW takes the T handed over in the CREATESTRUCTW at CREATE_STRUCT; false when there is
  // none (a program may create any class with a pointer of its own: only hand-overs in flight count).
  template <class T>
  static bool adopt(HWND window, LPARAM createStruct) {
    StateHandOver* handOver = inFlight(createStruct);
    if (!handOver || !dynamic_cast<T*>(handOver->state_.get())) return false;
    attachState(window, std::move(handOver->state_));
    return true;
  }

 private:
  static StateHandOver* inFlight(LPARAM createStruct);
  std::unique_ptr<ControlState> state_;
};

// The top-level window that owns what WINDOW opens (a dialog, a box, a list, a menu); null for the desktop and
// for nothing, so the desktop (the Today screen's items are its children) is never disabled.
HWND topLevelOwner(HWND window);

// WM_SETFONT (the font is kept, not owned; a redraw when lParam asks) and WM_GETFONT, as the controls answer them.
LRESULT fontMessage(HWND window, ControlState* state, UINT message, WPARAM wParam, LPARAM lParam);

// WM_PAINT given to PAINT, and WM_ERASEBKGND answered without erasing, as PAINT covers the whole client area;
// nothing for any other message.
std::optional<LRESULT> paintMessage(HWND window, UINT message, void (*paint)(HWND));

// How a window of the device comes by its state at WM_CREATE.
enum class StateMade {
  Fresh,       // a new State of its own
  HandedOver,  // the State its creator handed over (StateHandOver); creation fails without one
};

// The messages the device's own windows answer alike, before their own: WM_CREATE attaches their State,
// WM_DESTROY drops it, paintMessage, and the font messages. Nothing for any other message.
template <class State>
std::optional<LRESULT> commonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void (*paint)(HWND),
                                     StateMade made = StateMade::Fresh) {
  switch (message) {
    case WM_CREATE:
      if (made == StateMade::HandedOver) return StateHandOver::adopt<State>(window, lParam) ? 0 : -1;
      attachState(window, std::make_unique<State>());
      return 0;
    case WM_DESTROY:
      detachState(window);
      return 0;
    case WM_SETFONT:
    case WM_GETFONT:
      return fontMessage(window, findState(window), message, wParam, lParam);
    default:
      return paintMessage(window, message, paint);
  }
}

// WM_SETTEXT through the default handling, then the control drawn again with its new text.
LRESULT setTextAndRedraw(HWND window, WPARAM wParam, LPARAM lParam);

// WM_COMMAND with the control's identifier and CODE to its parent.
void notifyParent(HWND control, UINT code);

// A system-font description at the device's resolution (Tahoma, POINTS).
LOGFONTW systemFontDescription(int points = kSystemFontPoints, bool bold = false);

// Selects the control's font into DC (or a system font it creates and deletes) and puts the old one back.
class FontSelection {
 public:
  FontSelection(HDC dc, HFONT font);
  // A font made from DESCRIPTION for one drawing, deleted when it goes.
  FontSelection(HDC dc, const LOGFONTW& description);
  // False when the font could not be made or selected (the last error says why); DC keeps its font then.
  explicit operator bool() const { return static_cast<bool>(selection_); }

 private:
  // Order matters: the old font goes back into the DC before the owned one is deleted.
  UniqueFont owned_;
  SelectedObject selection_;
};

void fillRect(HDC dc, const RECT& rect, COLORREF colour);

// One paint of a window of the device: BeginPaint, the client area filled with BACKGROUND, then
// DRAW(dc, client) with text drawn over what is there, EndPaint.
template <class Draw>
void paintClient(HWND window, COLORREF background, Draw&& draw) {
  PaintScope paint(window);
  RECT client;
  GetClientRect(window, &client);
  fillRect(paint.dc(), client, background);
  SetBkMode(paint.dc(), TRANSPARENT);
  draw(paint.dc(), client);
}

// A one-pixel frame just inside RECT.
void frameRect(HDC dc, const RECT& rect, COLORREF colour);
// An arrow button (a combo box's drop-down, a list's or a tall menu's scroll arrows): the face, a frame
// when FRAMED, a small triangle pointing up or down.
void paintScrollArrow(HDC dc, const RECT& area, bool down, bool framed);
// The one-pixel border of a control with WS_BORDER, drawn in its non-client area.
void paintBorder(HWND window);

// The control's text, as its window holds it.
std::wstring windowText(HWND window);
// The height of a line of the font (tmHeight), measured on the screen.
int lineHeight(HFONT font);

// Control procedures, registered as global classes of the device at its start.
LRESULT CALLBACK buttonProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK staticProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK editProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK comboBoxProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK comboListProcedure(HWND, UINT, WPARAM, LPARAM);

}  // namespace user::controls
