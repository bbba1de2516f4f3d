// Live counts of every kind of object the programs can leak, so a test can see a cycle return to zero.
#pragma once
#include <array>
#include <string>

namespace device {

enum class Counted {
  Window, DeviceContext, Bitmap, Brush, Pen, Font, Icon, Menu, Accelerator, RegistryKey,
  FindHandle, Module, Database, Notification, ComObject, String, KindCount
};

const char* countedName(Counted kind);

class Accounting {
 public:
  using Snapshot = std::array<long, static_cast<size_t>(Counted::KindCount)>;
  void opened(Counted kind) { ++live_[index(kind)]; }
  void closed(Counted kind) { --live_[index(kind)]; }
  long count(Counted kind) const { return live_[index(kind)]; }
  Snapshot snapshot() const { return live_; }
  // "Bitmap +1, Font -2" for the kinds whose count differs from BEFORE; empty when none does.
  std::string differences(const Snapshot& before) const;

 private:
  static size_t index(Counted kind) { return static_cast<size_t>(kind); }
  Snapshot live_{};
};

}  // namespace device
