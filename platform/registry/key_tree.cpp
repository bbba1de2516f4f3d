// Keys and values of the in-memory registry, with case-insensitive names.
#include "registry/key_tree.h"

#include "kernel/wide_text.h"

namespace registry {

Key::Key(std::wstring name, Key* parent)
    : name_(std::move(name)), folded_(device::foldCase(name_)), parent_(parent) {}

Key* Key::findChild(std::wstring_view name) const {
  std::wstring folded = device::foldCase(name);
  for (auto& child : children_)
    if (child->folded_ == folded) return child.get();
  return nullptr;
}

Key& Key::child(std::wstring_view name, bool* created) {
  if (Key* existing = findChild(name)) {
    if (created) *created = false;
    return *existing;
  }
  children_.push_back(std::make_unique<Key>(std::wstring(name), this));
  if (created) *created = true;
  return *children_.back();
}

std::unique_ptr<Key> Key::removeChild(std::wstring_view name) {
  std::wstring folded = device::foldCase(name);
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if ((*it)->folded_ == folded) {
      auto removed = std::move(*it);
      children_.erase(it);
      return removed;
    }
  }
  return nullptr;
}

const Value* Key::findValue(std::wstring_view name) const {
  std::wstring folded = device::foldCase(name);
  for (size_t i = 0; i < values_.size(); ++i)
    if (foldedValueNames_[i] == folded) return &values_[i];
  return nullptr;
}

void Key::setValue(std::wstring_view name, DWORD type, std::vector<uint8_t> data) {
  std::wstring folded = device::foldCase(name);
  for (size_t i = 0; i < values_.size(); ++i) {
    if (foldedValueNames_[i] == folded) {
      values_[i].type = type;
      values_[i].data = std::move(data);
      return;
    }
  }
  values_.push_back(Value{std::wstring(name), type, std::move(data)});
  foldedValueNames_.push_back(std::move(folded));
}

bool Key::removeValue(std::wstring_view name) {
  std::wstring folded = device::foldCase(name);
  for (size_t i = 0; i < values_.size(); ++i) {
    if (foldedValueNames_[i] == folded) {
      values_.erase(values_.begin() + static_cast<long>(i));
      foldedValueNames_.erase(foldedValueNames_.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

size_t Key::depth() const {
  size_t levels = 0;
  for (const Key* key = parent_; key; key = key->parent_) ++levels;
  return levels;
}

bool Key::isWithin(const Key& ancestor) const {
  for (const Key* key = this; key; key = key->parent_)
    if (key == &ancestor) return true;
  return false;
}

Tree::Tree() {
  for (Root which : kRoots) roots_[static_cast<size_t>(which)] = std::make_unique<Key>(std::wstring(), nullptr);
}

Root Tree::rootOf(const Key& key, std::vector<std::wstring>* path) const {
  std::vector<std::wstring> names;
  const Key* top = &key;
  while (top->parent()) {
    names.push_back(top->name());
    top = top->parent();
  }
  if (path) path->assign(names.rbegin(), names.rend());
  for (Root which : kRoots)
    if (&root(which) == top) return which;
  return Root::LocalMachine;
}

namespace {

struct RootName {
  Root root;
  const wchar_t* shortName;
  const wchar_t* longName;
};
constexpr RootName kRootNames[] = {
    {Root::LocalMachine, L"HKLM", L"HKEY_LOCAL_MACHINE"},
    {Root::CurrentUser, L"HKCU", L"HKEY_CURRENT_USER"},
    {Root::ClassesRoot, L"HKCR", L"HKEY_CLASSES_ROOT"},
    {Root::Users, L"HKU", L"HKEY_USERS"},
};

}  // namespace

const char* rootShortName(Root root) {
  switch (root) {
    case Root::LocalMachine: return "HKLM";
    case Root::CurrentUser: return "HKCU";
    case Root::ClassesRoot: return "HKCR";
    case Root::Users: return "HKU";
  }
  return "HKLM";
}

bool rootFromName(std::wstring_view name, Root* root) {
  for (const RootName& entry : kRootNames) {
    if (device::equalsIgnoreCase(name, entry.shortName) || device::equalsIgnoreCase(name, entry.longName)) {
      *root = entry.root;
      return true;
    }
  }
  return false;
}

}  // namespace registry
