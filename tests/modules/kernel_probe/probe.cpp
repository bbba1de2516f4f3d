// A test module: appends its static construction, attach, detach and static destruction to $KERNEL_PROBE_LOG.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void log(const char* line) {
  const char* path = std::getenv("KERNEL_PROBE_LOG");
  if (!path) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}

struct StaticProbe {
  StaticProbe() { log("construct"); }
  ~StaticProbe() { log("destruct"); }
} staticProbe;

}  // namespace

extern "C" BOOL WINAPI DllMain(HANDLE hinstDLL, DWORD fdwReason, LPVOID) {
  if (fdwReason == DLL_PROCESS_ATTACH) {
    // The module's own handle already works inside attach.
    WCHAR path[MAX_PATH];
    GetModuleFileNameW(static_cast<HMODULE>(hinstDLL), path, MAX_PATH);
    char line[4 * MAX_PATH + 16];
    std::snprintf(line, sizeof line, "attach %.*ls", MAX_PATH - 1, path);
    log(line);
    return std::getenv("KERNEL_PROBE_REFUSE") ? FALSE : TRUE;
  }
  if (fdwReason == DLL_PROCESS_DETACH) log("detach");
  return TRUE;
}

extern "C" int ProbeAdd(int a, int b) { return a + b; }
