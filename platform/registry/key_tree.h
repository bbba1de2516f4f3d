// The registry in memory: four root keys, each a tree of keys holding typed values.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace registry {

enum class Root { LocalMachine, CurrentUser, ClassesRoot, Users };
inline constexpr size_t kRootCount = 4;
inline constexpr std::array<Root, kRootCount> kRoots = {Root::LocalMachine, Root::CurrentUser, Root::ClassesRoot,
                                                        Root::Users};

// Longest key or value name, in characters, without the terminator.
inline constexpr size_t kMaxNameLength = 255;
// Deepest key below its root: the Windows registry's documented 512 levels (it also bounds the file's nesting).
inline constexpr size_t kMaxKeyDepth = 512;

struct Value {
  std::wstring name;  // empty: the key's default value
  DWORD type = 0;
  std::vector<uint8_t> data;
};

// Names are compared case-insensitively and kept as first spelled; children and values keep their order.
class Key {
 public:
  Key(std::wstring name, Key* parent);

  const std::wstring& name() const { return name_; }
  Key* parent() const { return parent_; }

  Key* findChild(std::wstring_view name) const;
  // The existing child of that name, or a new one.
  Key& child(std::wstring_view name, bool* created = nullptr);
  std::unique_ptr<Key> removeChild(std::wstring_view name);
  const std::vector<std::unique_ptr<Key>>& children() const { return children_; }

  const Value* findValue(std::wstring_view name) const;
  // Replaces the data and type of a value of that name (keeping its spelling and place) or appends one.
  void setValue(std::wstring_view name, DWORD type, std::vector<uint8_t> data);
  bool removeValue(std::wstring_view name);
  const std::vector<Value>& values() const { return values_; }

  bool isWithin(const Key& ancestor) const;
  // Levels below the root (a root key is 0).
  size_t depth() const;

 private:
  std::wstring name_;
  std::wstring folded_;
  Key* parent_;
  std::vector<std::unique_ptr<Key>> children_;
  std::vector<Value> values_;
  std::vector<std::wstring> foldedValueNames_;  // parallel to values_
};

class Tree {
 public:
  Tree();
  Key& root(Root which) { return *roots_[static_cast<size_t>(which)]; }
  const Key& root(Root which) const { return *roots_[static_cast<size_t>(which)]; }
  // The root a key belongs to, and the names from that root down to the key.
  Root rootOf(const Key& key, std::vector<std::wstring>* path) const;

 private:
  std::array<std::unique_ptr<Key>, kRootCount> roots_;
};

// Short names as the file and the tools write them: HKLM, HKCU, HKCR, HKU.
const char* rootShortName(Root root);
// Accepts the short and the long names (HKEY_LOCAL_MACHINE ...), in any case.
bool rootFromName(std::wstring_view name, Root* root);

}  // namespace registry
