// Names and differences of the device's live-object counts.
#include "kernel/accounting.h"

namespace device {

const char* countedName(Counted kind) {
  static const char* const names[] = {
      "Window", "DeviceContext", "Bitmap", "Brush", "Pen", "Font", "Icon", "Menu", "Accelerator",
      "RegistryKey", "FindHandle", "Module", "Database", "Notification", "ComObject", "String"};
  static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Counted::KindCount));
  return names[static_cast<size_t>(kind)];
}

void Accounting::recordClosing(Counted kind) { closings_->push_back(kind); }

std::string Accounting::differences(const Snapshot& before) const {
  std::string text;
  for (size_t i = 0; i < live_.size(); ++i) {
    long delta = live_[i] - before[i];
    if (delta == 0) continue;
    if (!text.empty()) text += ", ";
    text += countedName(static_cast<Counted>(i));
    text += delta > 0 ? " +" : " ";
    text += std::to_string(delta);
  }
  return text;
}

}  // namespace device
