// Modal dialogs: creation from the template in dialog units, the dialog procedure's return convention,
// the title bar with its OK button, the keyboard of the dialog and the modal loop.
#include "user/dialog_manager.h"

#include <algorithm>
#include <vector>

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "resources/module_resources.h"
#include "user/control_queries.h"
#include "user/controls.h"
#include "user/input.h"
#include "user/modal_loop.h"
#include "user/window_manager.h"

namespace user::controls {
LRESULT CALLBACK dialogClassProcedure(HWND, UINT, WPARAM, LPARAM);
}

namespace user::dialogs {

using controls::ControlState;
using controls::stateOf;

namespace {

constexpr COLORREF kCaptionColour = RGB(0, 0, 132);
constexpr COLORREF kCaptionTextColour = RGB(255, 255, 255);
constexpr int kOkButtonWidth = 26;
constexpr wchar_t kOkButtonText[] = L"ok";
constexpr wchar_t kAverageWidthSample[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// A plain template stores control identifiers as WORDs; 0xFFFF is IDC_STATIC.
constexpr uint32_t kStaticWordId = 0xFFFF;

struct DialogState : ControlState {
  DLGPROC procedure = nullptr;
  UniqueFont ownedFont;
  SIZE units{4, 8};
  bool ended = false;
  INT_PTR result = 0;
  HWND lastFocus = nullptr;
  bool okPressed = false;
  std::wstring caption;
  std::vector<HWND> controls;  // in template order, which is the tab order
};

struct DialogStack : device::Component {
  std::vector<HWND> modal;
};

DialogStack& stack() { return device::current().component<DialogStack>(); }

DialogState* stateFor(HWND dialog) { return stateOf<DialogState>(dialog); }

// Pocket PC devices carry only Tahoma, which stands in for every face a template names.
HFONT createDialogFont(const resources::DialogTemplate& dialog) {
  LOGFONTW font = controls::systemFontDescription(dialog.hasFont ? dialog.pointSize : controls::kSystemFontPoints);
  if (dialog.hasFont) {
    font.lfWeight = dialog.weight ? dialog.weight : FW_NORMAL;
    font.lfItalic = dialog.italic;
    font.lfCharSet = dialog.charset;
  }
  return CreateFontIndirectW(&font);
}

SIZE measureUnits(HFONT font) {
  WindowDC screenGuard(nullptr);
  HDC screen = screenGuard.get();
  SIZE units{4, 8};
  {
    controls::FontSelection selection(screen, font);
    SIZE extent{};
    TEXTMETRICW metrics{};
    GetTextExtentPoint32W(screen, kAverageWidthSample, 52, &extent);
    GetTextMetricsW(screen, &metrics);
    units.cx = (extent.cx / 26 + 1) / 2;
    units.cy = metrics.tmHeight;
  }
  return units;
}

RECT toPixels(SIZE units, int x, int y, int cx, int cy) {
  return dialogUnitsToPixels(units, RECT{x, y, x + cx, y + cy});
}

void logLine(const std::string& line) { device::eventLog().append(line); }

std::string quotedText(const std::wstring& text) { return "\"" + device::narrow(text) + "\""; }

// The controls in template order (the window list keeps z-order, which need not be the same).
std::vector<HWND> controlsOf(HWND dialog) {
  std::vector<HWND> out;
  if (DialogState* state = stateOf<DialogState>(dialog))
    for (HWND control : state->controls)
      if (IsWindow(control)) out.push_back(control);
  return out;
}

bool isTabStop(HWND control) {
  return (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(control) && IsWindowEnabled(control);
}

HWND firstTabStop(HWND dialog) {
  for (HWND control : controlsOf(dialog))
    if (isTabStop(control)) return control;
  return nullptr;
}

void moveFocus(HWND dialog, bool backwards) {
  std::vector<HWND> stops;
  for (HWND h : controlsOf(dialog))
    if (isTabStop(h)) stops.push_back(h);
  if (stops.empty()) return;
  HWND focus = GetFocus();
  auto it = std::find(stops.begin(), stops.end(), focus);
  size_t at = it == stops.end() ? 0 : static_cast<size_t>(it - stops.begin());
  size_t next = it == stops.end() ? 0 : (backwards ? (at + stops.size() - 1) : (at + 1)) % stops.size();
  SetFocus(stops[next]);
}

bool inDialog(HWND dialog, HWND window) { return window == dialog || IsChild(dialog, window); }

// The keys a dialog takes for itself before its controls see them: Enter, Escape and Tab.
bool dialogKey(HWND dialog, MSG& msg) {
  if (msg.message != WM_KEYDOWN || !inDialog(dialog, msg.hwnd)) return false;
  // An open drop-down list takes Enter (to choose) and Escape (to close) before the dialog does.
  if ((msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) && controls::comboDroppedList(msg.hwnd)) return false;
  switch (msg.wParam) {
    case VK_RETURN:
      if ((GetWindowLongW(msg.hwnd, GWL_STYLE) & ES_WANTRETURN) && msg.hwnd != dialog) return false;
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return true;
    case VK_ESCAPE:
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return true;
    case VK_TAB:
      moveFocus(dialog, keyIsDown(VK_SHIFT));
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- title bar

namespace {

RECT captionRect(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return RECT{0, 0, rect.right - rect.left, GetSystemMetrics(SM_CYCAPTION)};
}

bool hasCaption(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; }

bool hasOkButton(HWND window) { return hasCaption(window) && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN); }

RECT okButtonRect(HWND window) {
  RECT caption = captionRect(window);
  return RECT{caption.right - kOkButtonWidth - 2, caption.top + 2, caption.right - 2, caption.bottom - 2};
}

// Client coordinates of a stylus message as window coordinates.
POINT toWindow(HWND window, LPARAM lParam) {
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(window, &point);
  RECT rect;
  GetWindowRect(window, &rect);
  return POINT{point.x - rect.left, point.y - rect.top};
}

bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

void paintCaption(HWND window) {
  if (!hasCaption(window)) return;
  WholeWindowDC dcGuard(window);
  HDC dc = dcGuard.get();
  RECT caption = captionRect(window);
  controls::fillRect(dc, caption, kCaptionColour);
  LOGFONTW description = controls::systemFontDescription(9);
  description.lfWeight = FW_BOLD;
  controls::FontSelection font(dc, description);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kCaptionTextColour);
  std::wstring title = controls::windowText(window);
  RECT text{caption.left + 6, caption.top, caption.right - (hasOkButton(window) ? kOkButtonWidth + 6 : 2), caption.bottom};
  DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (hasOkButton(window)) {
    RECT button = okButtonRect(window);
    DialogState* state = stateFor(window);
    bool pressed = state && state->okPressed;
    controls::fillRect(dc, button, pressed ? kCaptionTextColour : kCaptionColour);
    controls::frameRect(dc, button, kCaptionTextColour);
    SetTextColor(dc, pressed ? kCaptionColour : kCaptionTextColour);
    DrawTextW(dc, kOkButtonText, 2, &button, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  // A frame under the title bar, as the window's border.
  RECT whole;
  GetWindowRect(window, &whole);
  if (GetWindowLongW(window, GWL_STYLE) & WS_BORDER)
    controls::frameRect(dc, RECT{0, 0, whole.right - whole.left, whole.bottom - whole.top}, controls::kFrameColour);
}

std::optional<RECT> captionOkButtonOnScreen(HWND dialog) {
  if (!IsWindow(dialog) || !hasOkButton(dialog)) return std::nullopt;
  RECT rect;
  GetWindowRect(dialog, &rect);
  RECT button = okButtonRect(dialog);
  return RECT{rect.left + button.left, rect.top + button.top, rect.left + button.right, rect.top + button.bottom};
}

// ---------------------------------------------------------------- creation and the modal loop

namespace {

bool createControls(HWND dialog, HINSTANCE instance, const resources::DialogTemplate& dialogTemplate, HFONT font,
                    SIZE units) {
  for (const resources::DialogItem& item : dialogTemplate.items) {
    std::wstring className = item.className();
    std::wstring text = item.title.isName() ? item.title.name : std::wstring();
    RECT rect = toPixels(units, item.x, item.y, item.cx, item.cy);
    int id = static_cast<int>(item.id);
    if (!dialogTemplate.extended && item.id == kStaticWordId) id = IDC_STATIC;
    const void* creationData = item.creationData.empty() ? nullptr : item.creationData.data();
    HWND control = CreateWindowExW(item.exStyle, className.c_str(), text.c_str(), item.style | WS_CHILD, rect.left,
                                   rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                   const_cast<void*>(creationData));
    if (!control) return false;
    if (DialogState* state = stateOf<DialogState>(dialog)) state->controls.push_back(control);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!item.title.isName() && item.isClass(resources::ControlClass::Static) &&
        (item.style & 0x1F) == SS_ICON) {
      HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(item.title.ordinal));
      if (icon) SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
  }
  return true;
}

// Where the dialog goes: DS_CENTER centres it on the screen; otherwise its position is taken from the
// owner's client area (the screen with DS_ABSALIGN or without an owner).
POINT placement(HWND owner, const resources::DialogTemplate& dialogTemplate, const RECT& windowRect, SIZE units) {
  RECT pixels = toPixels(units, dialogTemplate.x, dialogTemplate.y, 0, 0);
  POINT origin{pixels.left, pixels.top};
  if (dialogTemplate.style & DS_CENTER) {
    origin.x = (GetSystemMetrics(SM_CXSCREEN) - (windowRect.right - windowRect.left)) / 2;
    origin.y = (GetSystemMetrics(SM_CYSCREEN) - (windowRect.bottom - windowRect.top)) / 2;
    return origin;
  }
  if (owner && !(dialogTemplate.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
  return origin;
}

HWND createDialog(HINSTANCE instance, const resources::DialogTemplate& dialogTemplate, HWND owner, DLGPROC procedure,
                  LPARAM initParam) {
  auto state = std::make_unique<DialogState>();
  state->procedure = procedure;
  state->ownedFont.reset(createDialogFont(dialogTemplate));
  state->units = measureUnits(state->ownedFont.get());
  state->caption = dialogTemplate.title;
  HFONT font = state->ownedFont.get();
  SIZE units = state->units;

  DWORD style = dialogTemplate.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
  if (!(style & WS_POPUP)) style |= WS_POPUP;
  RECT client = toPixels(units, 0, 0, dialogTemplate.cx, dialogTemplate.cy);
  RECT frame = client;
  // The frame around the client area, as the window manager insets it: a border (or a dialog frame) on each
  // side, and the title bar.
  int edge = (style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : (style & WS_DLGFRAME) ? GetSystemMetrics(SM_CXDLGFRAME) : 0;
  frame.right += 2 * edge;
  frame.bottom += 2 * edge;
  if ((style & WS_CAPTION) == WS_CAPTION) frame.bottom += GetSystemMetrics(SM_CYCAPTION);
  POINT at = placement(owner, dialogTemplate, frame, units);

  // The dialog's state goes with it from its first message; WM_CREATE takes it over.
  HWND dialog = nullptr;
  {
    controls::StateHandOver handOver(std::move(state));
    dialog = CreateWindowExW(dialogTemplate.exStyle, controls::kDialogClass, dialogTemplate.title.c_str(), style,
                             at.x, at.y, frame.right, frame.bottom, owner, nullptr, instance, handOver.param());
  }
  if (!dialog) return nullptr;
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!createControls(dialog, instance, dialogTemplate, font, units)) {
    DestroyWindow(dialog);
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  HWND first = firstTabStop(dialog);
  DialogState* live = stateFor(dialog);
  if (live && live->procedure) {
    BOOL focusDefault = static_cast<BOOL>(
        live->procedure(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam));
    if (IsWindow(dialog) && focusDefault && first && IsWindow(first)) SetFocus(first);
  }
  return IsWindow(dialog) ? dialog : nullptr;
}

}  // namespace

INT_PTR runModal(HINSTANCE instance, std::span<const uint8_t> templateBytes, HWND owner, DLGPROC procedure,
                 LPARAM initParam) {
  resources::DialogTemplate dialogTemplate;
  std::string error;
  if (!resources::parseDialogTemplate(templateBytes, &dialogTemplate, &error)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The owner is the top-level window of the window given; it is disabled while the dialog runs.
  HWND top = controls::topLevelOwner(owner);
  logLine("dialog opened " + quotedText(dialogTemplate.title));
  HWND dialog = createDialog(instance, dialogTemplate, top, procedure, initParam);
  if (!dialog) {
    logLine("dialog failed " + quotedText(dialogTemplate.title));
    return -1;
  }
  bool ownerWasEnabled = top && IsWindowEnabled(top);
  if (ownerWasEnabled) EnableWindow(top, FALSE);
  stack().modal.push_back(dialog);
  DialogState* state = stateFor(dialog);
  if (state && !state->ended) {
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
  }
  // Ends on EndDialog; a quit or the end of all input ends it too, with result 0, as a dismissed box.
  runModalLoop([&] { return !IsWindow(dialog) || !stateFor(dialog) || stateFor(dialog)->ended; },
               [&](MSG& msg) { return IsWindow(dialog) && dialogKey(dialog, msg); });
  INT_PTR result = 0;
  std::wstring caption = dialogTemplate.title;
  if (DialogState* ended = stateFor(dialog); ended && ended->ended) result = ended->result;
  auto& modal = stack().modal;
  modal.erase(std::remove(modal.begin(), modal.end(), dialog), modal.end());
  // The owner comes back before the dialog goes, so that activation returns to it.
  if (ownerWasEnabled && IsWindow(top)) EnableWindow(top, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  logLine("dialog closed " + quotedText(caption) + " result " + std::to_string(result));
  return result;
}

bool endDialog(HWND dialog, INT_PTR result) {
  DialogState* state = stateFor(dialog);
  if (!state) return false;
  state->ended = true;
  state->result = result;
  return true;
}

bool isDialog(HWND window) { return stateFor(window) != nullptr; }

RECT dialogUnitsToPixels(SIZE units, const RECT& rect) {
  auto mapX = [&](LONG v) { return static_cast<LONG>((v * units.cx + 2) / 4); };
  auto mapY = [&](LONG v) { return static_cast<LONG>((v * units.cy + 4) / 8); };
  return RECT{mapX(rect.left), mapY(rect.top), mapX(rect.right), mapY(rect.bottom)};
}

std::optional<SIZE> baseUnits(HWND dialog) {
  DialogState* state = stateFor(dialog);
  if (!state) return std::nullopt;
  return state->units;
}

HWND activeDialog() {
  auto& modal = stack().modal;
  for (auto it = modal.rbegin(); it != modal.rend(); ++it)
    if (IsWindow(*it) && IsWindowVisible(*it)) return *it;
  return nullptr;
}

}  // namespace user::dialogs

// ---------------------------------------------------------------- the dialog class

namespace user::controls {

namespace {

using user::dialogs::DialogState;

// Messages whose answer is the dialog procedure's own return value rather than DWLP_MSGRESULT (of those
// the programs send; the WM_CTLCOLOR family would join them).
bool answersDirectly(UINT message) { return message == WM_INITDIALOG; }

// The OK button's pressed look shows at once, through the frame's own painting.
void redrawCaption(HWND dialog) {
  if (user::Window* window = user::windows().find(dialog)) {
    user::windows().invalidateFrame(window);
    user::paintFrame(window);
  }
}

LRESULT defaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = stateOf<DialogState>(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(dialog, &client);
      fillRect(reinterpret_cast<HDC>(wParam), client, kWindowColour);
      return 1;
    }
    case WM_PAINT: {
      PaintScope validated(dialog);  // the controls draw themselves: the paint only validates
      return 0;
    }
    case WM_CLOSE:
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case WM_ACTIVATE:
      if (!state) return 0;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) state->lastFocus = focus;
      } else {
        HWND to = state->lastFocus && IsWindow(state->lastFocus) ? state->lastFocus : nullptr;
        if (!to) to = user::dialogs::firstTabStop(dialog);
        SetFocus(to ? to : dialog);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (state && user::dialogs::hasOkButton(dialog) &&
          user::dialogs::contains(user::dialogs::okButtonRect(dialog), user::dialogs::toWindow(dialog, lParam))) {
        state->okPressed = true;
        SetCapture(dialog);
        redrawCaption(dialog);
      }
      return 0;
    case WM_LBUTTONUP:
      if (state && state->okPressed) {
        state->okPressed = false;
        ReleaseCapture();
        redrawCaption(dialog);
        if (user::dialogs::contains(user::dialogs::okButtonRect(dialog), user::dialogs::toWindow(dialog, lParam)))
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      }
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK dialogClassProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    StateHandOver::adopt<DialogState>(dialog, lParam);
    return 0;
  }
  DialogState* state = stateOf<DialogState>(dialog);
  if (message == WM_DESTROY) {
    if (state && state->procedure) state->procedure(dialog, message, wParam, lParam);
    detachState(dialog);
    return 0;
  }
  LRESULT result = 0;
  if (state && state->procedure) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = state->procedure(dialog, message, wParam, lParam);
    if (handled) {
      if (answersDirectly(message)) return static_cast<LRESULT>(handled);
      return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
    }
    if (!IsWindow(dialog)) return 0;
  }
  result = defaultHandling(dialog, message, wParam, lParam);
  return result;
}

}  // namespace user::controls
