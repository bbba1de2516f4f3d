// LoadLibraryW and its family over shared objects installed in the device, plus in-process modules.
#include "kernel/modules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/handle_table.h"
#include "kernel/wide_text.h"
#include "winerror.h"

namespace device {
namespace {

using EntryPoint = BOOL (*)(HANDLE, DWORD, LPVOID);
constexpr const char* kEntryPointName = "DllMain";
// DllMain(HINSTANCE, DWORD, LPVOID) is an overload of the C declaration, so it keeps C++ linkage.
constexpr const char* kInstanceEntryPointName = "_Z7DllMainP11HINSTANCE__jPv";
constexpr const char* kResourcesSymbol = "DeviceModuleResources";
constexpr const char* kResourcesSizeSymbol = "DeviceModuleResourcesSize";
constexpr std::wstring_view kModuleFolder = L"\\Windows\\";
constexpr std::wstring_view kDefaultExtension = L".dll";

struct SharedObject {
  void* handle = nullptr;
  int snapshot = -1;  // the private copy of the file that the code is mapped from
  explicit SharedObject(void* h, int fd = -1) : handle(h), snapshot(fd) {}
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;
  ~SharedObject() {
    if (handle) dlclose(handle);
    if (snapshot >= 0) close(snapshot);
  }
};

// A copy of FILE in memory, named NAME; -1 when it cannot be read.
int snapshotOf(const std::filesystem::path& file, const std::string& name) {
  int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  int out = memfd_create(name.c_str(), MFD_CLOEXEC);
  char buffer[64 * 1024];
  ssize_t got = 0;
  while (out >= 0 && (got = read(in, buffer, sizeof buffer)) > 0) {
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
      if (put <= 0) {
        got = -1;
        break;
      }
      done += put;
    }
    if (got < 0) break;
  }
  close(in);
  if (got < 0 && out >= 0) {
    close(out);
    out = -1;
  }
  return out;
}

// Maps the module at FILE from a private snapshot: installing over the file while the module is loaded (a copy
// rewrites it in place) leaves the running code alone, so the device keeps the loaded copy until the last
// FreeLibrary, and the next load reads the new file. Null when it is no loadable shared object.
std::unique_ptr<SharedObject> loadSnapshot(const std::filesystem::path& file) {
  int snapshot = snapshotOf(file, file.filename().string());
  if (snapshot < 0) return nullptr;
  std::string path = "/proc/self/fd/" + std::to_string(snapshot);
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    close(snapshot);
    return nullptr;
  }
  return std::make_unique<SharedObject>(library, snapshot);
}

struct LoadedModule {
  std::wstring devicePath;  // as spelled in the device's file system
  std::wstring identity;    // the folded file name without its extension: the device loads a name once
  std::unique_ptr<SharedObject> library;  // none for an in-process module
  int references = 1;
  bool attached = false;  // DllMain said yes and has not been told to detach
  bool hostProgram = false;
  std::span<const uint8_t> resources;  // the embedded .res bytes, looked up once
  bool resourcesFound = false;
  std::map<std::string, FARPROC> inProcessExports;
};

// A symbol the shared object defines itself (dlsym also answers from the objects it depends on).
void* ownSymbol(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  if (!symbol) return nullptr;
  struct link_map* own = nullptr;
  struct link_map* where = nullptr;
  Dl_info info{};
  if (dlinfo(library, RTLD_DI_LINKMAP, &own) != 0 ||
      !dladdr1(symbol, &info, reinterpret_cast<void**>(&where), RTLD_DL_LINKMAP) || where != own)
    return nullptr;
  return symbol;
}

