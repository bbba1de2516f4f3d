// The COMBOBOX control: a field with a drop-down list (CBS_DROPDOWNLIST, or CBS_DROPDOWN with a typed text),
// the list as a popup with a scroll bar when it holds more than it shows, and the CBN_ notifications.
#include <algorithm>
#include <optional>
#include <vector>

#include "kernel/wide_text.h"
#include "user/control_queries.h"
#include "user/controls.h"
#include "user/dialog_manager.h"

namespace user::controls {

namespace {

constexpr int kArrowWidth = 13;
constexpr int kScrollBarWidth = 13;
constexpr int kFieldPadding = 6;
constexpr int kItemPadding = 2;

struct ComboState : ControlState {
  std::vector<std::wstring> items;
  int selection = CB_ERR;
  int droppedHeight = 0;  // the template's height: field and open list together
  HWND list = nullptr;
  bool focused = false;
};

struct ListState : ControlState {
  HWND combo = nullptr;
  int top = 0;         // first item shown
  int pressed = -1;    // the item the stylus went down on
  bool armed = false;  // the stylus went down inside the list
  bool closing = false;
};

ComboState* comboState(HWND window) { return stateOf<ComboState>(window); }
ListState* listState(HWND window) { return stateOf<ListState>(window); }

bool isDropDownList(HWND combo) { return (GetWindowLongW(combo, GWL_STYLE) & 3) == CBS_DROPDOWNLIST; }

int itemHeight(HWND combo) { return lineHeight(comboState(combo)->font) + kItemPadding; }

int visibleItems(HWND combo, int listHeight) { return std::max(1, listHeight / itemHeight(combo)); }

// The list's geometry: how many items it shows and whether it needs a scroll bar.
struct ListShape {
  int shown = 1;
  bool scrollBar = false;
};

ListShape listShape(HWND combo) {
  ComboState* state = comboState(combo);
  RECT field;
  GetWindowRect(combo, &field);
  int room = state->droppedHeight - (field.bottom - field.top);
  int capacity = visibleItems(combo, room);
  int count = static_cast<int>(state->items.size());
  return ListShape{std::max(1, std::min(count, capacity)), count > capacity};
}

// An open list follows the selection (the arrow keys move it) so the chosen item stays in view.
void scrollIntoView(HWND combo, ComboState& state) {
  ListState* ls = state.list ? listState(state.list) : nullptr;
  if (!ls || state.selection < 0) return;
  int shown = listShape(combo).shown;
  if (state.selection < ls->top) ls->top = state.selection;
  else if (state.selection >= ls->top + shown) ls->top = state.selection - shown + 1;
}

void setSelection(HWND combo, ComboState& state, int index) {
  state.selection = index >= 0 && index < static_cast<int>(state.items.size()) ? index : CB_ERR;
  const wchar_t* text = state.selection >= 0 ? state.items[static_cast<size_t>(state.selection)].c_str() : L"";
  DefWindowProcW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  InvalidateRect(combo, nullptr, TRUE);
  if (state.list) InvalidateRect(state.list, nullptr, TRUE);
  scrollIntoView(combo, state);
}

void paintField(HWND combo) {
  paintClient(combo, kWindowColour, [&](HDC dc, const RECT& client) {
    ComboState* state = comboState(combo);
    if (!state) return;
    frameRect(dc, client, kFrameColour);
    RECT arrow{client.right - kArrowWidth, client.top, client.right, client.bottom};
    paintScrollArrow(dc, arrow, true, true);
    RECT text{client.left + 2, client.top + 1, arrow.left - 1, client.bottom - 1};
    FontSelection font(dc, state->font);
    bool highlighted = state->focused && isDropDownList(combo) && !state->list;
    if (highlighted) fillRect(dc, text, kHighlightColour);
    SetTextColor(dc, highlighted ? kHighlightTextColour : (IsWindowEnabled(combo) ? kTextColour : kGrayTextColour));
    std::wstring shown = windowText(combo);
    RECT inner{text.left + 1, text.top, text.right, text.bottom};
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  });
}

void closeList(HWND combo, bool chosen, int index) {
  ComboState* state = comboState(combo);
  if (!state || !state->list) return;
  HWND list = state->list;
  // The list goes off the screen and gives the stylus back before the parent hears of the choice, so what
  // the parent does then (a message box, say) gets the taps that follow.
  if (ListState* ls = listState(list)) ls->closing = true;
  if (GetCapture() == list) ReleaseCapture();
  ShowWindow(list, SW_HIDE);
  int before = state->selection;
  if (chosen) {
    setSelection(combo, *state, index);
    notifyParent(combo, CBN_SELENDOK);
  } else {
    notifyParent(combo, CBN_SELENDCANCEL);
  }
  if (!(state = comboState(combo))) return;
  state->list = nullptr;
  if (IsWindow(list)) DestroyWindow(list);
  InvalidateRect(combo, nullptr, TRUE);
  notifyParent(combo, CBN_CLOSEUP);
  if (chosen && (state = comboState(combo)) && index != before) notifyParent(combo, CBN_SELCHANGE);
}

void openList(HWND combo) {
  ComboState* state = comboState(combo);
  if (!state || state->list) return;
  notifyParent(combo, CBN_DROPDOWN);
  if (!(state = comboState(combo))) return;
  ListShape shape = listShape(combo);
  RECT field;
  GetWindowRect(combo, &field);
  int height = shape.shown * itemHeight(combo) + 2;
  int top = field.bottom;
  // Opened upwards when the screen has no room below the field.
  if (top + height > GetSystemMetrics(SM_CYSCREEN)) top = std::max<int>(0, field.top - height);
  HWND owner = topLevelOwner(GetParent(combo));
  HWND list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kComboListClass, L"", WS_POPUP | WS_BORDER, field.left,
                              top, field.right - field.left, height, owner, nullptr, nullptr,
                              reinterpret_cast<LPVOID>(combo));
  if (!list || !(state = comboState(combo))) return;
  state->list = list;
  if (ListState* ls = listState(list)) {
    int count = static_cast<int>(state->items.size());
    ls->top = std::clamp(state->selection, 0, std::max(0, count - shape.shown));
  }
  ShowWindow(list, SW_SHOWNOACTIVATE);
  SetCapture(list);
  InvalidateRect(combo, nullptr, TRUE);
}

// ---------------------------------------------------------------- the list

RECT listClient(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  return client;
}

RECT scrollArrowRect(HWND list, bool down) {
  RECT client = listClient(list);
  return down ? RECT{client.right - kScrollBarWidth, client.bottom - kScrollBarWidth, client.right, client.bottom}
              : RECT{client.right - kScrollBarWidth, 0, client.right, kScrollBarWidth};
}

void paintList(HWND list) {
  paintClient(list, kWindowColour, [&](HDC dc, const RECT& client) {
    ListState* ls = listState(list);
    ComboState* state = ls ? comboState(ls->combo) : nullptr;
    if (!state) return;
    ListShape shape = listShape(ls->combo);
    int width = client.right - (shape.scrollBar ? kScrollBarWidth : 0);
    int height = itemHeight(ls->combo);
    FontSelection font(dc, state->font);
    for (int i = 0; i < shape.shown && ls->top + i < static_cast<int>(state->items.size()); ++i) {
      int index = ls->top + i;
      RECT row{0, i * height, width, (i + 1) * height};
      bool selected = index == state->selection;
      if (selected) fillRect(dc, row, kHighlightColour);
      SetTextColor(dc, selected ? kHighlightTextColour : kTextColour);
      RECT text{row.left + 2, row.top, row.right, row.bottom};
      const std::wstring& item = state->items[static_cast<size_t>(index)];
      DrawTextW(dc, item.c_str(), static_cast<int>(item.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (shape.scrollBar) {
      RECT up = scrollArrowRect(list, false), down = scrollArrowRect(list, true);
      RECT track{up.left, up.bottom, up.right, down.top};
      fillRect(dc, track, kButtonFaceColour);
      frameRect(dc, RECT{track.left, 0, track.right, client.bottom}, kFrameColour);
      int count = static_cast<int>(state->items.size());
      int span = track.bottom - track.top;
      int thumb = std::max(6, span * shape.shown / count);
      int range = std::max(1, count - shape.shown);
      int at = track.top + (span - thumb) * ls->top / range;
      fillRect(dc, RECT{track.left + 1, at, track.right - 1, at + thumb}, kFrameColour);
      paintScrollArrow(dc, down, true, true);
      paintScrollArrow(dc, up, false, true);
    }
  });
  paintBorder(list);
}

// The item under a client point of the list, or -1 (the scroll bar and empty rows are none).
int itemAt(HWND list, POINT point) {
  ListState* ls = listState(list);
  ComboState* state = comboState(ls->combo);
  RECT client = listClient(list);
  ListShape shape = listShape(ls->combo);
  int width = client.right - (shape.scrollBar ? kScrollBarWidth : 0);
  if (point.x < 0 || point.x >= width || point.y < 0 || point.y >= client.bottom) return -1;
  int index = ls->top + point.y / itemHeight(ls->combo);
  return index < static_cast<int>(state->items.size()) ? index : -1;
}

void scrollList(HWND list, int by) {
  ListState* ls = listState(list);
  ComboState* state = comboState(ls->combo);
  ListShape shape = listShape(ls->combo);
  int maxTop = std::max(0, static_cast<int>(state->items.size()) - shape.shown);
  int top = std::clamp(ls->top + by, 0, maxTop);
  if (top == ls->top) return;
  ls->top = top;
  InvalidateRect(list, nullptr, TRUE);
}

bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void listButtonDown(HWND list, POINT point) {
  ListState* ls = listState(list);
  RECT frame;
  GetWindowRect(list, &frame);
  POINT screen = point;
  ClientToScreen(list, &screen);
  if (!contains(frame, screen)) {
    // A tap outside the open list closes it without a choice.
    closeList(ls->combo, false, -1);
    return;
  }
  ls->armed = true;
  ListShape shape = listShape(ls->combo);
  if (shape.scrollBar && point.x >= listClient(list).right - kScrollBarWidth) {
    ls->pressed = -1;
    RECT up = scrollArrowRect(list, false), down = scrollArrowRect(list, true);
    if (contains(up, point)) scrollList(list, -1);
    else if (contains(down, point)) scrollList(list, 1);
    else scrollList(list, point.y < (up.bottom + down.top) / 2 ? -shape.shown : shape.shown);
    return;
  }
  ls->pressed = itemAt(list, point);
}

void listButtonUp(HWND list, POINT point) {
  ListState* ls = listState(list);
  if (!ls->armed) return;  // the release of the tap that opened the list
  ls->armed = false;
  int index = itemAt(list, point);
  if (index >= 0 && index == ls->pressed) closeList(ls->combo, true, index);
}

// ---------------------------------------------------------------- the field

void onCreate(HWND combo, const CREATESTRUCTW* cs) {
  auto state = std::make_unique<ComboState>();
  state->droppedHeight = cs->cy;
  attachState(combo, std::move(state));
}

// The field is as high as a line of the font and its padding; the template's height is the open list's.
void fitField(HWND combo) {
  ComboState* state = comboState(combo);
  RECT rect;
  GetWindowRect(combo, &rect);
  POINT origin{rect.left, rect.top};
  if (HWND parent = GetParent(combo)) ScreenToClient(parent, &origin);
  int field = lineHeight(state->font) + kFieldPadding;
  MoveWindow(combo, origin.x, origin.y, rect.right - rect.left, field, TRUE);
}

LRESULT insertString(HWND combo, ComboState& state, int at, LPCWSTR text) {
  if (!text) return CB_ERR;
  int count = static_cast<int>(state.items.size());
  if (at < 0 || at > count) at = count;
  if (at == count && (GetWindowLongW(combo, GWL_STYLE) & CBS_SORT)) {
    at = 0;
    while (at < count && device::foldCase(state.items[static_cast<size_t>(at)]) <= device::foldCase(text)) ++at;
  }
  state.items.insert(state.items.begin() + at, text);
  if (state.selection >= at) ++state.selection;
  if (state.list) InvalidateRect(state.list, nullptr, TRUE);
  return at;
}

void onKeyDown(HWND combo, ComboState& state, UINT key) {
  if (key == VK_ESCAPE && state.list) {
    closeList(combo, false, -1);
    return;
  }
  int count = static_cast<int>(state.items.size());
  if (count == 0) return;
  int to = state.selection;
  if (key == VK_DOWN) to = std::min(count - 1, state.selection + 1);
  else if (key == VK_UP) to = std::max(0, state.selection - 1);
  else if (key == VK_RETURN && state.list) { closeList(combo, true, state.selection); return; }
  else return;
  if (to == state.selection) return;
  setSelection(combo, state, to);
  notifyParent(combo, CBN_SELCHANGE);
}

void onButtonDown(HWND combo) {
  if (GetFocus() != combo) SetFocus(combo);
  if (ComboState* state = comboState(combo)) {
    if (state->list) closeList(combo, false, -1);
    else openList(combo);
  }
}

// The focus coming or going: the field's highlight, and an open list closes with the focus.
void onFocus(HWND combo, ComboState& state, bool gained) {
  state.focused = gained;
  if (!gained && state.list) closeList(combo, false, -1);
  InvalidateRect(combo, nullptr, TRUE);
  notifyParent(combo, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// A drop-down combo box's field takes typing; the selection stays until one is chosen.
void onChar(HWND combo, WCHAR typed) {
  if (isDropDownList(combo)) return;
  std::wstring text = windowText(combo);
  if (typed >= L' ') text += typed;
  else if (typed == L'\b' && !text.empty()) text.pop_back();
  else return;
  setTextAndRedraw(combo, 0, reinterpret_cast<LPARAM>(text.c_str()));
  notifyParent(combo, CBN_EDITCHANGE);
}

LRESULT deleteString(HWND combo, ComboState& state, WPARAM index) {
  if (index >= state.items.size()) return CB_ERR;
  int at = static_cast<int>(index);
  state.items.erase(state.items.begin() + at);
  if (state.selection == at) setSelection(combo, state, CB_ERR);
  else if (state.selection > at) --state.selection;
  return static_cast<LRESULT>(state.items.size());
}

LRESULT copyItemText(const ComboState& state, WPARAM index, LPARAM buffer) {
  if (index >= state.items.size() || !buffer) return CB_ERR;
  const std::wstring& item = state.items[index];
  std::copy(item.c_str(), item.c_str() + item.size() + 1, reinterpret_cast<LPWSTR>(buffer));
  return static_cast<LRESULT>(item.size());
}

// CB_FINDSTRINGEXACT: the first item after START (wrapping round) equal to TEXT ignoring case.
LRESULT findExact(const ComboState& state, WPARAM start, LPARAM text) {
  if (!text) return CB_ERR;
  int count = static_cast<int>(state.items.size());
  int from = static_cast<int>(static_cast<LONG>(start));
  for (int n = 1; n <= count; ++n) {
    int i = (from + n + count) % count;
    if (device::equalsIgnoreCase(state.items[static_cast<size_t>(i)], reinterpret_cast<LPCWSTR>(text))) return i;
  }
  return CB_ERR;
}

// The CB_ messages on the items, the selection and the list; nothing for other messages.
std::optional<LRESULT> itemMessage(HWND combo, ComboState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING:
      return state ? insertString(combo, *state, -1, reinterpret_cast<LPCWSTR>(lParam)) : CB_ERR;
    case CB_INSERTSTRING:
      return state ? insertString(combo, *state, static_cast<int>(static_cast<LONG>(wParam)) == -1
                                                     ? static_cast<int>(state->items.size())
                                                     : static_cast<int>(wParam),
                                  reinterpret_cast<LPCWSTR>(lParam))
                   : CB_ERR;
    case CB_DELETESTRING:
      return state ? deleteString(combo, *state, wParam) : CB_ERR;
    case CB_GETCOUNT:
      return state ? static_cast<LRESULT>(state->items.size()) : CB_ERR;
    case CB_GETCURSEL:
      return state ? state->selection : CB_ERR;
    case CB_SETCURSEL:
      if (!state) return CB_ERR;
      // -1 (or an index past the end) clears the selection and the field; the result is CB_ERR then.
      setSelection(combo, *state, static_cast<int>(static_cast<LONG>(wParam)));
      return state->selection;
    case CB_GETLBTEXT:
      return state ? copyItemText(*state, wParam, lParam) : CB_ERR;
    case CB_GETLBTEXTLEN:
      return state && wParam < state->items.size() ? static_cast<LRESULT>(state->items[wParam].size()) : CB_ERR;
    case CB_FINDSTRINGEXACT:
      return state ? findExact(*state, wParam, lParam) : CB_ERR;
    case CB_RESETCONTENT:
      if (!state) return CB_ERR;
      state->items.clear();
      setSelection(combo, *state, CB_ERR);
      return TRUE;
    case CB_SHOWDROPDOWN:
      if (state && wParam && !state->list) openList(combo);
      else if (state && !wParam && state->list) closeList(combo, false, -1);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state && state->list ? TRUE : FALSE;
    default:
      return std::nullopt;
  }
}

}  // namespace

LRESULT CALLBACK comboBoxProcedure(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answered = paintMessage(combo, message, paintField)) return *answered;
  ComboState* state = comboState(combo);
  if (auto answered = itemMessage(combo, state, message, wParam, lParam)) return *answered;
  switch (message) {
    case WM_CREATE:
      onCreate(combo, reinterpret_cast<const CREATESTRUCTW*>(lParam));
      fitField(combo);
      return 0;
    case WM_DESTROY:
      if (state && state->list && IsWindow(state->list)) DestroyWindow(state->list);
      detachState(combo);
      return 0;
    case WM_SETFONT:
      if (state) {
        state->font = reinterpret_cast<HFONT>(wParam);
        fitField(combo);
      }
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case WM_LBUTTONDOWN:
      if (state) onButtonDown(combo);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (state) onFocus(combo, *state, message == WM_SETFOCUS);
      return 0;
    case WM_KEYDOWN:
      if (state) onKeyDown(combo, *state, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      if (state) onChar(combo, static_cast<WCHAR>(wParam));
      return 0;
    case WM_SETTEXT:
      if (state && isDropDownList(combo)) return CB_ERR;
      InvalidateRect(combo, nullptr, TRUE);
      return DefWindowProcW(combo, message, wParam, lParam);
    default:
      return DefWindowProcW(combo, message, wParam, lParam);
  }
}

LRESULT CALLBACK comboListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answered = paintMessage(list, message, paintList)) return *answered;
  ListState* ls = listState(list);
  switch (message) {
    case WM_CREATE: {
      auto state = std::make_unique<ListState>();
      state->combo = static_cast<HWND>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
      attachState(list, std::move(state));
      return 0;
    }
    case WM_DESTROY:
      if (ls) {
        if (ComboState* state = comboState(ls->combo); state && state->list == list) state->list = nullptr;
      }
      detachState(list);
      return 0;
    case WM_LBUTTONDOWN:
      if (ls && comboState(ls->combo))
        listButtonDown(list, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_LBUTTONUP:
      if (ls && comboState(ls->combo))
        listButtonUp(list, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the stylus to another window (a message box, say) closes the list.
      if (ls && !ls->closing && reinterpret_cast<HWND>(lParam) != list && comboState(ls->combo) &&
          comboState(ls->combo)->list == list)
        PostMessageW(ls->combo, CB_SHOWDROPDOWN, FALSE, 0);
      return 0;
    default:
      return DefWindowProcW(list, message, wParam, lParam);
  }
}

// ---------------------------------------------------------------- queries

std::optional<RECT> comboArrowOnScreen(HWND combo) {
  if (!comboState(combo)) return std::nullopt;
  RECT rect;
  GetWindowRect(combo, &rect);
  rect.left = rect.right - kArrowWidth;
  return rect;
}

HWND comboDroppedList(HWND combo) {
  ComboState* state = comboState(combo);
  return state ? state->list : nullptr;
}

std::optional<RECT> comboItemOnScreen(HWND combo, int index) {
  ComboState* state = comboState(combo);
  if (!state || !state->list) return std::nullopt;
  ListState* ls = listState(state->list);
  ListShape shape = listShape(combo);
  if (!ls || index < ls->top || index >= ls->top + shape.shown || index >= static_cast<int>(state->items.size()))
    return std::nullopt;
  RECT client = listClient(state->list);
  int height = itemHeight(combo);
  POINT origin{0, (index - ls->top) * height};
  ClientToScreen(state->list, &origin);
  return RECT{origin.x, origin.y, origin.x + client.right - (shape.scrollBar ? kScrollBarWidth : 0), origin.y + height};
}

std::optional<RECT> comboScrollArrowOnScreen(HWND combo, bool down) {
  ComboState* state = comboState(combo);
  if (!state || !state->list || !listShape(combo).scrollBar) return std::nullopt;
  RECT arrow = scrollArrowRect(state->list, down);
  POINT origin{0, 0};
  ClientToScreen(state->list, &origin);
  arrow = RECT{arrow.left + origin.x, arrow.top + origin.y, arrow.right + origin.x, arrow.bottom + origin.y};
  return arrow;
}

}  // namespace user::controls
