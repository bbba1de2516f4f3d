// A test Today item: journals the protocol messages it gets and answers queries with heights the test sets.
#include <windows.h>
#include <todaycmn.h>

#include <map>
#include <string>

namespace {

const wchar_t kClassName[] = L"TodayProbeWnd";
const wchar_t kCounterKey[] = L"Software\\TodayProbe";
const DWORD kDefaultHeight = 40;
const DWORD kSlowStartMs = 1500;

struct Behaviour {
  DWORD height = kDefaultHeight;
  bool reloadOnQuery = false;  // asks the Today screen to reload from inside the query
};

HINSTANCE instance = NULL;
std::string journal;
std::map<std::wstring, Behaviour> behaviours;

std::string ascii(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text < 128 ? *text : '?');
  return out;
}

void note(const std::string& line) { journal += line + "\n"; }

std::wstring itemName(HWND window) {
  wchar_t name[MAX_ITEMNAME] = {};
  GetWindowTextW(window, name, MAX_ITEMNAME);
  return name;
}

// The module-level objects: each construction is counted in the registry, which outlives the module.
struct ModuleObjects {
  ModuleObjects() {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCounterKey, 0, NULL, 0, 0, NULL, &key, NULL) != ERROR_SUCCESS) return;
    DWORD count = 0, size = sizeof count;
    RegQueryValueExW(key, L"Constructions", NULL, NULL, reinterpret_cast<BYTE*>(&count), &size);
    ++count;
    RegSetValueExW(key, L"Constructions", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
    RegCloseKey(key);
  }
} moduleObjects;

LRESULT query(HWND window, TODAYLISTITEM* item) {
  std::wstring name = itemName(window);
  note("query " + ascii(name.c_str()) + " at " + std::to_string(GetTickCount()));
  const Behaviour& behaviour = behaviours[name];
  if (behaviour.reloadOnQuery) SendMessageW(GetDesktopWindow(), WM_WININICHANGE, TODAY_RELOAD_ITEMS, 0);
  if (item->cyp == behaviour.height) return FALSE;
  item->cyp = behaviour.height;
  return TRUE;
}

LRESULT CALLBACK itemProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: return query(window, reinterpret_cast<TODAYLISTITEM*>(wParam));
    case WM_TODAYCUSTOM_CLEARCACHE:
      note("clear " + ascii(reinterpret_cast<TODAYLISTITEM*>(wParam)->szName));
      return 0;
    case WM_ERASEBKGND: {
      TODAYDRAWWATERMARKINFO info{};
      info.hdc = reinterpret_cast<HDC>(wParam);
      GetClientRect(window, &info.rc);
      info.hwnd = window;
      SendMessageW(GetParent(window), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      note(std::string(message == WM_LBUTTONDOWN ? "down " : "up ") + ascii(itemName(window).c_str()) + " " +
           std::to_string(static_cast<short>(LOWORD(lParam))) + " " + std::to_string(static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_DESTROY:
      note("destroy " + ascii(itemName(window).c_str()));
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HANDLE hinstDLL, DWORD fdwReason, LPVOID) {
  if (fdwReason == DLL_PROCESS_ATTACH) instance = static_cast<HINSTANCE>(hinstDLL);
  if (fdwReason == DLL_PROCESS_DETACH) UnregisterClassW(kClassName, instance);
  return TRUE;
}

// Items whose name begins with "Null" show nothing; those beginning with "Slow" take 1.5 s to start.
extern "C" HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent) {
  note("init " + ascii(item->szName) + " enabled=" + std::to_string(item->fEnabled) + " options=" +
       std::to_string(item->fOptions) + " order=" + std::to_string(item->dwOrder) + " cyp=" +
       std::to_string(item->cyp) + " dll=" + ascii(item->szDLLPath) +
       (item->hinstDLL == instance ? " own-instance" : " other-instance"));
  if (std::wstring(item->szName).rfind(L"Null", 0) == 0) return NULL;
  if (std::wstring(item->szName).rfind(L"Slow", 0) == 0) Sleep(kSlowStartMs);
  WNDCLASSW description{};
  description.style = CS_HREDRAW | CS_VREDRAW;
  description.lpfnWndProc = itemProcedure;
  description.hInstance = instance;
  description.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  description.lpszClassName = kClassName;
  RegisterClassW(&description);
  return CreateWindowExW(0, kClassName, item->szName, WS_VISIBLE | WS_CHILD, 0, 0, GetSystemMetrics(SM_CXSCREEN), 0,
                         parent, NULL, instance, NULL);
}

// The options dialog closes itself with OK as soon as it is shown.
extern "C" INT_PTR CALLBACK CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    wchar_t caption[32] = {};
    GetWindowTextW(dialog, caption, 32);
    note("options open \"" + ascii(caption) + "\"");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    note("options ok");
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

extern "C" const char* TodayProbeJournal() { return journal.c_str(); }
extern "C" void TodayProbeClearJournal() { journal.clear(); }
extern "C" void TodayProbeSetHeight(const wchar_t* name, DWORD height) { behaviours[name].height = height; }
extern "C" void TodayProbeReloadOnQuery(const wchar_t* name, BOOL on) { behaviours[name].reloadOnQuery = on != FALSE; }
