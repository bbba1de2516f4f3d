// TrackPopupMenuEx: a popup menu on the screen at a point, chosen by a tap or the keys, cancelled by a tap outside.
#include "user/popup_menu.h"

#include <algorithm>
#include <vector>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "user/controls.h"
#include "user/dialog_manager.h"
#include "user/menu_model.h"
#include "user/modal_loop.h"
#include "user/window_manager.h"

namespace user::popups {

namespace {

constexpr int kItemPadding = 6;
constexpr int kSeparatorHeight = 7;
constexpr int kTextIndent = 12;
constexpr int kMinimumWidth = 60;
constexpr int kScrollArrowHeight = 12;  // the rows that scroll a menu taller than the screen

// A copy of each item as it was when the menu opened: the program may change the menu while it shows
// (a notification rebuilding it), and the open popup keeps what it shows.
struct Row {
  MenuItem item;
  int height = 0;
  RECT rect{};  // client coordinates where it shows; empty while it is scrolled out of a tall menu
};

struct PopupState : controls::ControlState {
  HMENU menu = nullptr;
  std::vector<Row> rows;
  int highlighted = -1;
  int pressed = -1;
  bool armed = false;
  bool done = false;
  UINT chosen = 0;
  std::wstring chosenText;
  int width = 0;
  bool scrolls = false;  // taller than the screen: arrows at the top and bottom scroll the rows
  int viewHeight = 0;
  size_t first = 0;      // first row shown
  HWND notify = nullptr;  // the window told of each submenu before it shows; null with TPM_NONOTIFY
  HWND parent = nullptr;  // the popup whose item opened this submenu
  HWND child = nullptr;   // the submenu open from one of this popup's items
  bool closing = false;   // being taken down by its parent: losing the stylus then cancels nothing
};

struct OpenPopups : device::Component {
  std::vector<HWND> windows;
};

OpenPopups& openPopups() { return device::current().component<OpenPopups>(); }

PopupState* stateFor(HWND window) { return controls::stateOf<PopupState>(window); }

bool choosable(const MenuItem& item) {
  return !item.isSeparator() && !item.isPopup() && !(item.flags & (MF_GRAYED | MF_DISABLED));
}

// An item that opens a submenu rather than giving a command.
bool openable(const MenuItem& item) { return item.isPopup() && !(item.flags & (MF_GRAYED | MF_DISABLED)); }

bool selectable(const MenuItem& item) { return choosable(item) || openable(item); }

// The text as shown: "&&" is one ampersand and a single "&" only marks the next letter.
std::wstring shownText(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    else if (text[i] == L'&') continue;
    out += text[i];
  }
  return out;
}

bool shown(const Row& row) { return row.rect.bottom > row.rect.top; }

// Where each row shows, from the first one shown down to the bottom of the menu.
void place(PopupState& state) {
  int y = 1 + (state.scrolls ? kScrollArrowHeight : 0);
  int limit = state.scrolls ? state.viewHeight - 1 - kScrollArrowHeight : INT32_MAX;
  for (size_t i = 0; i < state.rows.size(); ++i) {
    Row& row = state.rows[i];
    if (i < state.first || y + row.height > limit) {
      row.rect = RECT{0, 0, 0, 0};
      continue;
    }
    row.rect = RECT{0, y, state.width, y + row.height};
    y += row.height;
  }
}

// Rows and the menu's size from its items and the menu font; a menu taller than the screen scrolls.
SIZE layout(PopupState& state) {
  Menu* menu = findMenu(state.menu);
  state.rows.clear();
  WindowDC screenGuard(nullptr);
  HDC screen = screenGuard.get();
  int width = kMinimumWidth, total = 2;
  {
    controls::FontSelection font(screen, nullptr);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    int rowHeight = metrics.tmHeight + kItemPadding;
    for (const MenuItem& item : menu->items) {
      int height = item.isSeparator() ? kSeparatorHeight : rowHeight;
      if (!item.isSeparator()) {
        std::wstring text = shownText(item.text);
        SIZE extent{};
        GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
        width = std::max<int>(width, extent.cx + 2 * kTextIndent);
      }
      state.rows.push_back(Row{item, height, RECT{}});
      total += height;
    }
  }
  state.width = width;
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  state.scrolls = total > screenHeight;
  state.viewHeight = state.scrolls ? screenHeight : total;
  place(state);
  return SIZE{width + 2, state.viewHeight};
}

// The popup window of a laid-out menu at AT, owned by OWNER; the window takes the state.
HWND createPopup(std::unique_ptr<PopupState> state, POINT at, SIZE size, HWND owner) {
  controls::StateHandOver handOver(std::move(state));
  return CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupMenuClass, L"", WS_POPUP, at.x, at.y, size.cx,
                         size.cy, owner, nullptr, nullptr, handOver.param());
}

