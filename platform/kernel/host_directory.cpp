// Listing a host directory with opendir and readdir.
#include "kernel/host_directory.h"

#include <dirent.h>

#include <cstring>
#include <memory>

namespace device {

std::vector<std::string> directoryNames(const std::filesystem::path& directory) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(directory.c_str()), &closedir);
  std::vector<std::string> names;
  if (!stream) return names;
  while (const dirent* entry = readdir(stream.get())) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  return names;
}

}  // namespace device
