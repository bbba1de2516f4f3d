// Out of memory at every allocation of an API call: the documented failure comes back, nothing escapes or leaks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "../../modules/resource_probe/resource_probe_ids.h"
#include "aygshell.h"
#include "failing_allocator.h"
#include "kernel/device.h"
#include "objbase.h"
#include "pimstore.h"
#include "sipapi.h"
#include "support/device_fixture.h"
#include "windbase.h"
#include "windows.h"

namespace allocation_tests {
namespace {

constexpr DWORD kSentinel = 0xA110C;
constexpr UINT kDemoMenuBar = 100;  // the demo program's IDM_MENU_BAR (its ids clash with the probe's)
// No call of the table makes this many allocations: reaching it means the walk never saw the call succeed.
constexpr long kMostAllocations = 20000;

// What the tests set up before each call: a module with resources, a window and a memory DC with a bitmap.
struct Setting {
  HMODULE probe = nullptr;
  HMODULE demo = nullptr;  // a program with a menu bar
  HWND window = nullptr;
  HDC dc = nullptr;
};

// How one call under test ended: success, or failure with its code (last error, status or HRESULT).
struct Outcome {
  bool succeeded;
  long code;
};
Outcome succeeded() { return {true, 0}; }
Outcome lastError() { return {false, static_cast<long>(GetLastError())}; }
Outcome status(LONG result) { return {result == ERROR_SUCCESS, result}; }
Outcome hresult(HRESULT result) { return {SUCCEEDED(result), result}; }
// A call that reports with the last error: success as the call said.
Outcome reported(bool succeeded) { return succeeded ? Outcome{true, 0} : lastError(); }
// A call that makes HANDLE (null when it fails): its outcome, with what it made released by RELEASE.
template <class Handle, class Release>
Outcome madeAndReleased(Handle handle, Release release) {
  if (!handle) return lastError();
  release(handle);
  return succeeded();
}

// One attempt at a row: the call under test runs with allocation FAILING thrown; what escapes is recorded.
class Attempt {
 public:
  explicit Attempt(long failing) : failing_(failing) {}
  template <class Call>
  auto run(Call&& call) -> decltype(call()) {
    SetLastError(kSentinel);
    FailingAllocation failing(failing_);
    try {
      auto result = call();
      fired_ = FailingAllocation::fired();
      return result;
    } catch (...) {
      escaped_ = true;
      return decltype(call()){};
    }
  }
  bool fired() const { return fired_; }
  bool escaped() const { return escaped_; }

 private:
  long failing_;
  bool fired_ = false;
  bool escaped_ = false;
};

// A call of the table: it prepares what the call needs, runs the call itself through the attempt, and releases
// what a successful call made.
struct ApiCall {
  std::string name;
  long outOfMemory;  // ERROR_NOT_ENOUGH_MEMORY (last error or status) or E_OUTOFMEMORY
  std::function<Outcome(Attempt&, const Setting&)> attempt;
};

constexpr long kNoMemory = ERROR_NOT_ENOUGH_MEMORY;
constexpr long kNoMemoryResult = E_OUTOFMEMORY;

LOGFONTW smallFont() {
  LOGFONTW font{};
  font.lfHeight = -12;
  std::wcscpy(font.lfFaceName, L"Tahoma");
  return font;
}

constexpr wchar_t kProbeKey[] = L"Software\\Probe";

// HKCU\Software\Probe with a DWORD "Number" of 7, made for one attempt and deleted after it.
struct ProbeKey {
  HKEY key = nullptr;
  ProbeKey() {
    RegCreateKeyExW(HKEY_CURRENT_USER, kProbeKey, 0, nullptr, 0, 0, nullptr, &key, nullptr);
    DWORD number = 7;
    RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  }
  ~ProbeKey() {
    RegCloseKey(key);
    RegDeleteKeyW(HKEY_CURRENT_USER, kProbeKey);
  }
  ProbeKey(const ProbeKey&) = delete;
  ProbeKey& operator=(const ProbeKey&) = delete;
};

CEGUID objectStoreVolume() {
  CEGUID guid;
  CREATE_SYSTEMGUID(&guid);
  return guid;
}

HANDLE openTasks() {
  CEGUID volume = objectStoreVolume();
  CEOID oid = 0;
  return CeOpenDatabaseEx(&volume, &oid, const_cast<LPWSTR>(L"Tasks Database"), 0, CEDB_AUTOINCREMENT, nullptr);
}

CEOID writeSubject(HANDLE db, const wchar_t* subject) {
  CEPROPVAL value{};
  value.propid = MAKELONG(CEVT_LPWSTR, 0x0037);
  value.val.lpwstr = const_cast<LPWSTR>(subject);
  return CeWriteRecordProps(db, 0, 1, &value);
}

// A COM reference released when it goes.
template <class T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T** out() { return &p; }
  T* operator->() const { return p; }
};

// The calendar's item collection of a logged-on application; each step runs outside the attempt.
struct Calendar {
  Com<IPOutlookApp> app;
  Com<IFolder> folder;
  Com<IPOutlookItemCollection> items;
  Calendar() {
    CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                     reinterpret_cast<void**>(app.out()));
    app->Logon(0);
    app->GetDefaultFolder(olFolderCalendar, folder.out());
    folder->get_Items(items.out());
  }
  ~Calendar() { app->Logoff(); }
  // A new, unsaved appointment with SUBJECT, held until the calendar goes.
  IAppointment* newAppointment(const wchar_t* subject) {
    Com<IDispatch> item;
    items->Add(item.out());
    item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(appointment.out()));
    appointment->put_Subject(const_cast<BSTR>(subject));
    return appointment.p;
  }
  Com<IAppointment> appointment;
};

