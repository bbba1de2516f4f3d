// The search page's set-up, painting, taps and edit box notifications.
#include "page/search_page.h"

#include <aygshell.h>

#include "drawing/app_drawing.h"
#include "options/options_dialog.h"
#include "page/page_style.h"
#include "resources/app_resources.h"
#include "search/run_search.h"
#include "windowing/window_class.h"

namespace {

const WCHAR kClassName[] = L"TabWin";
const WCHAR kWindowName[] = L"Norvane";
constexpr int kPageLeft = 2, kPageTop = 28, kPageWidth = 236, kPageHeight = 238;
constexpr int kEditLeft = 55, kEditTop = 8, kEditWidth = 134, kEditHeight = 15;
constexpr int kButton = 19;
constexpr int kSearchButtonX = 193, kClearButtonX = 214, kButtonsTop = 6;
constexpr int kStripTop = 28, kStripBottom = 48, kStripWidth = 236, kStripHeight = 20;
constexpr int kOptionsLeft = 214, kOptionsRight = 233;
constexpr int kLabelChars = 40;

const POINT kEditFrame[] = {{53, 7}, {188, 7}, {189, 8}, {189, 22}, {188, 23}, {53, 23}, {52, 22}, {52, 7}};
const POINT kSeparator[] = {{2, 50}, {234, 50}};

bool within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

SearchPage::SearchPage()
    : font_(tahomaFont(13, 700)),
      options_(readSearchOptions()),
      editBox_(NULL),
      parent_(NULL),
      resultsWindow_(NULL),
      pageWindow_(NULL),
      instance_(NULL) {
  strip_.setFlags(kDefaultFilterFlags);
}

SearchPage::~SearchPage() { destroy(); }

void SearchPage::destroy() {
  searchButton_.release();
  clearButton_.release();
  strip_.release();
  results_.releaseResources();
}

HWND SearchPage::create(HWND mainWindow, HINSTANCE instance) {
  parent_ = mainWindow;
  instance_ = instance;
  registerWindowClass(kClassName, windowProcedure, instance);
  HWND page = CreateWindowExW(0, kClassName, kWindowName, WS_CHILD | WS_VISIBLE, kPageLeft, kPageTop, kPageWidth,
                              kPageHeight, mainWindow, NULL, instance, this);
  if (!page) return NULL;
  editBox_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, kEditLeft, kEditTop, kEditWidth,
                             kEditHeight, page, NULL, instance, NULL);
  resultsWindow_ = results_.create(page, instance);
  return page;
}

LRESULT CALLBACK SearchPage::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SearchPage* page = windowObject<SearchPage>(window, message, lParam);
  if (!page) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: page->onCreate(window); return 0;
    case WM_PAINT: page->onPaint(); return 0;
    case WM_LBUTTONDOWN:
      page->onTap(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == page->editBox_ && page->editBox_) page->onEditNotification(HIWORD(wParam));
      return 0;
    case WM_TIMER: return 0;
    case MSG_OPEN_CONTACT: OpenItem(ResultContact, static_cast<DWORD>(lParam)); return 0;
    case MSG_OPEN_APPOINTMENT: OpenItem(ResultAppointment, static_cast<DWORD>(lParam)); return 0;
    case MSG_OPEN_TASK: OpenItem(ResultTask, static_cast<DWORD>(lParam)); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

void SearchPage::onCreate(HWND window) {
  pageWindow_ = window;
  options_ = readSearchOptions();
  {
    WindowDC dc(window);
    loadImage(searchButton_, dc.get(), instance_, IDB_START_SEARCH);
    loadImage(clearButton_, dc.get(), instance_, IDB_CLEAR_RESULTS);
  }
  strip_.create(window, instance_);
  font_ = tahomaFont(13, 700);
}

void SearchPage::onPaint() {
  PaintScope paint(pageWindow_);
  HDC dc = paint.dc();
  RECT client;
  GetClientRect(pageWindow_, &client);
  fillArea(dc, client, kPageBackground);
  drawPolyline(dc, kPageLineColour, kEditFrame, sizeof kEditFrame / sizeof kEditFrame[0]);
  fillArea(dc, 53, 8, 166, 23, RGB(255, 255, 255));
  copyImage(dc, kSearchButtonX, kButtonsTop, kButton, kButton, searchButton_);
  copyImage(dc, kClearButtonX, kButtonsTop, kButton, kButton, clearButton_);
  WCHAR label[kLabelChars] = {0};
  LoadStringW(instance_, IDS_SEARCH_LABEL, label, kLabelChars);
  drawTextIn(dc, font_, kPageTextColour, label, RECT{4, 9, 60, 100}, DT_INTERNAL);
  if (strip_.surface()) BitBlt(dc, 0, kStripTop, kStripWidth, kStripHeight, strip_.surface(), 0, 0, SRCCOPY);
  drawPolyline(dc, kPageLineColour, kSeparator, 2);
}

void SearchPage::onTap(int x, int y) {
  SetFocus(pageWindow_);
  if (within(y, kStripTop, kStripBottom)) {
    if (within(x, kOptionsLeft, kOptionsRight)) {
      runSearchOptionsDialog(instance_, pageWindow_);
      options_ = readSearchOptions();
      return;
    }
    RECT changed;
    if (strip_.tap(x, y - kStripTop, &changed)) {
      changed.top += kStripTop;
      changed.bottom += kStripTop;
      InvalidateRect(pageWindow_, &changed, TRUE);
      UpdateWindow(pageWindow_);
    }
  }
  if (within(x, kClearButtonX, kClearButtonX + kButton) && within(y, kButtonsTop, kButtonsTop + kButton))
    results_.clear();
  if (within(x, kSearchButtonX, kSearchButtonX + kButton) && within(y, kButtonsTop, kButtonsTop + kButton))
    RunSearch(editBox_, pageWindow_, strip_.flags(), options_, results_, instance_);
}

void SearchPage::onEditNotification(UINT code) {
  if (code == EN_SETFOCUS) {
    SHSipPreference(pageWindow_, SIP_UP);
  } else if (code == EN_KILLFOCUS) {
    SHSipPreference(pageWindow_, SIP_DOWN);
    InvalidateRect(parent_, NULL, TRUE);
    UpdateWindow(parent_);
  }
}
