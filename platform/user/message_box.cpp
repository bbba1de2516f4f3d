// MessageBoxW: a modal box with caption, icon, text and buttons; answers arranged in advance; every box logged.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "user/controls.h"
#include "user/dialog_manager.h"
#include "user/modal_loop.h"
#include "user/popup_menu.h"
#include "user/window_manager.h"

namespace user::popups {

namespace {

constexpr int kBoxWidth = 220;
constexpr int kMargin = 8;
constexpr int kIconSize = 22;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 8;

struct BoxState : controls::ControlState {
  std::wstring text;
  UINT style = 0;
  int answer = 0;
  std::vector<HWND> buttons;
  size_t defaultButton = 0;  // of buttons: the one with the focus, which Enter presses
};

struct MessageBoxes : device::Component {
  std::deque<int> arranged;
  std::vector<HWND> open;
};

MessageBoxes& boxes() { return device::current().component<MessageBoxes>(); }

BoxState* stateFor(HWND window) { return controls::stateOf<BoxState>(window); }

struct ButtonChoice {
  int answer;
  const wchar_t* text;
};

std::vector<ButtonChoice> buttonsFor(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, L"Abort"}, {IDRETRY, L"Retry"}, {IDIGNORE, L"Ignore"}};
    case MB_RETRYCANCEL: return {{IDRETRY, L"Retry"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNOCANCEL: return {{IDYES, L"Yes"}, {IDNO, L"No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO: return {{IDYES, L"Yes"}, {IDNO, L"No"}};
    default: return {{IDOK, L"OK"}};
  }
}

const char* answerName(int answer) {
  switch (answer) {
    case IDOK: return "IDOK";
    case IDCANCEL: return "IDCANCEL";
    case IDYES: return "IDYES";
    case IDNO: return "IDNO";
    case IDABORT: return "IDABORT";
    case IDRETRY: return "IDRETRY";
    case IDIGNORE: return "IDIGNORE";
    default: return "0";
  }
}

// The index of the default button (MB_DEFBUTTON1 to 3); a box with fewer buttons defaults to its first.
size_t defaultButton(UINT style, size_t count) {
  size_t index = (style & MB_DEFMASK) >> 8;
  return index < count ? index : 0;
}

// The sign drawn for the icon flags: stop, question, exclamation, information.
const wchar_t* iconSign(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return L"X";
    case MB_ICONQUESTION: return L"?";
    case MB_ICONEXCLAMATION: return L"!";
    case MB_ICONASTERISK: return L"i";
    default: return nullptr;
  }
}

RECT textArea(UINT style, int width) {
  int left = kMargin + (iconSign(style) ? kIconSize + kMargin : 0);
  return RECT{left, kMargin, width - kMargin, kMargin};
}

int measureText(const std::wstring& text, UINT style, int width) {
  WindowDC screenGuard(nullptr);
  HDC screen = screenGuard.get();
  RECT area = textArea(style, width);
  {
    controls::FontSelection font(screen, nullptr);
    DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &area, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  }
  return std::max<int>(area.bottom - area.top, iconSign(style) ? kIconSize : 0);
}

void paint(HWND window) {
  controls::paintClient(window, controls::kWindowColour, [&](HDC dc, const RECT& client) {
    BoxState* state = stateFor(window);
    if (!state) return;
    controls::FontSelection font(dc, nullptr);
    SetTextColor(dc, controls::kTextColour);
    if (const wchar_t* sign = iconSign(state->style)) {
      RECT icon{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
      controls::frameRect(dc, icon, controls::kFrameColour);
      DrawTextW(dc, sign, 1, &icon, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    RECT area = textArea(state->style, client.right);
    area.bottom = client.bottom - kButtonHeight - kMargin;
    DrawTextW(dc, state->text.c_str(), static_cast<int>(state->text.size()), &area, DT_WORDBREAK | DT_NOPREFIX);
  });
}

void logBox(const std::wstring& text, const std::wstring& caption, UINT style, int answer, bool arranged) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", style);
  device::eventLog().append("message box \"" + device::narrow(text) + "\" caption \"" + device::narrow(caption) +
                            "\" style " + hex + " answer " + answerName(answer) + (arranged ? " (arranged)" : ""));
}

}  // namespace

LRESULT CALLBACK messageBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answered = controls::commonMessage<BoxState>(window, message, wParam, lParam, paint,
                                                         controls::StateMade::HandedOver))
    return *answered;
  BoxState* state = stateFor(window);
  switch (message) {
    case WM_COMMAND:
      if (state && HIWORD(wParam) == BN_CLICKED) {
        int id = LOWORD(wParam);
        auto choices = buttonsFor(state->style);
        if (std::any_of(choices.begin(), choices.end(), [&](const ButtonChoice& b) { return b.answer == id; }))
          state->answer = id;
      }
      return 0;
    case WM_ACTIVATE:
      if (state && LOWORD(wParam) != WA_INACTIVE && state->defaultButton < state->buttons.size())
        SetFocus(state->buttons[state->defaultButton]);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void arrangeMessageBoxAnswers(const std::vector<int>& answers) {
  auto& arranged = boxes().arranged;
  arranged.insert(arranged.end(), answers.begin(), answers.end());
}

std::optional<RECT> messageBoxButtonOnScreen(int answer, std::string* error) {
  auto& open = boxes().open;
  HWND box = open.empty() ? nullptr : open.back();
  BoxState* state = box ? stateFor(box) : nullptr;
  if (!state) {
    *error = "no message box is open";
    return std::nullopt;
  }
  for (HWND button : state->buttons) {
    if (GetWindowLongW(button, GWL_ID) != answer) continue;
    RECT rect;
    GetWindowRect(button, &rect);
    return rect;
  }
  *error = std::string("the open message box has no button for ") + answerName(answer);
  return std::nullopt;
}

namespace {

// The box laid out for its text, centred on the screen, with its buttons in a row; null when it cannot be made.
HWND createBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style) {
  auto choices = buttonsFor(style);
  int clientHeight = kMargin + measureText(text, style, kBoxWidth) + kMargin + kButtonHeight + kMargin;
  int width = kBoxWidth + 2, height = clientHeight + GetSystemMetrics(SM_CYCAPTION) + 2;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  auto made = std::make_unique<BoxState>();
  made->text = text;
  made->style = style;
  made->defaultButton = defaultButton(style, choices.size());
  HWND box = nullptr;
  {
    controls::StateHandOver handOver(std::move(made));
    box = CreateWindowExW(WS_EX_TOPMOST, kMessageBoxClass, caption.c_str(), WS_POPUP | WS_CAPTION | WS_BORDER, x, y,
                          width, height, owner, nullptr, nullptr, handOver.param());
  }
  if (!box || !stateFor(box)) return nullptr;
  int total = static_cast<int>(choices.size()) * kButtonWidth + (static_cast<int>(choices.size()) - 1) * kButtonGap;
  int left = (kBoxWidth - total) / 2;
  for (const ButtonChoice& choice : choices) {
    HWND button = CreateWindowExW(0, controls::kButtonClass, choice.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, left,
                                  clientHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, box,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(choice.answer)), nullptr, nullptr);
    if (BoxState* state = stateFor(box); button && state) state->buttons.push_back(button);
    left += kButtonWidth + kButtonGap;
  }
  return box;
}

// Shows the box and waits for its answer: a button, or Enter for the default button's and Escape for Cancel
// where the box has it (OK in a box of OK alone). 0 when the box went without one.
int waitForAnswer(HWND box, UINT style) {
  ShowWindow(box, SW_SHOW);
  UpdateWindow(box);
  auto choices = buttonsFor(style);
  int enterAnswer = choices[defaultButton(style, choices.size())].answer;
  bool hasCancel = std::any_of(choices.begin(), choices.end(), [](const ButtonChoice& b) { return b.answer == IDCANCEL; });
  int escapeAnswer = hasCancel ? IDCANCEL : choices.size() == 1 ? choices.front().answer : 0;
  runModalLoop([&] { BoxState* s = stateFor(box); return !s || s->answer != 0; },
               [&](MSG& msg) {
                 if (msg.message != WM_KEYDOWN || !(msg.hwnd == box || IsChild(box, msg.hwnd))) return false;
                 BoxState* s = stateFor(box);
                 if (!s) return false;
                 int answer = msg.wParam == VK_RETURN ? enterAnswer : msg.wParam == VK_ESCAPE ? escapeAnswer : 0;
                 if (!answer) return false;
                 s->answer = answer;
                 return true;
               });
  BoxState* state = stateFor(box);
  return state ? state->answer : 0;
}

}  // namespace

int runMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style) {
  MessageBoxes& all = boxes();
  if (!all.arranged.empty()) {
    int answer = all.arranged.front();
    all.arranged.pop_front();
    logBox(text, caption, style, answer, true);
    return answer;
  }
  HWND top = controls::topLevelOwner(owner);
  HWND box = createBox(top, text, caption, style);
  if (!box) return 0;
  bool ownerWasEnabled = top && IsWindowEnabled(top);
  if (ownerWasEnabled) EnableWindow(top, FALSE);
  all.open.push_back(box);
  int answer = waitForAnswer(box, style);
  auto& open = boxes().open;
  open.erase(std::remove(open.begin(), open.end(), box), open.end());
  if (ownerWasEnabled && IsWindow(top)) EnableWindow(top, TRUE);
  if (IsWindow(box)) DestroyWindow(box);
  logBox(text, caption, style, answer, false);
  return answer;
}

}  // namespace user::popups

extern "C" int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return device::guarded<int>(0, [&]() -> int {
    if (hWnd && !user::windowOrError(hWnd)) return 0;
    // A missing caption is the device's "Error".
    return user::popups::runMessageBox(hWnd, lpText ? lpText : L"", lpCaption ? lpCaption : L"Error", uType);
  });
}