const ApiCall kCalls[] = {
    // ------------------------------------------------------------------------------------------------ kernel
    {"LocalAlloc", kNoMemory,
     [](Attempt& a, const Setting&) {
       return madeAndReleased(a.run([] { return LocalAlloc(LMEM_ZEROINIT, 64); }), LocalFree);
     }},
    {"FindFirstFileW", kNoMemory,
     [](Attempt& a, const Setting&) {
       WIN32_FIND_DATAW data;
       HANDLE search = a.run([&] { return FindFirstFileW(L"\\Windows\\*.dll", &data); });
       if (search == INVALID_HANDLE_VALUE) return lastError();
       FindClose(search);
       return succeeded();
     }},
    {"FindNextFileW", kNoMemory,
     [](Attempt& a, const Setting&) {
       WIN32_FIND_DATAW data;
       HANDLE search = FindFirstFileW(L"\\Windows\\*", &data);
       BOOL next = a.run([&] { return FindNextFileW(search, &data); });
       Outcome outcome = reported(next);
       FindClose(search);
       return outcome;
     }},
    {"LoadLibraryW", kNoMemory,
     [](Attempt& a, const Setting&) {
       return madeAndReleased(a.run([] { return LoadLibraryW(L"KernelProbe.dll"); }), FreeLibrary);
     }},
    {"GetProcAddressW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       a.run([&] { return GetProcAddressW(s.probe, L"NoSuchExport"); });
       return GetLastError() == ERROR_PROC_NOT_FOUND ? succeeded() : lastError();
     }},
    {"GetModuleHandleW", kNoMemory,
     [](Attempt& a, const Setting&) { return reported(a.run([] { return GetModuleHandleW(L"ResourceProbe.dll"); })); }},
    {"GetModuleFileNameW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       WCHAR path[MAX_PATH];
       return reported(a.run([&] { return GetModuleFileNameW(s.probe, path, MAX_PATH); }));
     }},
    {"GetDateFormatW", kNoMemory,
     [](Attempt& a, const Setting&) {
       WCHAR text[64];
       return reported(
           a.run([&] { return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, text, 64); }));
     }},
    {"GetTimeFormatW", kNoMemory,
     [](Attempt& a, const Setting&) {
       WCHAR text[64];
       return reported(a.run([&] { return GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, 64); }));
     }},
    // ------------------------------------------------------------------------------------------------ GDI
    {"CreateSolidBrush", kNoMemory,
     [](Attempt& a, const Setting&) {
       return madeAndReleased(a.run([] { return CreateSolidBrush(RGB(1, 2, 3)); }), DeleteObject);
     }},
    {"CreateCompatibleDC", kNoMemory,
     [](Attempt& a, const Setting&) {
       return madeAndReleased(a.run([] { return CreateCompatibleDC(nullptr); }), DeleteDC);
     }},
    {"CreatePen", kNoMemory,
     [](Attempt& a, const Setting&) {
       return madeAndReleased(a.run([] { return CreatePen(PS_DASH, 1, RGB(1, 2, 3)); }), DeleteObject);
     }},
    {"CreateCompatibleBitmap", kNoMemory,
     [](Attempt& a, const Setting& s) {
       return madeAndReleased(a.run([&] { return CreateCompatibleBitmap(s.dc, 16, 16); }), DeleteObject);
     }},
    {"CreateBitmap", kNoMemory,
     [](Attempt& a, const Setting&) {
       return madeAndReleased(a.run([] { return CreateBitmap(16, 16, 1, 32, nullptr); }), DeleteObject);
     }},
    {"CreateFontIndirectW", kNoMemory,
     [](Attempt& a, const Setting&) {
       LOGFONTW description = smallFont();
       return madeAndReleased(a.run([&] { return CreateFontIndirectW(&description); }), DeleteObject);
     }},
    {"SelectObject", kNoMemory,
     [](Attempt& a, const Setting& s) {
       HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
       HGDIOBJ old = a.run([&] { return SelectObject(s.dc, pen); });
       Outcome outcome = reported(old);
       if (old) SelectObject(s.dc, old);
       DeleteObject(pen);
       return outcome;
     }},
    {"GetTextMetricsW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       TEXTMETRICW metrics;
       return reported(a.run([&] { return GetTextMetricsW(s.dc, &metrics); }));
     }},
    {"ExtTextOutW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       return reported(a.run([&] { return ExtTextOutW(s.dc, 1, 1, 0, nullptr, L"Text", 4, nullptr); }));
     }},
    {"DrawTextW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       RECT box{0, 0, 40, 40};
       return reported(a.run([&] { return DrawTextW(s.dc, L"Two words", -1, &box, DT_WORDBREAK); }));
     }},
    {"GetTextExtentExPointW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       SIZE size;
       int fit = 0;
       return reported(a.run([&] { return GetTextExtentExPointW(s.dc, L"Measured", 8, 20, &fit, nullptr, &size); }));
     }},
    {"Polyline", kNoMemory,
     [](Attempt& a, const Setting& s) {
       POINT points[] = {{0, 0}, {10, 10}, {20, 0}};
       return reported(a.run([&] { return Polyline(s.dc, points, 3); }));
     }},
    {"FillRect", kNoMemory,
     [](Attempt& a, const Setting& s) {
       RECT box{2, 2, 30, 30};
       HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
       int filled = a.run([&] { return FillRect(s.dc, &box, brush); });
       DeleteObject(brush);
       return reported(filled);
     }},
    {"Rectangle", kNoMemory,
     [](Attempt& a, const Setting& s) { return reported(a.run([&] { return Rectangle(s.dc, 1, 1, 30, 20); })); }},
    {"LineTo", kNoMemory,
     [](Attempt& a, const Setting& s) {
       MoveToEx(s.dc, 0, 0, nullptr);
       return reported(a.run([&] { return LineTo(s.dc, 30, 25); }));
     }},
    {"BitBlt", kNoMemory,
     [](Attempt& a, const Setting& s) {
       return reported(a.run([&] { return BitBlt(s.dc, 10, 10, 20, 20, s.dc, 0, 0, SRCCOPY); }));
     }},
    {"StretchBlt", kNoMemory,
     [](Attempt& a, const Setting& s) {
       return reported(a.run([&] { return StretchBlt(s.dc, 0, 0, 20, 20, s.dc, 0, 0, 10, 10, SRCCOPY); }));
     }},
    {"LoadBitmapW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       return madeAndReleased(a.run([&] { return LoadBitmapW(s.probe, MAKEINTRESOURCEW(IDB_PROBE8)); }), DeleteObject);
     }},
    {"LoadImageW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       HANDLE icon = a.run([&] { return LoadImageW(s.probe, MAKEINTRESOURCEW(IDI_PROBE), IMAGE_ICON, 16, 16, 0); });
       if (!icon) return lastError();
       DestroyIcon(static_cast<HICON>(icon));
       return succeeded();
     }},
    {"DrawIconEx", kNoMemory,
     [](Attempt& a, const Setting& s) {
       HICON icon = static_cast<HICON>(LoadImageW(s.probe, MAKEINTRESOURCEW(IDI_PROBE), IMAGE_ICON, 16, 16, 0));
       BOOL drawn = a.run([&] { return DrawIconEx(s.dc, 2, 2, icon, 16, 16, 0, nullptr, DI_NORMAL); });
       DestroyIcon(icon);
       return reported(drawn);
     }},
    {"LoadIconW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       return madeAndReleased(a.run([&] { return LoadIconW(s.probe, MAKEINTRESOURCEW(IDI_PROBE)); }), DestroyIcon);
     }},
    // ------------------------------------------------------------------------------------------------ resources
    {"FindResourceW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       return reported(a.run([&] { return FindResourceW(s.probe, MAKEINTRESOURCEW(IDR_PROBE_DATA), RT_RCDATA); }));
     }},
    {"SizeofResource", kNoMemory,
     [](Attempt& a, const Setting& s) {
       HRSRC found = FindResourceW(s.probe, MAKEINTRESOURCEW(IDR_PROBE_DATA), RT_RCDATA);
       return reported(a.run([&] { return SizeofResource(s.probe, found); }));
     }},
    {"LoadStringW", kNoMemory,
     [](Attempt& a, const Setting& s) {
       WCHAR text[64];
       return reported(a.run([&] { return LoadStringW(s.probe, IDS_TITLE, text, 64); }));
     }},
    // ------------------------------------------------------------------------------------------------ registry
    {"RegCreateKeyExW", kNoMemory,
     [](Attempt& a, const Setting&) {
       HKEY key = nullptr;
       LONG result = a.run([&] {
         return RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Probe\\Deep", 0, nullptr, 0, 0, nullptr, &key, nullptr);
       });
       if (result != ERROR_SUCCESS) return status(result);
       RegCloseKey(key);
       RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Probe");
       return succeeded();
     }},
    {"RegSetValueExW", kNoMemory,
     [](Attempt& a, const Setting&) {
       ProbeKey probe;
       const wchar_t text[] = L"value";
       return status(a.run([&] {
         return RegSetValueExW(probe.key, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
       }));
     }},
    {"RegQueryValueExW", kNoMemory,
     [](Attempt& a, const Setting&) {
       ProbeKey probe;
       DWORD number = 0, type = 0, size = sizeof number;
       return status(a.run([&] {
         return RegQueryValueExW(probe.key, L"Number", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size);
       }));
     }},
    {"RegEnumValueW", kNoMemory,
     [](Attempt& a, const Setting&) {
       ProbeKey probe;
       WCHAR name[32];
       DWORD length = 32;
       return status(
           a.run([&] { return RegEnumValueW(probe.key, 0, name, &length, nullptr, nullptr, nullptr, nullptr); }));
     }},
    {"RegDeleteKeyW", kNoMemory,
     [](Attempt& a, const Setting&) {
       HKEY key = nullptr;
       RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Probe\\Inner", 0, nullptr, 0, 0, nullptr, &key, nullptr);
       RegCloseKey(key);
       LONG result = a.run([] { return RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Probe"); });
       RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Probe");
       return status(result);
     }},
    {"RegOpenKeyExW", kNoMemory,
     [](Attempt& a, const Setting&) {
       ProbeKey probe;
       HKEY key = nullptr;
       LONG result = a.run([&] { return RegOpenKeyExW(HKEY_CURRENT_USER, kProbeKey, 0, 0, &key); });
       if (result == ERROR_SUCCESS) RegCloseKey(key);
       return status(result);
     }},
    // ------------------------------------------------------------------------------------------------ object store
    {"CeCreateDatabaseEx", kNoMemory,
     [](Attempt& a, const Setting&) {
       CEGUID volume = objectStoreVolume();
       CEDBASEINFO info{};
       info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE;
       std::wcscpy(info.szDbaseName, L"Probe");
       info.dwDbaseType = 77;
       CEOID made = a.run([&] { return CeCreateDatabaseEx(&volume, &info); });
       // Made once: the next attempts find the name taken, so the walk ends at the first success.
       return made ? succeeded() : GetLastError() == ERROR_DUP_NAME ? succeeded() : lastError();
     }},
    {"CeOpenDatabaseEx", kNoMemory,
     [](Attempt& a, const Setting&) {
       HANDLE db = a.run(openTasks);
       if (db == INVALID_HANDLE_VALUE) return lastError();
       CloseHandle(db);
       return succeeded();
     }},
    {"CeWriteRecordProps", kNoMemory,
     [](Attempt& a, const Setting&) {
       HANDLE db = openTasks();
       CEOID record = a.run([&] { return writeSubject(db, L"Written"); });
       Outcome outcome = reported(record);
       if (record) CeDeleteRecord(db, record);
       CloseHandle(db);
       return outcome;
     }},
    {"CeReadRecordPropsEx", kNoMemory,
     [](Attempt& a, const Setting&) {
       HANDLE db = openTasks();
       CEOID record = writeSubject(db, L"Read back");
       CeSeekDatabaseEx(db, CEDB_SEEK_CEOID, record, 0, nullptr);
       WORD count = 0;
       BYTE* buffer = nullptr;
       DWORD size = 0;
       CEOID read =
           a.run([&] { return CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr); });
       Outcome outcome = reported(read);
       if (buffer) LocalFree(buffer);
       CeDeleteRecord(db, record);
       CloseHandle(db);
       return outcome;
     }},
    {"CeSeekDatabaseEx", kNoMemory,
     [](Attempt& a, const Setting&) {
       HANDLE db = openTasks();
       CEOID record = writeSubject(db, L"Sought");
       CEOID found = a.run([&] { return CeSeekDatabaseEx(db, CEDB_SEEK_CEOID, record, 0, nullptr); });
       CeDeleteRecord(db, record);
       CloseHandle(db);
       return reported(found);
     }},
    {"CeDeleteRecord", kNoMemory,
     [](Attempt& a, const Setting&) {
       HANDLE db = openTasks();
       CEOID record = writeSubject(db, L"Deleted");
       BOOL deleted = a.run([&] { return CeDeleteRecord(db, record); });
       if (!deleted) CeDeleteRecord(db, record);
       CloseHandle(db);
       return reported(deleted);
     }},
    {"CeOidGetInfo", kNoMemory,
     [](Attempt& a, const Setting&) {
       HANDLE db = openTasks();
       CEOID record = writeSubject(db, L"Described");
       CEOIDINFO info{};
       BOOL described = a.run([&] { return CeOidGetInfo(record, &info); });
       CeDeleteRecord(db, record);
       CloseHandle(db);
       return reported(described);
     }},
    {"CeFindFirstDatabase", kNoMemory,
     [](Attempt& a, const Setting&) {
       HANDLE search = a.run([] { return CeFindFirstDatabase(0); });
       if (search == INVALID_HANDLE_VALUE) return lastError();
       CloseHandle(search);
       return succeeded();
     }},
    // ------------------------------------------------------------------------------------------------ object model
    {"CoCreateInstance", kNoMemoryResult,
     [](Attempt& a, const Setting&) {
       Com<IPOutlookApp> app;
       return hresult(a.run([&] {
         return CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                 reinterpret_cast<void**>(app.out()));
       }));
     }},
    {"IPOutlookApp::GetDefaultFolder", kNoMemoryResult,
     [](Attempt& a, const Setting&) {
       Calendar calendar;
       Com<IFolder> tasks;
       return hresult(a.run([&] { return calendar.app->GetDefaultFolder(olFolderTasks, tasks.out()); }));
     }},
    {"IPOutlookItemCollection::Restrict", kNoMemoryResult,
     [](Attempt& a, const Setting&) {
       Calendar calendar;
       Com<IPOutlookItemCollection> restricted;
       return hresult(
           a.run([&] { return calendar.items->Restrict(const_cast<BSTR>(L"[Subject] = \"x\""), restricted.out()); }));
     }},
    {"IPOutlookItemCollection::Find", kNoMemoryResult,
     [](Attempt& a, const Setting&) {
       Calendar calendar;
       Com<IDispatch> found;
       return hresult(a.run([&] { return calendar.items->Find(const_cast<BSTR>(L"[Subject] = \"x\""), found.out()); }));
     }},
    {"IAppointment::get_Subject", kNoMemoryResult,
     [](Attempt& a, const Setting&) {
       Calendar calendar;
       IAppointment* appointment = calendar.newAppointment(L"Read");
       BSTR subject = nullptr;
       HRESULT read = a.run([&] { return appointment->get_Subject(&subject); });
       SysFreeString(subject);
       return hresult(read);
     }},
    {"IAppointment::Save", kNoMemoryResult,
     [](Attempt& a, const Setting&) {
       Calendar calendar;
       IAppointment* appointment = calendar.newAppointment(L"Saved");
       HRESULT saved = a.run([&] { return appointment->Save(); });
       if (SUCCEEDED(saved)) appointment->Delete();
       return hresult(saved);
     }},
    // ------------------------------------------------------------------------------------------------ shell
    {"SHCreateMenuBar", kNoMemory,
     [](Attempt& a, const Setting& s) {
       SHMENUBARINFO info{};
       info.cbSize = sizeof info;
       info.hwndParent = s.window;
       info.nToolBarId = kDemoMenuBar;
       info.hInstRes = s.demo;
       BOOL made = a.run([&] { return SHCreateMenuBar(&info); });
       if (!made) return lastError();
       DestroyWindow(info.hwndMB);
       return succeeded();
     }},
    {"SHSipPreference", kNoMemory,
     [](Attempt& a, const Setting& s) {
       BOOL shown = a.run([&] { return SHSipPreference(s.window, SIP_UP); });
       SHSipPreference(s.window, SIP_DOWN);
       return reported(shown);
     }},
    {"SHSipPreference down", kNoMemory,
     [](Attempt& a, const Setting& s) {
       SHSipPreference(s.window, SIP_UP);
       BOOL hidden = a.run([&] { return SHSipPreference(s.window, SIP_DOWN); });
       SHSipPreference(s.window, SIP_DOWN);
       return reported(hidden);
     }},
};

