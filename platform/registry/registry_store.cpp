// Keeping the registry in step with its file: change detection, atomic saves and the boot check.
#include "registry/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "kernel/host_directory.h"
#include "registry/registry_file.h"
#include "winerror.h"
#include "winreg.h"

namespace registry {
namespace {

constexpr char kLockFileName[] = "registry.lock";

bool isPredefined(HKEY handle, Root* root) {
  struct Predefined {
    HKEY handle;
    Root root;
  };
  const Predefined predefined[] = {{HKEY_LOCAL_MACHINE, Root::LocalMachine},
                                   {HKEY_CURRENT_USER, Root::CurrentUser},
                                   {HKEY_CLASSES_ROOT, Root::ClassesRoot},
                                   {HKEY_USERS, Root::Users}};
  for (auto& entry : predefined) {
    if (entry.handle == handle) {
      *root = entry.root;
      return true;
    }
  }
  return false;
}

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting whether the last writes reached the file.
  bool closeNow() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Serialises writers of one device directory across processes (emulator and command-line tools).
class WriterLock {
 public:
  explicit WriterLock(const std::filesystem::path& directory)
      : fd_(::open((directory / kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_.valid())
      while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~WriterLock() {
    if (fd_.valid()) ::flock(fd_.get(), LOCK_UN);
  }

 private:
  FileDescriptor fd_;
};

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A writer killed between writing its temporary file and renaming it leaves "registry.txt.<pid>.tmp". Every
// writer holds the lock while its temporary exists, so under the lock any that is left is stale.
void removeStaleTemporaries(const std::filesystem::path& directory) {
  std::error_code ignored;
  if (!std::filesystem::is_directory(directory, ignored)) return;
  WriterLock lock(directory);
  const std::string prefix = std::string(kRegistryFileName) + ".";
  for (const std::string& name : device::directoryNames(directory)) {
    if (name.size() > prefix.size() + 4 && name.starts_with(prefix) && name.ends_with(".tmp"))
      std::filesystem::remove(directory / name, ignored);
  }
}

const bool bootCheckRegistered = [] {
  device::registerBootCheck([](device::Device& dev, std::string* error) {
    return dev.component<Store>().load(dev.directory(), error);
  });
  return true;
}();

}  // namespace

Store::Store() = default;

Store::~Store() = default;

Store& store() {
  device::Device& dev = device::current();
  Store& registry = dev.component<Store>();
  if (registry.file().empty()) {
    std::string ignored;
    registry.load(dev.directory(), &ignored);
  }
  return registry;
}

Store::FileStamp Store::stampOfFile() const {
  FileStamp stamp;
  struct stat info;
  if (::stat(file_.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

bool Store::readFile(Tree* tree, FileStamp* stamp, std::string* error) const {
  *stamp = stampOfFile();
  if (!stamp->exists) return true;
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) {
    // An empty file reads as no characters at all; anything else unreadable is damage.
    if (stamp->size == 0) return true;
    *error = file_.string() + ": cannot be read";
    return false;
  }
  ParseError damage;
  if (!parseRegistryText(text.str(), tree, &damage)) {
    *error = file_.string() + ":" + std::to_string(damage.line) + ": " + damage.reason;
    return false;
  }
  return true;
}

bool Store::load(const std::filesystem::path& directory, std::string* error) {
  directory_ = directory;
  file_ = directory / kRegistryFileName;
  removeStaleTemporaries(directory);
  Tree tree;
  FileStamp stamp;
  if (!readFile(&tree, &stamp, error)) {
    corrupt_ = true;
    stamp_ = stamp;
    return false;
  }
  adopt(std::move(tree), stamp);
  return true;
}

void Store::adopt(Tree tree, const FileStamp& stamp) {
  tree_ = std::move(tree);
  stamp_ = stamp;
  corrupt_ = false;
  loaded_ = true;
  // Open keys follow their paths into the new contents; a key that is gone leaves its handle orphaned.
  handles_.forEach([&](uintptr_t, OpenKey& open) {
    if (!open.key) return;
    Key* key = &tree_.root(open.root);
    for (auto& name : open.path) {
      key = key->findChild(name);
      if (!key) break;
    }
    open.key = key;
  });
}

LONG Store::refresh() {
  FileStamp now = stampOfFile();
  if (loaded_ && now == stamp_ && !corrupt_) return ERROR_SUCCESS;
  if (corrupt_ && now == stamp_) return ERROR_REGISTRY_CORRUPT;
  Tree tree;
  FileStamp stamp;
  std::string error;
  if (!readFile(&tree, &stamp, &error)) {
    corrupt_ = true;
    stamp_ = stamp;
    return ERROR_REGISTRY_CORRUPT;
  }
  adopt(std::move(tree), stamp);
  return ERROR_SUCCESS;
}

LONG Store::update(const std::function<LONG(bool* changed)>& change) {
  WriterLock lock(directory_);
  if (LONG status = refresh(); status != ERROR_SUCCESS) return status;
  bool changed = false;
  LONG status = change(&changed);
  if (status != ERROR_SUCCESS || !changed) return status;
  if (save()) return ERROR_SUCCESS;
  // The file still holds the previous contents: take them back so memory and file agree.
  loaded_ = false;
  refresh();
  return ERROR_CANTWRITE;
}

bool Store::save() {
  std::string text = formatRegistryText(tree_);
  std::filesystem::path temporary = directory_ / (std::string(kRegistryFileName) + "." +
                                                   std::to_string(::getpid()) + ".tmp");
  {
    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.valid()) return false;
    bool written = writeAll(out.get(), text) && ::fsync(out.get()) == 0;
    if (!out.closeNow() || !written) {
      ::unlink(temporary.c_str());
      return false;
    }
  }
  if (::rename(temporary.c_str(), file_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself must survive a crash too.
  FileDescriptor dir(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
  stamp_ = stampOfFile();
  return true;
}

Key* Store::resolve(HKEY handle, LONG* error) {
  Root root;
  if (isPredefined(handle, &root)) return &tree_.root(root);
  OpenKey* open = handles_.find(handle);
  if (!open) {
    *error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  if (!open->key) *error = ERROR_KEY_DELETED;
  return open->key;
}

HKEY Store::open(Key& key) {
  auto record = std::make_unique<OpenKey>();
  record->key = &key;
  record->root = tree_.rootOf(key, &record->path);
  HKEY handle = device::toHandle<HKEY>(handles_.add(std::move(record)));
  device::accounting().opened(device::Counted::RegistryKey);
  return handle;
}

bool Store::close(HKEY handle) {
  if (!handles_.remove(handle)) return false;
  device::accounting().closed(device::Counted::RegistryKey);
  return true;
}

void Store::orphanHandlesWithin(const Key& key) {
  handles_.forEach([&](uintptr_t, OpenKey& open) {
    if (open.key && open.key->isWithin(key)) open.key = nullptr;
  });
}

}  // namespace registry
