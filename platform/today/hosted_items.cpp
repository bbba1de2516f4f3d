// The Today screen's items: loading their modules, creating, laying out, querying and releasing them.
#include <algorithm>

#include "kernel/wide_text.h"
#include "today/screen_state.h"
#include "windows.h"

namespace today {
namespace {

constexpr wchar_t kInitializeExport[] = L"InitializeCustomItem";

template <size_t N>
void copyText(WCHAR (&target)[N], const std::wstring& text) {
  size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, target);
  target[length] = 0;
}

bool alive(HWND window) { return window && IsWindow(window); }

// The item window is told to drop its cache, then destroyed.
void releaseItemWindow(HostedItem& item) {
  HWND window = item.record.hwndCustom;
  item.record.hwndCustom = nullptr;
  if (!alive(window)) return;
  SendMessageW(window, WM_TODAYCUSTOM_CLEARCACHE, reinterpret_cast<WPARAM>(&item.record), 0);
  if (IsWindow(window)) DestroyWindow(window);
}

void layOut(Screen& s) {
  RECT client{};
  GetClientRect(s.window, &client);
  int top = kDateBandHeight;
  for (auto& item : s.items) {
    HWND window = item->record.hwndCustom;
    if (!alive(window)) continue;
    int height = static_cast<int>(item->record.cyp);
    SetWindowPos(window, nullptr, 0, top, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    top += height;
  }
}

void createItem(Screen& s, HostedItem& item) {
  const RegisteredItem& registration = item.registration;
  HMODULE module = LoadLibraryW(registration.dll.c_str());
  if (!module) {
    item.absence = "its module \"" + device::narrow(registration.dll) + "\" cannot be loaded (error " +
                   std::to_string(GetLastError()) + ")";
    return;
  }
  s.modules.push_back(module);
  auto initialize =
      reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(reinterpret_cast<void*>(GetProcAddressW(module, kInitializeExport)));
  if (!initialize) {
    item.absence = "its module exports no InitializeCustomItem";
    return;
  }
  item.record.hinstDLL = reinterpret_cast<HINSTANCE>(module);
  HWND window = initialize(&item.record, s.window);
  item.record.hwndCustom = window;
  if (!window) item.absence = "InitializeCustomItem returned no window";
}

std::unique_ptr<HostedItem> prepareItem(const RegisteredItem& registration, const Screen& s) {
  auto item = std::make_unique<HostedItem>();
  item->registration = registration;
  TODAYLISTITEM& record = item->record;
  copyText(record.szName, registration.name);
  record.tlit = tlitCustom;
  record.dwOrder = registration.order;
  record.fEnabled = TRUE;
  record.fOptions = registration.options ? TRUE : FALSE;
  record.grfFlags = registration.flags;
  copyText(record.szDLLPath, registration.dll);
  // An item reloaded keeps the height it last reported until it reports another.
  for (const auto& old : s.items)
    if (device::equalsIgnoreCase(old->registration.name, registration.name)) record.cyp = old->record.cyp;
  return item;
}

}  // namespace

Screen* screen() { return device::current().findComponent<Screen>(); }

void postReload(Screen& s) {
  if (s.reloadPosted || !s.window) return;
  s.reloadPosted = PostMessageW(s.window, kReloadMessage, 0, 0) != FALSE;
}

BusyScope::BusyScope(Screen& s) : screen_(s) { ++screen_.busy; }

BusyScope::~BusyScope() {
  if (--screen_.busy == 0 && screen_.reloadWanted) {
    screen_.reloadWanted = false;
    postReload(screen_);
  }
}

// Destroys the item windows and creates them anew from the registry. The modules of the old set are
// released only after the new set has loaded, so a module that stays registered stays loaded.
void loadItems(Screen& s) {
  if (s.busy) {
    s.reloadWanted = true;
    return;
  }
  BusyScope busy(s);
  std::vector<HMODULE> previous = std::move(s.modules);
  s.modules.clear();
  for (auto& item : s.items) releaseItemWindow(*item);

  std::vector<std::unique_ptr<HostedItem>> next;
  for (const auto& registration : readRegisteredItems())
    if (registration.enabled && registration.type == tlitCustom) next.push_back(prepareItem(registration, s));
  s.items = std::move(next);
  for (auto& item : s.items) createItem(s, *item);
  for (HMODULE module : previous) FreeLibrary(module);
  if (!s.window) return;
  layOut(s);
  InvalidateRect(s.window, nullptr, TRUE);
}

void refreshItems(Screen& s) {
  BusyScope busy(s);
  bool changed = false;
  for (auto& item : s.items) {
    HWND window = item->record.hwndCustom;
    if (!alive(window)) continue;
    if (SendMessageW(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&item->record), 0))
      changed = true;
  }
  if (changed && s.window) layOut(s);
}

void releaseItems(Screen& s) {
  for (auto& item : s.items) releaseItemWindow(*item);
  s.items.clear();
  for (HMODULE module : s.modules) FreeLibrary(module);
  s.modules.clear();
}

}  // namespace today
