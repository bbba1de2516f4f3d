// The EDIT control: one line of text typed at a caret, with selection, a length limit and the EN_ notifications.
#include <algorithm>

#include "user/controls.h"
#include "user/input.h"

namespace user::controls {

namespace {

constexpr size_t kDefaultLimit = 30000;
constexpr int kTextInset = 2;

struct EditState : ControlState {
  size_t caret = 0;
  size_t anchor = 0;  // the other end of the selection
  size_t limit = kDefaultLimit;
  int scroll = 0;     // pixels of the text scrolled out to the left
  bool focused = false;
};

EditState* stateFor(HWND window) { return stateOf<EditState>(window); }

// Pixel offsets of each caret position of TEXT in the control's font.
std::vector<int> caretOffsets(HWND window, const std::wstring& text) {
  std::vector<int> offsets(text.size() + 1, 0);
  WindowDC dcGuard(window);
  HDC dc = dcGuard.get();
  {
    FontSelection font(dc, stateFor(window)->font);
    for (size_t i = 1; i <= text.size(); ++i) {
      SIZE size{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(i), &size);
      offsets[i] = size.cx;
    }
  }
  return offsets;
}

// Keeps the caret inside the visible width.
void scrollToCaret(HWND window, EditState& state, const std::vector<int>& offsets) {
  RECT client;
  GetClientRect(window, &client);
  int width = std::max<int>(1, client.right - 2 * kTextInset);
  int at = offsets[std::min(state.caret, offsets.size() - 1)];
  if (at - state.scroll > width) state.scroll = at - width;
  if (at < state.scroll) state.scroll = at;
}

void paintText(HWND window, HDC dc, const RECT& client, const EditState* state) {
  if (state) {
    LONG style = GetWindowLongW(window, GWL_STYLE);
    std::wstring text = windowText(window);
    if (style & ES_PASSWORD) text.assign(text.size(), L'*');
    std::vector<int> offsets = caretOffsets(window, text);
    FontSelection font(dc, state->font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int top = std::max(0, (static_cast<int>(client.bottom) - static_cast<int>(metrics.tmHeight)) / 2);
    int left = kTextInset - state->scroll;
    size_t from = std::min(state->caret, state->anchor), to = std::max(state->caret, state->anchor);
    if (state->focused && from != to) {
      fillRect(dc, RECT{left + offsets[from], top, left + offsets[to], top + metrics.tmHeight}, kHighlightColour);
    }
    SetTextColor(dc, IsWindowEnabled(window) ? kTextColour : kGrayTextColour);
    RECT line{left, top, std::max<LONG>(client.right, left + offsets.back() + 1), top + metrics.tmHeight};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &line, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    if (state->focused) {
      // The caret: a steady line (the device blinks it; a frozen clock keeps it shown).
      int x = left + offsets[std::min(state->caret, offsets.size() - 1)];
      MoveToEx(dc, x, top, nullptr);
      LineTo(dc, x, top + metrics.tmHeight);
    }
  }
}

void onPaint(HWND window) {
  paintClient(window, kWindowColour,
              [&](HDC dc, const RECT& client) { paintText(window, dc, client, stateFor(window)); });
  paintBorder(window);
}

void changed(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  notifyParent(window, EN_UPDATE);
  notifyParent(window, EN_CHANGE);
}

// Replaces the selection with INSERT, as typing does; false when the limit leaves no room.
bool replaceSelection(HWND window, EditState& state, const std::wstring& insert) {
  std::wstring text = windowText(window);
  size_t from = std::min({state.caret, state.anchor, text.size()});
  size_t to = std::min(std::max(state.caret, state.anchor), text.size());
  size_t room = state.limit > text.size() - (to - from) ? state.limit - (text.size() - (to - from)) : 0;
  std::wstring piece = insert.substr(0, room);
  if (piece.size() < insert.size()) notifyParent(window, EN_MAXTEXT);
  if (piece.empty() && from == to) return false;
  text.replace(from, to - from, piece);
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  state.caret = state.anchor = from + piece.size();
  scrollToCaret(window, state, caretOffsets(window, text));
  changed(window);
  return true;
}

void onChar(HWND window, EditState& state, WCHAR ch) {
  LONG style = GetWindowLongW(window, GWL_STYLE);
  if (style & ES_READONLY) return;
  if (ch == L'\b') {
    if (state.caret == state.anchor) {
      if (state.caret == 0) return;
      state.anchor = state.caret - 1;
    }
    replaceSelection(window, state, L"");
    return;
  }
  if (ch < L' ') return;  // enter, tab and escape belong to the dialog
  if ((style & ES_NUMBER) && (ch < L'0' || ch > L'9')) return;
  if (style & ES_UPPERCASE) ch = static_cast<WCHAR>(towupper(ch));
  if (style & ES_LOWERCASE) ch = static_cast<WCHAR>(towlower(ch));
  replaceSelection(window, state, std::wstring(1, ch));
}

void moveCaret(HWND window, EditState& state, size_t to, bool extend) {
  std::wstring text = windowText(window);
  state.caret = std::min(to, text.size());
  if (!extend) state.anchor = state.caret;
  scrollToCaret(window, state, caretOffsets(window, text));
  InvalidateRect(window, nullptr, TRUE);
}

void onKeyDown(HWND window, EditState& state, UINT key) {
  bool shift = keyIsDown(VK_SHIFT);
  size_t length = static_cast<size_t>(GetWindowTextLengthW(window));
  switch (key) {
    case VK_LEFT: moveCaret(window, state, state.caret > 0 ? state.caret - 1 : 0, shift); break;
    case VK_RIGHT: moveCaret(window, state, state.caret + 1, shift); break;
    case VK_HOME: moveCaret(window, state, 0, shift); break;
    case VK_END: moveCaret(window, state, length, shift); break;
    case VK_DELETE:
      if (GetWindowLongW(window, GWL_STYLE) & ES_READONLY) break;
      if (state.caret == state.anchor) {
        if (state.caret >= length) break;
        state.anchor = state.caret + 1;
      }
      replaceSelection(window, state, L"");
      break;
    default: break;
  }
}

void onFocus(HWND window, EditState& state, bool gained) {
  state.focused = gained;
  InvalidateRect(window, nullptr, TRUE);
  notifyParent(window, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

// EM_GETSEL: the selection's ends, in the order of the text, through the pointers given and as the result.
LRESULT getSelection(const EditState& state, DWORD* start, DWORD* end) {
  DWORD from = static_cast<DWORD>(std::min(state.caret, state.anchor));
  DWORD to = static_cast<DWORD>(std::max(state.caret, state.anchor));
  if (start) *start = from;
  if (end) *end = to;
  return MAKELRESULT(from, to);
}

// EM_SETSEL: -1 as the start removes the selection; -1 as the end selects to the end.
void setSelection(HWND window, EditState& state, LONG from, LONG to) {
  size_t length = static_cast<size_t>(GetWindowTextLengthW(window));
  if (from < 0) {
    state.anchor = state.caret;
  } else {
    state.anchor = std::min(static_cast<size_t>(from), length);
    state.caret = to < 0 ? length : std::min(static_cast<size_t>(to), length);
  }
  InvalidateRect(window, nullptr, TRUE);
}

void placeCaretAtEnd(HWND window) {
  if (EditState* state = stateFor(window)) state->caret = state->anchor = static_cast<size_t>(GetWindowTextLengthW(window));
}

// The caret position nearest to X (client coordinates).
size_t positionAt(HWND window, EditState& state, int x) {
  std::wstring text = windowText(window);
  std::vector<int> offsets = caretOffsets(window, text);
  int target = x - kTextInset + state.scroll;
  size_t best = 0;
  for (size_t i = 0; i < offsets.size(); ++i)
    if (std::abs(offsets[i] - target) < std::abs(offsets[best] - target)) best = i;
  return best;
}

}  // namespace

LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answered = commonMessage<EditState>(window, message, wParam, lParam, onPaint)) {
    // The caret starts after the text the control was made with.
    if (message == WM_CREATE) placeCaretAtEnd(window);
    return *answered;
  }
  EditState* state = stateFor(window);
  switch (message) {
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      if (state) {
        state->caret = state->anchor = 0;
        state->scroll = 0;
        changed(window);
      }
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (state) onFocus(window, *state, message == WM_SETFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (!state) return 0;
      if (GetFocus() != window) SetFocus(window);
      if ((state = stateFor(window)))
        moveCaret(window, *state, positionAt(window, *state, static_cast<short>(LOWORD(lParam))), false);
      return 0;
    case WM_CHAR:
      if (state) onChar(window, *state, static_cast<WCHAR>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (state) onKeyDown(window, *state, static_cast<UINT>(wParam));
      return 0;
    case EM_GETSEL:
      return state ? getSelection(*state, reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam)) : 0;
    case EM_SETSEL:
      if (state) setSelection(window, *state, static_cast<LONG>(wParam), static_cast<LONG>(lParam));
      return 0;
    case EM_LIMITTEXT:
      if (state) state->limit = wParam ? static_cast<size_t>(wParam) : kDefaultLimit;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace user::controls
