// The folder window: headings on a tinted band, one line an item with its detail on the right, a scroll bar
// (and the up and down keys) when the lines do not fit; the taskbar's OK ends the program.
#include "list_window.h"

#include <unique_handle.h>
#include <windbase.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "scroll_bar.h"

namespace {

constexpr wchar_t kListClass[] = L"PocketOutlookFolder";
constexpr int kRowHeight = 18;
constexpr int kMargin = 4;
constexpr COLORREF kHeadingBand = RGB(214, 227, 247);
constexpr COLORREF kRuleColour = RGB(222, 222, 222);
constexpr COLORREF kDoneColour = RGB(128, 128, 128);
constexpr UINT kShowFolderMessage = WM_USER + 1;  // wParam: the Folder to show

struct ListState {
  Folder folder = Folder::Calendar;
  std::vector<FolderRow> rows;
  int firstRow = 0;
  CENOTIFYREQUEST request{};  // declared first: it outlives the database it was opened with
  // The folder's database, open only so that its changes reach the window and the list follows them.
  UniqueDatabase database;
};

const wchar_t* databaseOf(Folder folder) {
  switch (folder) {
    case Folder::Calendar: return L"Appointments Database";
    case Folder::Tasks: return L"Tasks Database";
    case Folder::Contacts: return L"Contacts Database";
  }
  return L"";
}

void watch(HWND window, ListState& state) {
  state.database.reset();
  state.request = CENOTIFYREQUEST{};
  state.request.dwSize = sizeof state.request;
  state.request.hwnd = window;
  state.request.dwFlags = CEDB_EXNOTIFICATION;
  CEGUID objectStore;
  CREATE_SYSTEMGUID(&objectStore);
  CEOID oid = 0;
  WCHAR name[CEDB_MAXDBASENAMELEN] = {};
  wcsncpy(name, databaseOf(state.folder), CEDB_MAXDBASENAMELEN - 1);
  state.database.reset(CeOpenDatabaseEx(&objectStore, &oid, name, 0, 0, &state.request));
}

ListState* stateOf(HWND window) { return reinterpret_cast<ListState*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

HFONT createListFont(bool bold) {
  LOGFONTW description{};
  description.lfHeight = -11;
  description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  const wchar_t face[] = L"Tahoma";
  std::copy(std::begin(face), std::end(face), description.lfFaceName);
  return CreateFontIndirectW(&description);
}

// The list's font selected into a DC for one row.
struct ListFont {
  ListFont(HDC dc, bool bold) : font(createListFont(bold)), selection(dc, font.get()) {}
  // Order matters: the old font goes back into the DC before this one is deleted.
  UniqueFont font;
  SelectedObject selection;
};

void fill(HDC dc, const RECT& area, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &area, brush.get());
}

void paintRow(HDC dc, const FolderRow& row, const RECT& area) {
  if (row.heading) fill(dc, area, kHeadingBand);
  fill(dc, RECT{area.left, area.bottom - 1, area.right, area.bottom}, kRuleColour);
  ListFont font(dc, row.heading);
  SetTextColor(dc, row.done ? kDoneColour : RGB(0, 0, 0));
  RECT text{area.left + kMargin, area.top, area.right - kMargin, area.bottom};
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (!row.detail.empty()) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, row.detail.c_str(), static_cast<int>(row.detail.size()), &extent);
    RECT detail = text;
    detail.left = detail.right - extent.cx;
    DrawTextW(dc, row.detail.c_str(), static_cast<int>(row.detail.size()), &detail, flags | DT_RIGHT);
    text.right = detail.left - kMargin;
  }
  DrawTextW(dc, row.text.c_str(), static_cast<int>(row.text.size()), &text, flags | DT_LEFT | DT_END_ELLIPSIS);
}

int visibleRows(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return std::max(1, static_cast<int>(client.bottom / kRowHeight));
}

// The bar shows only when the lines do not all fit.
std::optional<ScrollBar> scrollBarOf(HWND window, const ListState& state) {
  RECT client{};
  GetClientRect(window, &client);
  int total = static_cast<int>(state.rows.size()), visible = visibleRows(window);
  if (total <= visible) return std::nullopt;
  return ScrollBar{RECT{client.right - kScrollBarWidth, 0, client.right, client.bottom}, state.firstRow, visible,
                   total};
}

