// FindFirstFileW/FindNextFileW/FindClose over the device's file system (its directory on the host).
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/file_time.h"
#include "kernel/handle_table.h"
#include "kernel/host_directory.h"
#include "kernel/wide_text.h"
#include "winbase.h"
#include "winerror.h"

namespace {

struct FileSearch {
  std::vector<WIN32_FIND_DATAW> matches;
  size_t next = 0;
};

struct FindState : device::Component {
  device::HandleTable<FileSearch> searches{device::HandleSpace::FindFile};
};

FindState& state() { return device::current().component<FindState>(); }

bool wildcardMatch(std::wstring_view pattern, std::wstring_view name) {
  // Iterative '*' matching with one backtrack point; '?' is exactly one character.
  size_t p = 0, n = 0, starP = std::wstring_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || device::foldCase(pattern[p]) == device::foldCase(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::wstring_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

FILETIME fileTimeOf(const struct timespec& when) {
  int64_t ticks = (static_cast<int64_t>(when.tv_sec) * 1000 + device::kFileTimeEpochOffsetMs) * device::kTicksPerMs +
                  when.tv_nsec / 100;
  return device::fileTimeFromTicks(ticks < 0 ? 0 : static_cast<uint64_t>(ticks));
}

bool describe(const std::filesystem::path& path, const std::wstring& name, WIN32_FIND_DATAW* data) {
  struct stat info {};
  if (name.size() >= MAX_PATH || ::stat(path.c_str(), &info) != 0) return false;
  *data = WIN32_FIND_DATAW{};
  if (S_ISDIR(info.st_mode)) {
    data->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  } else {
    // A file written on the device carries the archive bit.
    data->dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    uint64_t size = static_cast<uint64_t>(info.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  if ((info.st_mode & S_IWUSR) == 0) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  // The host keeps no creation time: the last write stands for it.
  data->ftCreationTime = fileTimeOf(info.st_mtim);
  data->ftLastWriteTime = fileTimeOf(info.st_mtim);
  data->ftLastAccessTime = fileTimeOf(info.st_atim);
  std::memcpy(data->cFileName, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  return true;
}

}  // namespace

extern "C" HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (!lpFileName || !lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  return device::guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
    device::Device& dev = device::current();
    // The device has no current directory: every path starts at the root.
    std::wstring path = lpFileName;
    if (path.empty() || path[0] != L'\\') path.insert(path.begin(), L'\\');
    size_t slash = path.rfind(L'\\');
    std::wstring directory = path.substr(0, slash), pattern = path.substr(slash + 1);
    std::filesystem::path hostDirectory = dev.hostPath(directory.empty() ? std::wstring(L"\\") : directory);
    std::error_code ec;
    if (hostDirectory.empty() || !std::filesystem::is_directory(hostDirectory, ec)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    if (pattern == L"*.*") pattern = L"*";  // matches names without an extension too

    auto search = std::make_unique<FileSearch>();
    for (const std::string& entry : device::directoryNames(hostDirectory)) {
      std::wstring name = device::widen(entry);
      WIN32_FIND_DATAW data;
      if (!pattern.empty() && wildcardMatch(pattern, name) && describe(hostDirectory / entry, name, &data))
        search->matches.push_back(data);
    }
    if (search->matches.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    // Directory order on the host is arbitrary; the device lists names in a stable, case-blind order.
    std::sort(search->matches.begin(), search->matches.end(), [](const auto& a, const auto& b) {
      return device::foldCase(a.cFileName) < device::foldCase(b.cFileName);
    });
    *lpFindFileData = search->matches[0];
    search->next = 1;
    uintptr_t handle = state().searches.add(std::move(search));
    device::accounting().opened(device::Counted::FindHandle);
    return device::toHandle<HANDLE>(handle);
  });
}

extern "C" BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    FileSearch* search = state().searches.find(hFindFile);
    if (!search) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (!lpFindFileData) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (search->next >= search->matches.size()) {
      SetLastError(ERROR_NO_MORE_FILES);
      return FALSE;
    }
    *lpFindFileData = search->matches[search->next++];
    return TRUE;
  });
}

extern "C" BOOL WINAPI FindClose(HANDLE hFindFile) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!state().searches.remove(hFindFile)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    device::accounting().closed(device::Counted::FindHandle);
    return TRUE;
  });
}
