// Handle values of the device: each kind of object has its own range, values step by 4 (low bits clear).
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace device {

// Distinct ranges let an API reject a handle of the wrong kind; values stay below 2^31.
enum class HandleSpace : uintptr_t {
  Window = 1, DeviceContext, GdiObject, Icon, Menu, RegistryKey, FindFile, Module, Accelerator,
  Resource, Database, DatabaseFind, Com, Other
};

template <class T>
class HandleTable {
 public:
  explicit HandleTable(HandleSpace space) : base_(static_cast<uintptr_t>(space) << 24) {}

  uintptr_t add(std::unique_ptr<T> object) {
    for (;;) {
      next_ = (next_ + 1) & 0x3FFFFF;
      if (next_ == 0) next_ = 1;
      const uintptr_t value = base_ | (next_ << 2);
      if (spare_.empty()) {
        if (objects_.try_emplace(value, std::move(object)).second) return value;
        continue;  // try_emplace leaves OBJECT alone when the value is taken
      }
      spare_.key() = value;
      spare_.mapped() = std::move(object);
      auto inserted = objects_.insert(std::move(spare_));
      if (inserted.inserted) return value;
      spare_ = std::move(inserted.node);
      object = std::move(spare_.mapped());
    }
  }

  T* find(uintptr_t value) const {
    auto it = objects_.find(value);
    return it == objects_.end() ? nullptr : it->second.get();
  }
  template <class H>
  T* find(H handle) const { return find(reinterpret_cast<uintptr_t>(handle)); }

  std::unique_ptr<T> remove(uintptr_t value) {
    auto it = objects_.find(value);
    if (it == objects_.end()) return nullptr;
    auto node = objects_.extract(it);
    auto object = std::move(node.mapped());
    // The node is kept for the next add: a paint makes and frees a DC each time.
    if (spare_.empty()) spare_ = std::move(node);
    return object;
  }
  template <class H>
  std::unique_ptr<T> remove(H handle) { return remove(reinterpret_cast<uintptr_t>(handle)); }

  size_t size() const { return objects_.size(); }
  template <class F>
  void forEach(F&& f) const { for (auto& [value, object] : objects_) f(value, *object); }

 private:
  uintptr_t base_;
  uintptr_t next_ = 0;
  std::unordered_map<uintptr_t, std::unique_ptr<T>> objects_;
  typename std::unordered_map<uintptr_t, std::unique_ptr<T>>::node_type spare_;
};

template <class H>
H toHandle(uintptr_t value) { return reinterpret_cast<H>(value); }

// The kind of a handle value made by a HandleTable; Other for anything else.
inline HandleSpace handleSpaceOf(uintptr_t value) {
  uintptr_t space = value >> 24;
  if (value >= (uintptr_t{1} << 31) || (value & 3) != 0 || space < static_cast<uintptr_t>(HandleSpace::Window) ||
      space > static_cast<uintptr_t>(HandleSpace::Other))
    return HandleSpace::Other;
  return static_cast<HandleSpace>(space);
}

}  // namespace device
