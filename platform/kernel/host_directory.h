// The names in a directory of the host, for the device's file system, registry and module lookups.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace device {

// The entries of DIRECTORY ("." and ".." left out) in the host's order; empty when it cannot be read. Read with
// readdir because libstdc++'s directory_iterator ends the process when an allocation inside it fails: here out
// of memory is std::bad_alloc, which the API boundary reports.
std::vector<std::string> directoryNames(const std::filesystem::path& directory);

}  // namespace device
