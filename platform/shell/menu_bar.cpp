// SHCreateMenuBar: the bar at the bottom of the work area with the text buttons of a SHMENUBAR resource,
// whose drop-downs are the popups of the named menu and whose commands go to the bar's parent.
#include <vector>

#include "aygshell.h"
#include "kernel/api_boundary.h"
#include "resources/byte_reader.h"
#include "resources/module_resources.h"
#include "shell/menu_bar.h"
#include "unique_handle.h"
#include "user/controls.h"
#include "user/popup_menu.h"
#include "user/window_manager.h"

namespace {

constexpr wchar_t kMenuBarClass[] = L"menu_worker";
constexpr int kButtonPadding = 8;
constexpr int kWordsPerButton = 7;
constexpr uint16_t kNoMenu = 0xFFFF;

struct BarButton {
  uint16_t command = 0;
  uint16_t state = 0;
  uint16_t style = 0;
  uint16_t submenu = kNoMenu;
  std::wstring text;
  RECT rect{};
};

struct BarState : user::controls::ControlState {
  HWND parent = nullptr;
  UniqueMenu menu;
  std::vector<BarButton> buttons;
};

BarState* stateFor(HWND bar) { return user::controls::stateOf<BarState>(bar); }

void paint(HWND bar) {
  using namespace user::controls;
  BarState* state = stateFor(bar);
  paintClient(bar, kButtonFaceColour, [state](HDC dc, const RECT& client) {
    fillRect(dc, RECT{0, 0, client.right, 1}, kFrameColour);
    if (!state) return;
    FontSelection font(dc, nullptr);
    for (const BarButton& button : state->buttons) {
      SetTextColor(dc, (button.state & TBSTATE_ENABLED) ? kTextColour : kGrayTextColour);
      RECT text = button.rect;
      DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &text,
                DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
  });
}

void press(HWND bar, const BarButton& button) {
  BarState* state = stateFor(bar);
  if (!(button.state & TBSTATE_ENABLED)) return;
  if (button.submenu != kNoMenu && state->menu) {
    HMENU popup = GetSubMenu(state->menu.get(), button.submenu);
    if (!popup) return;
    POINT corner{button.rect.left, 0};
    ClientToScreen(bar, &corner);
    // The drop-down opens upwards from the bar; the parent hears WM_INITMENUPOPUP with the drop-down's
    // position in the bar's menu first, and its command as WM_COMMAND.
    HWND parent = state->parent;
    device::guarded<BOOL>(FALSE, [&] {
      return user::popups::trackPopupMenu(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, corner.x, corner.y, parent,
                                          button.submenu);
    });
    return;
  }
  PostMessageW(state->parent, WM_COMMAND, MAKEWPARAM(button.command, 0), 0);
}

LRESULT CALLBACK barProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto answered = user::controls::commonMessage<BarState>(bar, message, wParam, lParam, paint,
                                                              user::controls::StateMade::HandedOver))
    return *answered;
  switch (message) {
    case WM_LBUTTONDOWN: {
      BarState* state = stateFor(bar);
      if (!state) return 0;
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      for (const BarButton& button : state->buttons) {
        const RECT& r = button.rect;
        if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) {
          BarButton chosen = button;
          press(bar, chosen);
          break;
        }
      }
      return 0;
    }
    default:
      return DefWindowProcW(bar, message, wParam, lParam);
  }
}

// The buttons of the SHMENUBAR resource: menu id, count, then image, command, state, style, string,
// a reserved word and the submenu index for each button.
bool readButtons(HINSTANCE instance, UINT id, uint16_t* menuId, std::vector<BarButton>* buttons) {
  auto bytes = resources::findResourceBytes(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
  if (!bytes) return false;
  resources::ByteReader reader(*bytes);
  *menuId = reader.u16();
  uint16_t count = reader.u16();
  if (!reader.ok() || reader.remaining() < static_cast<size_t>(count) * kWordsPerButton * 2) {
    SetLastError(ERROR_BAD_FORMAT);
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    BarButton button;
    reader.u16();  // image
    button.command = reader.u16();
    button.state = reader.u16();
    button.style = reader.u16();
    uint16_t text = reader.u16();
    reader.u16();
    button.submenu = reader.u16();
    WCHAR buffer[64] = {};
    SetLastError(ERROR_SUCCESS);
    if (LoadStringW(instance, text, buffer, 64) > 0) button.text = buffer;
    // A button may have no string, but one that could not be read for want of memory fails the bar.
    else if (GetLastError() == device::kOutOfMemoryError) return false;
    buttons->push_back(std::move(button));
  }
  return true;
}

// Each button as wide as its text and padding, side by side from the left.
// False, with the last error of the call that failed, when the buttons could not be measured.
bool placeButtons(std::vector<BarButton>& buttons) {
  WindowDC screen(nullptr);
  if (!screen) return false;
  user::controls::FontSelection font(screen.get(), nullptr);
  if (!font) return false;  // measured with another font, the buttons would not fit their text
  int x = 0;
  for (BarButton& button : buttons) {
    SIZE extent{};
    if (!GetTextExtentPoint32W(screen.get(), button.text.c_str(), static_cast<int>(button.text.size()), &extent))
      return false;
    button.rect = RECT{x, 1, x + extent.cx + 2 * kButtonPadding, shell::kMenuBarHeight};
    x = button.rect.right;
  }
  return true;
}

}  // namespace

extern "C" BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!pmbi || pmbi->cbSize != sizeof(SHMENUBARINFO)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    pmbi->hwndMB = nullptr;
    if (!user::windowOrError(pmbi->hwndParent)) return FALSE;
    uint16_t menuId = 0;
    std::vector<BarButton> buttons;
    if (!(pmbi->dwFlags & SHCMBF_EMPTYBAR) && !readButtons(pmbi->hInstRes, pmbi->nToolBarId, &menuId, &buttons))
      return FALSE;
    UniqueMenu menu;
    if (!buttons.empty()) {
      menu.reset(LoadMenuW(pmbi->hInstRes, MAKEINTRESOURCEW(menuId)));
      if (!menu) return FALSE;
    }

    if (!user::controls::registerDeviceClass(kMenuBarClass, barProcedure)) return FALSE;
    auto state = std::make_unique<BarState>();
    state->parent = pmbi->hwndParent;
    state->menu = std::move(menu);  // the bar's from now on
    state->buttons = std::move(buttons);
    if (!placeButtons(state->buttons)) return FALSE;
    // The bar takes the bottom band of the work area.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    DWORD style = WS_POPUP | ((pmbi->dwFlags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE);
    user::controls::StateHandOver handOver(std::move(state));
    HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, kMenuBarClass, L"", style, work.left,
                               work.bottom - shell::kMenuBarHeight, work.right - work.left, shell::kMenuBarHeight,
                               pmbi->hwndParent, nullptr, pmbi->hInstRes, handOver.param());
    if (!bar || !stateFor(bar)) return FALSE;
    pmbi->hwndMB = bar;
    return TRUE;
  });
}
