// poutlook.exe: "calendar", "tasks" or "contacts" picks the folder; a second start switches the running window.
#include <windows.h>
#include <objbase.h>

#include <cwctype>
#include <string>

#include "list_window.h"

namespace {

Folder folderNamed(const wchar_t* commandLine) {
  std::wstring word;
  for (const wchar_t* c = commandLine ? commandLine : L""; *c; ++c)
    if (!iswspace(*c)) word += static_cast<wchar_t>(towlower(*c));
  if (word == L"tasks") return Folder::Tasks;
  if (word == L"contacts") return Folder::Contacts;
  return Folder::Calendar;
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  Folder folder = folderNamed(commandLine);
  // Already running: its window shows the folder and this start ends.
  if (findListWindow()) {
    showFolder(instance, folder);
    return 0;
  }
  bool comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  int code = 0;
  if (registerListClass(instance) && showFolder(instance, folder)) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    code = static_cast<int>(message.wParam);
  }
  if (comReady) CoUninitialize();
  return code;
}