void PrintTo(const ApiCall& call, std::ostream* out) { *out << call.name; }

class AllocationFailureTest : public testing_support::DeviceTest, public testing::WithParamInterface<ApiCall> {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    installModule("KernelProbe.dll");
    installModule("ResourceProbe.dll");
    ASSERT_GE(CoInitializeEx(nullptr, COINIT_MULTITHREADED), 0);
    installModule("DemoApp.exe");
    setting.probe = LoadLibraryW(L"ResourceProbe.dll");
    ASSERT_NE(setting.probe, nullptr);
    setting.demo = LoadLibraryW(L"DemoApp.exe");
    ASSERT_NE(setting.demo, nullptr);
    WNDCLASSW plain{};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = L"Plain";
    ASSERT_NE(RegisterClassW(&plain), 0);
    setting.window = CreateWindowExW(0, L"Plain", L"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(setting.window, nullptr);
    setting.dc = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(40, 40, 1, 32, nullptr);
    replaced_ = SelectObject(setting.dc, bitmap_);
  }
  void TearDown() override {
    SelectObject(setting.dc, replaced_);
    DeleteObject(bitmap_);
    DeleteDC(setting.dc);
    DestroyWindow(setting.window);
    FreeLibrary(setting.demo);
    FreeLibrary(setting.probe);
    CoUninitialize();
    DeviceTest::TearDown();
  }

