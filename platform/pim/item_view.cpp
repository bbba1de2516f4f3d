// Display: the item's card in the work area (heading, then one labelled line a field), closed by the
// taskbar's OK.
#include <memory>
#include <string>

#include "kernel/wide_text.h"
#include "pim/com_objects.h"
#include "user/controls.h"
#include "windows.h"

namespace pim {
namespace {

constexpr wchar_t kCardClass[] = L"PimItemCard";
constexpr int kHeadingHeight = 28;
constexpr int kLineHeight = 17;
constexpr int kLabelLeft = 6;
constexpr int kValueLeft = 80;
constexpr COLORREF kHeadingBand = RGB(214, 227, 247);
constexpr COLORREF kHeadingLine = RGB(120, 149, 202);
constexpr COLORREF kLabelColour = RGB(96, 96, 96);
constexpr COLORREF kTextColour = RGB(0, 0, 0);

void drawLine(HDC dc, const std::wstring& text, RECT area, UINT flags) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, flags | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
}

// The heading band with the subject, then a labelled line for each field (the notes fill the rest).
void paintCard(HWND hwnd, HDC dc, const RECT& client) {
  user::controls::fillRect(dc, RECT{0, 0, client.right, kHeadingHeight}, kHeadingBand);
  user::controls::fillRect(dc, RECT{0, kHeadingHeight, client.right, kHeadingHeight + 1}, kHeadingLine);
  auto* card = reinterpret_cast<ItemCard*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (card) {
    {
      user::controls::FontSelection font(dc, user::controls::systemFontDescription(10, true));
      SetTextColor(dc, kTextColour);
      drawLine(dc, card->heading, RECT{kLabelLeft, 0, client.right - kLabelLeft, kHeadingHeight},
               DT_LEFT | DT_END_ELLIPSIS);
    }
    int y = kHeadingHeight + 6;
    for (const CardLine& line : card->lines) {
      {
        user::controls::FontSelection font(dc, user::controls::systemFontDescription(8, true));
        SetTextColor(dc, kLabelColour);
        drawLine(dc, line.label, RECT{kLabelLeft, y, kValueLeft - 4, y + kLineHeight}, DT_LEFT);
      }
      user::controls::FontSelection font(dc, user::controls::systemFontDescription(8));
      SetTextColor(dc, kTextColour);
      if (line.paragraph) {
        RECT rest{kValueLeft, y + 2, client.right - kLabelLeft, client.bottom};
        DrawTextW(dc, line.value.c_str(), static_cast<int>(line.value.size()), &rest,
                  DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        break;
      }
      drawLine(dc, line.value, RECT{kValueLeft, y, client.right - kLabelLeft, y + kLineHeight},
               DT_LEFT | DT_END_ELLIPSIS);
      y += kLineHeight;
    }
  }
}

void onPaint(HWND hwnd) {
  user::controls::paintClient(hwnd, RGB(255, 255, 255), [hwnd](HDC dc, const RECT& client) {
    paintCard(hwnd, dc, client);
  });
}

LRESULT CALLBACK cardProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      onPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      delete reinterpret_cast<ItemCard*>(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0));
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void showItemCard(const ItemCard& shown) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = cardProcedure;
  wc.lpszClassName = kCardClass;
  RegisterClassW(&wc);  // already registered on this device after the first display
  auto card = std::make_unique<ItemCard>(shown);
  HWND hwnd = CreateWindowExW(WS_EX_CAPTIONOKBTN, kCardClass, card->title.c_str(), WS_POPUP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) return;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(card.release()));
  ShowWindow(hwnd, SW_SHOW);
}

}  // namespace pim