std::wstring fileNameOf(std::wstring_view path) {
  size_t slash = path.find_last_of(L"\\/");
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::wstring identityOf(std::wstring_view path) {
  // The file name with its extension (".dll" when none is given): Norvane.dll and Norvane.exe are two modules.
  std::wstring name = fileNameOf(path);
  if (name.rfind(L'.') == std::wstring::npos) name += L".dll";
  return foldCase(name);
}

class ModuleRegistry : public Component {
 public:
  HandleTable<LoadedModule> modules{HandleSpace::Module};
  std::vector<uintptr_t> loadOrder;  // oldest first; the host program is not in it
  uintptr_t hostProgram = 0;
  uintptr_t mainModule = 0;

  ~ModuleRegistry() override {
    for (auto it = loadOrder.rbegin(); it != loadOrder.rend(); ++it) modules.remove(*it);
  }

  LoadedModule* find(HMODULE module) { return modules.find(module); }
  // NULL stands for the main module, as in the resource calls and GetModuleFileNameW.
  LoadedModule* findOrMain(HMODULE module) { return module ? modules.find(module) : modules.find(main()); }

  uintptr_t findByIdentity(const std::wstring& identity) {
    uintptr_t found = 0;
    modules.forEach([&](uintptr_t value, LoadedModule& m) {
      if (m.identity == identity) found = value;
    });
    return found;
  }

  uintptr_t hostProgramModule() {
    if (hostProgram) return hostProgram;
    auto module = std::make_unique<LoadedModule>();
    std::error_code ec;
    std::wstring exe = widen(std::filesystem::read_symlink("/proc/self/exe", ec).filename().string());
    module->devicePath = std::wstring(kModuleFolder) + exe;
    module->identity = identityOf(exe);
    module->library = std::make_unique<SharedObject>(dlopen(nullptr, RTLD_NOW));
    module->hostProgram = true;
    hostProgram = modules.add(std::move(module));
    return hostProgram;
  }

  uintptr_t main() {
    if (mainModule && modules.find(mainModule)) return mainModule;
    return hostProgramModule();
  }

  // Takes a module out of the registry: its code goes when the returned record does.
  std::unique_ptr<LoadedModule> unregister(uintptr_t value) {
    loadOrder.erase(std::remove(loadOrder.begin(), loadOrder.end(), value), loadOrder.end());
    accounting().closed(Counted::Module);
    return modules.remove(value);
  }
};

ModuleRegistry& registry() { return current().component<ModuleRegistry>(); }

EntryPoint entryPointOf(const LoadedModule& module) {
  if (!module.library || module.hostProgram) return nullptr;
  void* entry = ownSymbol(module.library->handle, kEntryPointName);
  if (!entry) entry = ownSymbol(module.library->handle, kInstanceEntryPointName);
  return reinterpret_cast<EntryPoint>(entry);
}

void callEntryPoint(EntryPoint entry, uintptr_t module, DWORD reason, BOOL* result) {
  try {
    *result = entry(toHandle<HANDLE>(module), reason, nullptr);
  } catch (...) {
    *result = FALSE;
  }
}

// Tells an attached module DLL_PROCESS_DETACH, once.
void detach(LoadedModule& module, uintptr_t value) {
  if (!module.attached) return;
  module.attached = false;
  if (EntryPoint entry = entryPointOf(module)) {
    BOOL ignored;
    callEntryPoint(entry, value, DLL_PROCESS_DETACH, &ignored);
  }
}

// The device path LoadLibraryW looks at: a bare name is in \Windows, a name without an extension a .dll.
std::wstring libraryPath(std::wstring_view name) {
  std::wstring path(name);
  if (path.find(L'\\') == std::wstring::npos)
    path = std::wstring(kModuleFolder) + path;
  else if (path[0] != L'\\')
    path.insert(path.begin(), L'\\');
  if (fileNameOf(path).find(L'.') == std::wstring::npos) path += kDefaultExtension;
  return path;
}

// The device's spelling of an existing host path inside the device directory.
std::wstring devicePathOf(const Device& dev, const std::filesystem::path& host) {
  std::wstring path;
  for (const auto& part : host.lexically_relative(dev.directory())) path += L"\\" + widen(part.string());
  return path;
}

}  // namespace

std::span<const uint8_t> moduleResources(HMODULE handle) {
  LoadedModule* module = registry().findOrMain(handle);
  if (!module) return {};
  if (!module->library || module->resourcesFound) return module->resources;
  auto* bytes = static_cast<const uint8_t*>(ownSymbol(module->library->handle, kResourcesSymbol));
  auto* size = static_cast<const uint32_t*>(ownSymbol(module->library->handle, kResourcesSizeSymbol));
  if (bytes && size) module->resources = {bytes, *size};
  module->resourcesFound = true;
  return module->resources;
}

HMODULE registerInProcessModule(std::wstring_view fileName, std::span<const uint8_t> resources,
                                std::map<std::string, FARPROC> exports) {
  ModuleRegistry& modules = registry();
  auto module = std::make_unique<LoadedModule>();
  module->devicePath = std::wstring(kModuleFolder) + std::wstring(fileName);
  module->identity = identityOf(fileName);
  module->resources = resources;
  module->inProcessExports = std::move(exports);
  uintptr_t value = modules.modules.add(std::move(module));
  modules.loadOrder.push_back(value);
  accounting().opened(Counted::Module);
  return toHandle<HMODULE>(value);
}