  Setting setting;

 private:
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ replaced_ = nullptr;
};

// Walks allocation 1, 2, ... of the call until it succeeds. Each failed attempt must return the documented
// out-of-memory failure and leave every live count as it was; a success must not hide a failed allocation.
TEST_P(AllocationFailureTest, EachFailingAllocationGivesTheDocumentedFailureAndLeaksNothing) {
  const ApiCall& call = GetParam();
  {
    Attempt warmUp(0);  // lets the families make the state they keep for the device's life
    ASSERT_TRUE(call.attempt(warmUp, setting).succeeded);
  }
  const auto before = dev->accounting().snapshot();
  long failing = 1;
  for (; failing < kMostAllocations; ++failing) {
    Attempt attempt(failing);
    Outcome outcome = call.attempt(attempt, setting);
    ASSERT_FALSE(attempt.escaped()) << "allocation " << failing << " escaped the API";
    ASSERT_EQ(dev->accounting().differences(before), "") << "allocation " << failing;
    if (outcome.succeeded) {
      EXPECT_FALSE(attempt.fired()) << "allocation " << failing << " failed, yet the call reported success";
      break;
    }
    ASSERT_EQ(outcome.code, call.outOfMemory) << "allocation " << failing;
  }
  EXPECT_LT(failing, kMostAllocations);
}