RECT scrollArrowRect(const PopupState& state, bool down) {
  return down ? RECT{1, state.viewHeight - 1 - kScrollArrowHeight, state.width + 1, state.viewHeight - 1}
              : RECT{1, 1, state.width + 1, 1 + kScrollArrowHeight};
}

// Scrolls a tall menu by one row; false when it is already at that end.
bool scrollRows(PopupState& state, bool down) {
  if (down) {
    if (state.rows.empty() || shown(state.rows.back())) return false;
    ++state.first;
  } else {
    if (state.first == 0) return false;
    --state.first;
  }
  place(state);
  return true;
}

void paint(HWND window) {
  controls::paintClient(window, controls::kWindowColour, [&](HDC dc, const RECT& client) {
    PopupState* state = stateFor(window);
    if (!state) return;
    controls::frameRect(dc, client, controls::kFrameColour);
    controls::FontSelection font(dc, nullptr);
    if (state->scrolls) {
      controls::paintScrollArrow(dc, scrollArrowRect(*state, false), false, false);
      controls::paintScrollArrow(dc, scrollArrowRect(*state, true), true, false);
    }
    for (size_t i = 0; i < state->rows.size(); ++i) {
      const Row& row = state->rows[i];
      if (!shown(row)) continue;
      RECT r{row.rect.left + 1, row.rect.top, row.rect.right + 1, row.rect.bottom};
      if (row.item.isSeparator()) {
        int mid = (r.top + r.bottom) / 2;
        controls::fillRect(dc, RECT{r.left + 2, mid, r.right - 2, mid + 1}, controls::kGrayTextColour);
        continue;
      }
      bool lit = static_cast<int>(i) == state->highlighted;
      if (lit) controls::fillRect(dc, r, controls::kHighlightColour);
      bool grey = row.item.flags & (MF_GRAYED | MF_DISABLED);
      SetTextColor(dc, grey ? controls::kGrayTextColour : lit ? controls::kHighlightTextColour : controls::kTextColour);
      if (row.item.flags & MF_CHECKED) {
        RECT mark{r.left + 2, r.top, r.left + kTextIndent, r.bottom};
        DrawTextW(dc, L"\x221A", 1, &mark, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      if (row.item.isPopup()) {
        // The submenu mark: a small triangle pointing right.
        COLORREF mark = grey ? controls::kGrayTextColour : lit ? controls::kHighlightTextColour : controls::kTextColour;
        int cx = r.right - 8, cy = (r.top + r.bottom) / 2;
        for (int d = 0; d < 4; ++d) controls::fillRect(dc, RECT{cx + d, cy - 3 + d, cx + d + 1, cy + 4 - d}, mark);
      }
      RECT text{r.left + kTextIndent, r.top, r.right - 4, r.bottom};
      DrawTextW(dc, row.item.text.c_str(), static_cast<int>(row.item.text.size()), &text, DT_SINGLELINE | DT_VCENTER);
    }
  });
}

int rowAt(PopupState& state, POINT client) {
  for (size_t i = 0; i < state.rows.size(); ++i) {
    const RECT& r = state.rows[i].rect;
    if (!shown(state.rows[i])) continue;
    if (client.x >= 0 && client.x < r.right + 2 && client.y >= r.top && client.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

// The popup that TrackPopupMenuEx opened, of which WINDOW is or opened a submenu.
PopupState* rootOf(HWND window) {
  PopupState* state = stateFor(window);
  while (state && state->parent && stateFor(state->parent)) state = stateFor(state->parent);
  return state;
}

// Ends the whole menu with COMMAND (0: cancelled); the first ending stands.
void finish(HWND window, UINT command) {
  PopupState* root = rootOf(window);
  if (!root || root->done) return;
  root->done = true;
  root->chosen = command;
}
void setHighlight(HWND window, PopupState& state, int row) {
  if (state.highlighted == row) return;
  state.highlighted = row;
  InvalidateRect(window, nullptr, TRUE);
}

void moveHighlight(HWND window, PopupState& state, int step) {
  int count = static_cast<int>(state.rows.size());
  for (int n = 1; n <= count; ++n) {
    int at = ((state.highlighted < 0 ? (step > 0 ? -1 : 0) : state.highlighted) + step * n + count * n) % count;
    if (selectable(state.rows[static_cast<size_t>(at)].item)) {
      // A tall menu scrolls to the row the keys reach.
      while (!shown(state.rows[static_cast<size_t>(at)]) && scrollRows(state, static_cast<size_t>(at) >= state.first)) {
      }
      setHighlight(window, state, at);
      InvalidateRect(window, nullptr, TRUE);
      return;
    }
  }
}

POINT pointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

bool onScreenPoint(HWND window, POINT client) {
  RECT rect;
  GetWindowRect(window, &rect);
  ClientToScreen(window, &client);
  return client.x >= rect.left && client.x < rect.right && client.y >= rect.top && client.y < rect.bottom;
}

// Where the menu goes: the point is its corner by the alignment flags, then it is moved onto the screen.
POINT placement(UINT flags, int x, int y, SIZE size) {
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (flags & TPM_RIGHTALIGN) x -= size.cx;
  else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
  // A menu that would leave the bottom opens upwards from the point, as the device does.
  if (y + size.cy > height && !(flags & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN)) && y - size.cy >= 0) y -= size.cy;
  x = std::clamp(x, 0, std::max(0, width - static_cast<int>(size.cx)));
  y = std::clamp(y, 0, std::max(0, height - static_cast<int>(size.cy)));
  return POINT{x, y};
}

std::wstring foldedShown(const std::wstring& text) { return device::foldCase(shownText(text)); }

void closeSubmenu(HWND window) {
  PopupState* state = stateFor(window);
  if (!state || !state->child) return;
  HWND child = state->child;
  closeSubmenu(child);
  if (PopupState* childState = stateFor(child)) childState->closing = true;
  state->child = nullptr;
  auto& open = openPopups().windows;
  open.erase(std::remove(open.begin(), open.end(), child), open.end());
  if (IsWindow(child)) DestroyWindow(child);
  if (IsWindow(window)) SetCapture(window);
}

// Opens the submenu of ROW beside it: to the right, or to the left where the screen has no room.
void openSubmenu(HWND window, int row) {
  closeSubmenu(window);
  PopupState* state = stateFor(window);
  if (!state) return;
  HMENU menu = state->rows[static_cast<size_t>(row)].item.submenu;
  HWND notify = state->notify;
  // The program may fill the submenu now; the position is the item's in the menu it belongs to.
  if (notify && IsWindow(notify))
    SendMessageW(notify, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(row, FALSE));
  if (!(state = stateFor(window)) || !findMenu(menu)) return;
  const Row& item = state->rows[static_cast<size_t>(row)];
  auto submenu = std::make_unique<PopupState>();
  submenu->menu = menu;
  submenu->notify = notify;
  submenu->parent = window;
  SIZE size = layout(*submenu);
  RECT frame;
  GetWindowRect(window, &frame);
  int x = frame.right - 2, y = frame.top + item.rect.top;
  if (x + size.cx > GetSystemMetrics(SM_CXSCREEN)) x = std::max<int>(0, frame.left - size.cx + 2);
  y = std::clamp<int>(y, 0, std::max<int>(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
  HWND child = createPopup(std::move(submenu), POINT{x, y}, size, window);
  if (!child || !(state = stateFor(window))) return;
  state->child = child;
  openPopups().windows.push_back(child);
  ShowWindow(child, SW_SHOWNOACTIVATE);
  SetCapture(child);
}

// A row chosen by a tap or Enter: a command ends the menu, a submenu item opens its submenu.
void choose(HWND window, int row) {
  PopupState* state = stateFor(window);
  const MenuItem& item = state->rows[static_cast<size_t>(row)].item;
  if (openable(item)) openSubmenu(window, row);
  else if (choosable(item)) {
    if (PopupState* root = rootOf(window); root && !root->done) root->chosenText = shownText(item.text);
    finish(window, item.id);
  }
}

}  // namespace

namespace {

// A tap outside the popup cancels the menu, or closes a submenu and goes to the popup that opened it;
// on a scroll arrow it scrolls, on a row it presses it.
void onButtonDown(HWND window, PopupState& state, WPARAM keys, POINT at) {
  if (!onScreenPoint(window, at)) {
    HWND parent = state.parent;
    if (!parent) {
      finish(window, 0);
      return;
    }
    ClientToScreen(window, &at);
    ScreenToClient(parent, &at);
    closeSubmenu(parent);
    SendMessageW(parent, WM_LBUTTONDOWN, keys, MAKELPARAM(at.x, at.y));
    return;
  }
  state.armed = true;
  if (state.scrolls) {
    for (bool down : {false, true}) {
      RECT arrow = scrollArrowRect(state, down);
      if (at.x >= arrow.left && at.x < arrow.right && at.y >= arrow.top && at.y < arrow.bottom) {
        state.pressed = -1;
        if (scrollRows(state, down)) InvalidateRect(window, nullptr, TRUE);
        return;
      }
    }
  }
  int row = rowAt(state, at);
  state.pressed = row >= 0 && selectable(state.rows[static_cast<size_t>(row)].item) ? row : -1;
  setHighlight(window, state, state.pressed);
}

void onButtonUp(HWND window, PopupState& state, POINT at) {
  if (!state.armed) return;  // the release of the tap that opened the menu
  state.armed = false;
  int row = rowAt(state, at);
  if (row >= 0 && row == state.pressed) choose(window, row);
  else setHighlight(window, state, -1);
}

void onKeyDown(HWND window, PopupState& state, WPARAM key) {
  if (key == VK_DOWN) moveHighlight(window, state, 1);
  else if (key == VK_UP) moveHighlight(window, state, -1);
  else if (key == VK_ESCAPE) finish(window, 0);
  else if ((key == VK_RETURN || key == VK_RIGHT) && state.highlighted >= 0) choose(window, state.highlighted);
  else if (key == VK_LEFT && state.parent) closeSubmenu(state.parent);
}

}  // namespace

LRESULT CALLBACK popupMenuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the menu code makes popups, with their state laid out beforehand.
  if (auto answered = controls::commonMessage<PopupState>(window, message, wParam, lParam, paint,
                                                           controls::StateMade::HandedOver))
    return *answered;
  PopupState* state = stateFor(window);
  switch (message) {
    case WM_LBUTTONDOWN:
      if (state) onButtonDown(window, *state, wParam, pointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (state && state->armed) {
        int row = rowAt(*state, pointOf(lParam));
        setHighlight(window, *state, row == state->pressed ? row : -1);
      }
      return 0;
    case WM_LBUTTONUP:
      if (state) onButtonUp(window, *state, pointOf(lParam));
      return 0;
    case WM_KEYDOWN:
      if (state) onKeyDown(window, *state, wParam);
      return 0;
    case WM_CAPTURECHANGED:
      // The stylus taken by something other than the menu's own popups ends the menu.
      if (state && !state->closing && reinterpret_cast<HWND>(lParam) != window &&
          reinterpret_cast<HWND>(lParam) != state->child && reinterpret_cast<HWND>(lParam) != state->parent)
        finish(window, 0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool popupMenuOpen() {
  auto& open = openPopups().windows;
  return std::any_of(open.begin(), open.end(), [](HWND h) { return IsWindow(h); });
}

std::optional<RECT> openMenuItemOnScreen(const std::wstring& text, std::string* error, bool* scrollFirst) {
  auto& open = openPopups().windows;
  if (open.empty() || !stateFor(open.back())) {
    *error = "no popup menu is open";
    return std::nullopt;
  }
  std::wstring wanted = foldedShown(text);
  // The newest submenu is looked at first, then the popups that opened it.
  HWND window = nullptr;
  PopupState* state = nullptr;
  for (auto it = open.rbegin(); it != open.rend() && !state; ++it) {
    PopupState* candidate = stateFor(*it);
    if (!candidate) continue;
    for (const Row& row : candidate->rows)
      if (!row.item.isSeparator() && foldedShown(row.item.text) == wanted) {
        window = *it;
        state = candidate;
        break;
      }
  }
  if (!state) {
    window = open.back();
    state = stateFor(window);
  }
  for (const Row& row : state->rows) {
    if (row.item.isSeparator() || foldedShown(row.item.text) != wanted) continue;
    if (!selectable(row.item)) {
      *error = "the menu item \"" + device::narrow(shownText(row.item.text)) + "\" is greyed";
      return std::nullopt;
    }
    RECT target = row.rect;
    if (!shown(row)) {
      // Out of view in a tall menu: the arrow towards it is what to tap first.
      bool below = static_cast<size_t>(&row - state->rows.data()) >= state->first;
      target = scrollArrowRect(*state, below);
      if (scrollFirst) *scrollFirst = true;
    }
    POINT origin{target.left, target.top};
    ClientToScreen(window, &origin);
    return RECT{origin.x, origin.y, origin.x + target.right - target.left, origin.y + target.bottom - target.top};
  }
  std::string items;
  for (const Row& row : state->rows)
    if (!row.item.isSeparator()) items += (items.empty() ? "\"" : ", \"") + device::narrow(shownText(row.item.text)) + "\"";
  *error = "the open menu has no item \"" + device::narrow(text) + "\" (it has " + items + ")";
  return std::nullopt;
}

BOOL trackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, WORD position) {
  if (!user::findMenu(hMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!user::windowOrError(hWnd)) return FALSE;
  // One popup at a time: a second request while one is open fails, as on the device.
  if (popupMenuOpen()) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  // The window may change the menu before it is laid out (TPM_NONOTIFY sends it nothing).
  HWND notify = (uFlags & TPM_NONOTIFY) ? nullptr : hWnd;
  if (notify) {
    SendMessageW(notify, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(position, FALSE));
    if (!user::findMenu(hMenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    if (!user::windowOrError(hWnd)) return FALSE;
  }
  HWND owner = user::controls::topLevelOwner(hWnd);
  auto state = std::make_unique<PopupState>();
  state->menu = hMenu;
  state->notify = notify;
  SIZE size = layout(*state);
  HWND popup = createPopup(std::move(state), placement(uFlags, x, y, size), size, owner);
  if (!popup) return FALSE;
  openPopups().windows.push_back(popup);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  SetCapture(popup);
  user::runModalLoop([&] { PopupState* s = stateFor(popup); return !s || s->done; },
                     [&](MSG& msg) {
                       // The keys go to the menu while it is open.
                       if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) {
                         if (msg.message == WM_KEYDOWN) {
                           auto& open = openPopups().windows;
                           SendMessageW(open.empty() ? popup : open.back(), WM_KEYDOWN, msg.wParam, msg.lParam);
                         }
                         return true;
                       }
                       return false;
                     });
  UINT chosen = 0;
  std::wstring text;
  if (PopupState* s = stateFor(popup)) {
    chosen = s->done ? s->chosen : 0;
    text = s->chosenText;
    s->closing = true;
  }
  closeSubmenu(popup);
  openPopups().windows.clear();
  if (GetCapture() == popup) ReleaseCapture();
  if (IsWindow(popup)) DestroyWindow(popup);
  device::eventLog().append(chosen ? "menu chose \"" + device::narrow(text) + "\" command " + std::to_string(chosen)
                                   : std::string("menu cancelled"));
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && !(uFlags & TPM_NONOTIFY) && IsWindow(hWnd)) PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

}  // namespace user::popups

extern "C" BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm) {
  (void)lptpm;  // the excluded rectangle only matters to menus that could cover it; the point decides here
  // A popup of its own is not an item of another menu: WM_INITMENUPOPUP reports position 0.
  return device::guarded<BOOL>(FALSE, [&]() { return user::popups::trackPopupMenu(hMenu, uFlags, x, y, hWnd, 0); });
}
