// The controls' shared pieces and the registration of their classes at device start.
#include "user/controls.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "kernel/device.h"
#include "user/popup_menu.h"

namespace user::controls {

namespace {

struct ControlStates : device::Component {
  std::unordered_map<HWND, std::unique_ptr<ControlState>> byWindow;
  std::vector<const StateHandOver*> handOvers;  // in flight, newest last
};

ControlStates& states() { return device::current().component<ControlStates>(); }

}  // namespace

LRESULT CALLBACK dialogClassProcedure(HWND, UINT, WPARAM, LPARAM);
// Bytes a dialog keeps in its window: its message result, its procedure and a user value.
constexpr int kDialogExtraBytes = 3 * sizeof(LONG_PTR);

namespace {
// The predefined classes exist from the moment the device starts, as on the device.
const bool registered = [] {
  device::registerBootCheck([](device::Device&, std::string*) {
    registerDeviceClass(kButtonClass, buttonProcedure, CS_GLOBALCLASS);
    registerDeviceClass(kEditClass, editProcedure, CS_GLOBALCLASS);
    registerDeviceClass(kStaticClass, staticProcedure, CS_GLOBALCLASS);
    registerDeviceClass(kComboBoxClass, comboBoxProcedure, CS_GLOBALCLASS);
    registerDeviceClass(kComboListClass, comboListProcedure, CS_GLOBALCLASS);
    registerDeviceClass(kDialogClass, dialogClassProcedure, CS_GLOBALCLASS, kDialogExtraBytes);
    registerDeviceClass(popups::kPopupMenuClass, popups::popupMenuProcedure, CS_GLOBALCLASS);
    registerDeviceClass(popups::kMessageBoxClass, popups::messageBoxProcedure, CS_GLOBALCLASS);
    return true;
  });
  return true;
}();
}  // namespace

bool registerDeviceClass(const wchar_t* name, WNDPROC procedure, UINT style, int extra) {
  WNDCLASSW wc{};
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.cbWndExtra = extra;
  wc.lpszClassName = name;
  DWORD callersError = GetLastError();
  if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  SetLastError(callersError);
  return true;
}

ControlState* findState(HWND window) {
  auto& map = states().byWindow;
  auto it = map.find(window);
  return it == map.end() ? nullptr : it->second.get();
}

void attachState(HWND window, std::unique_ptr<ControlState> state) { states().byWindow[window] = std::move(state); }

void detachState(HWND window) { states().byWindow.erase(window); }

StateHandOver::StateHandOver(std::unique_ptr<ControlState> state) : state_(std::move(state)) {
  states().handOvers.push_back(this);
}

StateHandOver::~StateHandOver() {
  auto& inFlight = states().handOvers;
  inFlight.erase(std::remove(inFlight.begin(), inFlight.end(), this), inFlight.end());
}

StateHandOver* StateHandOver::inFlight(LPARAM createStruct) {
  const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(createStruct);
  if (!cs || !cs->lpCreateParams) return nullptr;
  auto& handOvers = states().handOvers;
  auto it = std::find(handOvers.begin(), handOvers.end(), cs->lpCreateParams);
  return it == handOvers.end() ? nullptr : static_cast<StateHandOver*>(cs->lpCreateParams);
}

HWND topLevelOwner(HWND window) {
  while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
  return window == GetDesktopWindow() ? nullptr : window;
}

LRESULT fontMessage(HWND window, ControlState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
  if (state) state->font = reinterpret_cast<HFONT>(wParam);
  if (lParam) InvalidateRect(window, nullptr, TRUE);
  return 0;
}

std::optional<LRESULT> paintMessage(HWND window, UINT message, void (*paint)(HWND)) {
  if (message == WM_PAINT) {
    paint(window);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return std::nullopt;
}

LRESULT setTextAndRedraw(HWND window, WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProcW(window, WM_SETTEXT, wParam, lParam);
  InvalidateRect(window, nullptr, TRUE);
  return result;
}

void notifyParent(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetWindowLongW(control, GWL_ID), code),
               reinterpret_cast<LPARAM>(control));
}

LOGFONTW systemFontDescription(int points, bool bold) {
  LOGFONTW font{};
  // The display's resolution, as GetDeviceCaps(LOGPIXELSY) gives it, without a DC that may not be had.
  int dpi = device::current().settings().dpi;
  font.lfHeight = -((points * dpi + 36) / 72);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  const wchar_t face[] = L"Tahoma";
  std::copy(face, face + sizeof face / sizeof face[0], font.lfFaceName);
  return font;
}

namespace {

HFONT createSystemFont() {
  LOGFONTW description = systemFontDescription();
  return CreateFontIndirectW(&description);
}

}  // namespace

FontSelection::FontSelection(HDC dc, HFONT font)
    : owned_(font ? nullptr : createSystemFont()), selection_(dc, font ? font : owned_.get()) {}

FontSelection::FontSelection(HDC dc, const LOGFONTW& description)
    : owned_(CreateFontIndirectW(&description)), selection_(dc, owned_.get()) {}

void fillRect(HDC dc, const RECT& rect, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.get());
}

void frameRect(HDC dc, const RECT& rect, COLORREF colour) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  fillRect(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, colour);
  fillRect(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  fillRect(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  fillRect(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

void paintScrollArrow(HDC dc, const RECT& area, bool down, bool framed) {
  fillRect(dc, area, kButtonFaceColour);
  if (framed) frameRect(dc, area, kFrameColour);
  int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2 - 1;
  for (int row = 0; row < 3; ++row) {
    int half = down ? 3 - row : row;
    fillRect(dc, RECT{cx - half, cy + row, cx + half + 1, cy + row + 1}, kTextColour);
  }
}

void paintBorder(HWND window) {
  LONG style = GetWindowLongW(window, GWL_STYLE);
  LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  if (!(style & WS_BORDER) && !(exStyle & WS_EX_CLIENTEDGE)) return;
  RECT rect;
  GetWindowRect(window, &rect);
  WholeWindowDC dc(window);
  frameRect(dc.get(), RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, kFrameColour);
  if (exStyle & WS_EX_CLIENTEDGE)
    frameRect(dc.get(), RECT{1, 1, rect.right - rect.left - 1, rect.bottom - rect.top - 1}, kWindowColour);
}

std::wstring windowText(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return text;
}

int lineHeight(HFONT font) {
  WindowDC screen(nullptr);
  TEXTMETRICW metrics{};
  FontSelection selection(screen.get(), font);
  GetTextMetricsW(screen.get(), &metrics);
  return metrics.tmHeight;
}

}  // namespace user::controls