void onPaint(HWND window) {
  PaintScope painting(window);
  HDC dc = painting.dc();
  RECT client{};
  GetClientRect(window, &client);
  fill(dc, client, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  if (ListState* state = stateOf(window)) {
    std::optional<ScrollBar> bar = scrollBarOf(window, *state);
    int right = bar ? bar->area.left : client.right;
    int y = 0;
    for (size_t i = static_cast<size_t>(state->firstRow); i < state->rows.size() && y < client.bottom; ++i) {
      paintRow(dc, state->rows[i], RECT{0, y, right, y + kRowHeight});
      y += kRowHeight;
    }
    if (bar) paintScrollBar(dc, *bar);
  }
}

void showFrom(HWND window, ListState& state, int first) {
  int last = std::max(0, static_cast<int>(state.rows.size()) - visibleRows(window));
  first = std::clamp(first, 0, last);
  if (first == state.firstRow) return;
  state.firstRow = first;
  InvalidateRect(window, nullptr, TRUE);
}

void load(HWND window, ListState& state, Folder folder) {
  bool switched = folder != state.folder || !state.database;
  state.folder = folder;
  state.rows = readFolderRows(folder);
  state.firstRow = 0;
  if (switched) watch(window, state);
  SetWindowTextW(window, folderTitle(folder));
  InvalidateRect(window, nullptr, TRUE);
}

// A change of the folder's data: the lines are read again, the list keeps its place where it can.
void onDatabaseChange(HWND window, ListState& state, LPARAM notification) {
  CeFreeNotification(&state.request, reinterpret_cast<PCENOTIFICATION>(notification));
  int first = state.firstRow;
  state.rows = readFolderRows(state.folder);
  state.firstRow = -1;
  showFrom(window, state, first);
  InvalidateRect(window, nullptr, TRUE);
}

void onTap(HWND window, ListState& state, POINT at) {
  std::optional<ScrollBar> bar = scrollBarOf(window, state);
  if (bar && at.x >= bar->area.left) {
    showFrom(window, state, scrollBarTap(*bar, at));
    return;
  }
  size_t index = static_cast<size_t>(state.firstRow + at.y / kRowHeight);
  if (index < state.rows.size()) displayRow(state.rows[index]);
}

LRESULT CALLBACK listProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListState* state = stateOf(window);
  switch (message) {
    case WM_CREATE:
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ListState));
      return 0;
    case kShowFolderMessage:
      if (state) load(window, *state, static_cast<Folder>(wParam));
      return 0;
    case WM_DBNOTIFICATION:
      if (state) {
        onDatabaseChange(window, *state, lParam);
      } else {
        CENOTIFYREQUEST request{sizeof(CENOTIFYREQUEST), window, CEDB_EXNOTIFICATION, nullptr, 0};
        CeFreeNotification(&request, reinterpret_cast<PCENOTIFICATION>(lParam));
      }
      return 0;
    case WM_PAINT:
      onPaint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONUP:
      if (state)
        onTap(window, *state, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_KEYDOWN:
      if (state && (wParam == VK_DOWN || wParam == VK_UP))
        showFrom(window, *state, state->firstRow + (wParam == VK_DOWN ? 1 : -1));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      delete reinterpret_cast<ListState*>(SetWindowLongPtrW(window, GWLP_USERDATA, 0));
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

bool registerListClass(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = listProcedure;
  wc.hInstance = instance;
  wc.lpszClassName = kListClass;
  return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND findListWindow() { return FindWindowW(kListClass, nullptr); }

HWND showFolder(HINSTANCE instance, Folder folder) {
  HWND window = findListWindow();
  if (!window) {
    window = CreateWindowExW(WS_EX_CAPTIONOKBTN, kListClass, folderTitle(folder), WS_VISIBLE, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;
  }
  SendMessageW(window, kShowFolderMessage, static_cast<WPARAM>(folder), 0);
  SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(window) | 1));
  UpdateWindow(window);
  return window;
}
