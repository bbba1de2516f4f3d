// Live counts of every kind of object the programs can leak, so a test can see a cycle return to zero.
#pragma once
#include <array>
#include <string>
#include <vector>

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
  void closed(Counted kind) {
    --live_[index(kind)];
    if (closings_) recordClosing(kind);
  }
  long count(Counted kind) const { return live_[index(kind)]; }
  Snapshot snapshot() const { return live_; }
  // "Bitmap +1, Font -2" for the kinds whose count differs from BEFORE; empty when none does.
  std::string differences(const Snapshot& before) const;
  // Appends each kind closed from now on to CLOSINGS, until called with nullptr: the order things are released.
  void recordClosings(std::vector<Counted>* closings) { closings_ = closings; }

 private:
  static size_t index(Counted kind) { return static_cast<size_t>(kind); }
  // Out of line: each release of a string or an object counts, and only a test records the order.
  void recordClosing(Counted kind);
  Snapshot live_{};
  std::vector<Counted>* closings_ = nullptr;
};

}  // namespace device
