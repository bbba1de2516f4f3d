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
    uintptr_t value;
    do {
      next_ = (next_ + 1) & 0x3FFFFF;
      if (next_ == 0) next_ = 1;
      value = base_ | (next_ << 2);
    } while (objects_.count(value));
    objects_.emplace(value, std::move(object));
    return value;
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
    auto object = std::move(it->second);
    objects_.erase(it);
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