// The same walk on first use, before the families have made what they keep (a window class, the input panel,
// a cache): the failure still comes back as out of memory. What first use keeps may stay, so counts are not
// compared.
TEST_P(AllocationFailureTest, OnFirstUseEachFailingAllocationGivesTheDocumentedFailure) {
  const ApiCall& call = GetParam();
  long failing = 1;
  for (; failing < kMostAllocations; ++failing) {
    Attempt attempt(failing);
    Outcome outcome = call.attempt(attempt, setting);
    ASSERT_FALSE(attempt.escaped()) << "allocation " << failing << " escaped the API";
    if (outcome.succeeded) break;
    ASSERT_EQ(outcome.code, call.outOfMemory) << "allocation " << failing;
  }
  EXPECT_LT(failing, kMostAllocations);
}

// A window of this class counts the WM_CREATE and WM_DESTROY it hears.
int creates = 0;
int destroys = 0;
LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) ++creates;
  if (message == WM_DESTROY) ++destroys;
  return DefWindowProcW(window, message, wParam, lParam);
}

using WindowCreationTest = testing_support::DeviceTest;

// A creation that runs out of memory at any point, before WM_CREATE or after it has returned (showing the
// window), fails with nothing left: a window that heard WM_CREATE hears WM_DESTROY, the parent has no child.
TEST_F(WindowCreationTest, RunningOutOfMemoryAnywhereLeavesNoWindow) {
  WNDCLASSW counting{};
  counting.lpfnWndProc = countingProcedure;
  counting.lpszClassName = L"Counting";
  ASSERT_NE(RegisterClassW(&counting), 0);
  const auto before = dev->accounting().snapshot();
  int failedAfterCreate = 0;
  bool made = false;
  long failing = 1;
  for (; failing < kMostAllocations && !made; ++failing) {
    // A new parent each time, so its first child makes room among its children in every attempt.
    HWND parent = CreateWindowExW(0, L"Counting", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    creates = destroys = 0;
    Attempt attempt(failing);
    HWND child = attempt.run([&] {
      return CreateWindowExW(0, L"Counting", L"", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, parent, nullptr, nullptr,
                             nullptr);
    });
    DWORD error = GetLastError();
    ASSERT_FALSE(attempt.escaped()) << "allocation " << failing;
    made = child != nullptr;
    if (made) {
      EXPECT_FALSE(attempt.fired()) << "allocation " << failing << " failed, yet the window was made";
    } else {
      EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)) << "allocation " << failing;
      EXPECT_EQ(destroys, creates) << "allocation " << failing;
      EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr) << "allocation " << failing;
      failedAfterCreate += creates;
    }
    DestroyWindow(parent);
    ASSERT_EQ(dev->accounting().differences(before), "") << "allocation " << failing;
  }
  EXPECT_TRUE(made);
  EXPECT_GT(failedAfterCreate, 0) << "no allocation after WM_CREATE was walked";
}

INSTANTIATE_TEST_SUITE_P(Calls, AllocationFailureTest, testing::ValuesIn(kCalls),
                         [](const testing::TestParamInfo<ApiCall>& info) {
                           std::string name;
                           for (char c : info.param.name)
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace allocation_tests
