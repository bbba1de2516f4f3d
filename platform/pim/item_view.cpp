// Display: a plain full-screen window listing an item's fields; a tap closes it.
#include <string>

#include "kernel/wide_text.h"
#include "pim/com_objects.h"
#include "pim/ole_date.h"
#include "windows.h"

namespace pim {
namespace {

constexpr wchar_t kViewClass[] = L"PimItemView";
constexpr int kLineHeight = 16;

struct ViewText {
  std::vector<std::wstring> lines;
};

void onPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  auto* text = reinterpret_cast<ViewText*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  int y = 2;
  if (text) {
    for (const auto& line : text->lines) {
      RECT row{4, y, client.right - 4, y + kLineHeight};
      DrawTextW(dc, line.c_str(), int(line.size()), &row, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      y += kLineHeight;
    }
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK viewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      onPaint(hwnd);
      return 0;
    case WM_LBUTTONUP:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      delete reinterpret_cast<ViewText*>(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0));
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::wstring dateText(double date, bool withTime) {
  return device::widen(withTime ? formatDateTime(date) : formatDay(date));
}

}  // namespace

std::vector<std::wstring> itemLines(Kind kind, const objstore::Record& record, const Found* found) {
  std::vector<std::wstring> lines;
  for (const Field& field : fields()) {
    if (field.kind != kind || field.commandName.empty()) continue;
    const objstore::Property* p = objstore::findProperty(record, field.property);
    std::wstring value;
    if (found && found->isOccurrence && field.property == kStart) value = dateText(found->start, true);
    else if (found && found->isOccurrence && field.property == kEnd) value = dateText(found->end, true);
    else if (!p) continue;
    else if (field.type == FieldType::Text) value = p->text;
    else if (field.type == FieldType::Date) value = dateText(p->real, kind == Kind::Appointment);
    else if (field.property == kSensitivity) value = p->number == olPrivate ? L"private" : L"normal";
    else value = std::to_wstring(p->number);
    if (value.empty()) continue;
    lines.push_back(std::wstring(field.restrictionName) + L": " + value);
  }
  return lines;
}

void showItemWindow(const std::wstring& title, const std::vector<std::wstring>& lines) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = viewProc;
  wc.lpszClassName = kViewClass;
  RegisterClassW(&wc);  // already registered on this device after the first display
  auto* text = new ViewText{lines};
  text->lines.insert(text->lines.begin(), title.empty() ? L"(no subject)" : title);
  HWND hwnd = CreateWindowExW(0, kViewClass, title.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                              nullptr, nullptr);
  if (!hwnd) {
    delete text;
    return;
  }
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(text));
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace pim