void setMainModule(HMODULE module) { registry().mainModule = reinterpret_cast<uintptr_t>(module); }

std::unique_ptr<Component> detachModules(Device& dev) {
  ModuleRegistry* modules = dev.findComponent<ModuleRegistry>();
  if (!modules) return nullptr;
  // A module's detach may load or free others: walk a copy, skipping what is already gone.
  std::vector<uintptr_t> order = modules->loadOrder;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (LoadedModule* module = modules->modules.find(*it)) detach(*module, *it);
  }
  return dev.releaseComponent<ModuleRegistry>();
}

}  // namespace device

using device::LoadedModule;

extern "C" HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return device::guarded<HMODULE>(nullptr, [&]() -> HMODULE {
    device::Device& dev = device::current();
    device::ModuleRegistry& modules = device::registry();
    std::wstring path = device::libraryPath(lpLibFileName);
    std::wstring identity = device::identityOf(path);
    // The device loads a module name once: any later load, from any folder, shares it.
    if (uintptr_t loaded = modules.findByIdentity(identity)) {
      LoadedModule* module = modules.modules.find(loaded);
      if (!module->hostProgram) ++module->references;
      return device::toHandle<HMODULE>(loaded);
    }
    std::filesystem::path host = dev.hostPath(path);
    std::error_code ec;
    if (host.empty() || !std::filesystem::is_regular_file(host, ec)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    std::unique_ptr<device::SharedObject> library = device::loadSnapshot(host);
    if (!library) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
    auto record = std::make_unique<LoadedModule>();
    record->devicePath = device::devicePathOf(dev, host);
    record->identity = identity;
    record->library = std::move(library);
    device::EntryPoint entry = device::entryPointOf(*record);
    uintptr_t value = modules.modules.add(std::move(record));
    modules.loadOrder.push_back(value);
    device::accounting().opened(device::Counted::Module);
    // Registered before attach, so the entry point can already use its own handle.
    BOOL accepted = TRUE;
    if (entry) device::callEntryPoint(entry, value, DLL_PROCESS_ATTACH, &accepted);
    if (!accepted) {
      modules.unregister(value);  // unloaded without a detach
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
    if (LoadedModule* module = modules.modules.find(value)) module->attached = entry != nullptr;
    return device::toHandle<HMODULE>(value);
  });
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    device::ModuleRegistry& modules = device::registry();
    LoadedModule* module = modules.find(hLibModule);
    if (!module) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (module->hostProgram || --module->references > 0) return TRUE;
    uintptr_t value = reinterpret_cast<uintptr_t>(hLibModule);
    device::detach(*module, value);
    // Static objects of the module are destroyed here, after its detach.
    modules.unregister(value);
    return TRUE;
  });
}

extern "C" FARPROC WINAPI GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName) {
  return device::guarded<FARPROC>(nullptr, [&]() -> FARPROC {
    LoadedModule* module = device::registry().find(hModule);
    if (!module) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    // Shared objects have no export ordinals, so the emulation finds exports by name only.
    if (IS_INTRESOURCE(lpProcName)) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
    std::string name = device::narrow(lpProcName);
    FARPROC proc = nullptr;
    if (!module->library) {
      auto it = module->inProcessExports.find(name);
      if (it != module->inProcessExports.end()) proc = it->second;
    } else {
      proc = reinterpret_cast<FARPROC>(device::ownSymbol(module->library->handle, name.c_str()));
    }
    if (!proc) SetLastError(ERROR_PROC_NOT_FOUND);
    return proc;
  });
}

extern "C" HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  return device::guarded<HMODULE>(nullptr, [&]() -> HMODULE {
    device::ModuleRegistry& modules = device::registry();
    if (!lpModuleName) return device::toHandle<HMODULE>(modules.main());
    modules.hostProgramModule();
    uintptr_t found = modules.findByIdentity(device::identityOf(lpModuleName));
    if (!found) SetLastError(ERROR_MOD_NOT_FOUND);
    return device::toHandle<HMODULE>(found);
  });
}

// Follows the device: a long name is cut to nSize - 1 characters, always terminated; returns the count copied.
extern "C" DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  return device::guarded<DWORD>(0, [&]() -> DWORD {
    LoadedModule* module = device::registry().findOrMain(hModule);
    if (!module) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    if (!lpFilename || nSize == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    size_t count = std::min<size_t>(module->devicePath.size(), nSize - 1);
    std::memcpy(lpFilename, module->devicePath.data(), count * sizeof(WCHAR));
    lpFilename[count] = 0;
    return static_cast<DWORD>(count);
  });
}
