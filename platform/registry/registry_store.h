// The device's registry: the tree kept in step with DIR/registry.txt, and the table of open keys.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kernel/device.h"
#include "kernel/handle_table.h"
#include "registry/key_tree.h"
#include "windef.h"

namespace registry {

inline constexpr char kRegistryFileName[] = "registry.txt";

class Store : public device::Component {
 public:
  Store();
  ~Store() override;

  // Reads the file of DIR (absent: an empty registry). False with "FILE:LINE: reason" when it is damaged.
  bool load(const std::filesystem::path& directory, std::string* error);

  // Re-reads the file when another writer changed it. ERROR_SUCCESS, or ERROR_REGISTRY_CORRUPT when the
  // new contents are damaged (the registry then refuses every call until the file is repaired).
  LONG refresh();

  // Runs CHANGE on the current contents under the file's lock and saves when it reports a change.
  // A failed save restores the previous contents and gives ERROR_CANTWRITE.
  LONG update(const std::function<LONG(bool* changed)>& change);

  Tree& tree() { return tree_; }
  const std::filesystem::path& file() const { return file_; }

  // The key behind a predefined or opened handle; nullptr with ERROR_INVALID_HANDLE or ERROR_KEY_DELETED.
  Key* resolve(HKEY handle, LONG* error);
  HKEY open(Key& key);
  // False when HANDLE is not an opened key.
  bool close(HKEY handle);
  // Keys under KEY are about to go: handles to them stay valid to close but refuse everything else.
  void orphanHandlesWithin(const Key& key);

 private:
  struct OpenKey {
    Key* key;  // nullptr once the key was deleted
    Root root;
    std::vector<std::wstring> path;
  };
  struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
  };

  FileStamp stampOfFile() const;
  // Parses the file into a fresh tree; false with the reason.
  bool readFile(Tree* tree, FileStamp* stamp, std::string* error) const;
  void adopt(Tree tree, const FileStamp& stamp);
  bool save();

  std::filesystem::path directory_;
  std::filesystem::path file_;
  Tree tree_;
  FileStamp stamp_;
  bool loaded_ = false;
  bool corrupt_ = false;
  device::HandleTable<OpenKey> handles_{device::HandleSpace::RegistryKey};
};

// The open device's registry, loaded on first use.
Store& store();

}  // namespace registry
