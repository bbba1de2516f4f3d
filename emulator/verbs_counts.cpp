// The accounting verbs: the device's live objects printed by kind, kept under a name and compared later.
#include "kernel/device.h"
#include "script.h"
#include "verbs.h"

namespace emulator {
namespace {

using device::Counted;

struct CountGroup {
  const char* title;
  std::vector<std::pair<Counted, const char*>> kinds;  // a single kind prints its number alone
};

const std::vector<CountGroup>& countGroups() {
  static const std::vector<CountGroup> groups = {
      {"windows", {{Counted::Window, ""}}},
      {"gdi objects",
       {{Counted::DeviceContext, "device contexts"},
        {Counted::Bitmap, "bitmaps"},
        {Counted::Brush, "brushes"},
        {Counted::Pen, "pens"},
        {Counted::Font, "fonts"},
        {Counted::Icon, "icons"}}},
      {"menus", {{Counted::Menu, "menus"}, {Counted::Accelerator, "accelerator tables"}}},
      {"handles", {{Counted::RegistryKey, "registry keys"}, {Counted::FindHandle, "file searches"},
                   {Counted::Module, "modules"}}},
      {"database handles", {{Counted::Database, ""}}},
      {"pending notifications", {{Counted::Notification, ""}}},
      {"com objects", {{Counted::ComObject, ""}}},
      {"bstrs", {{Counted::String, ""}}},
  };
  return groups;
}

}  // namespace

bool verbCounts(Script& script, const Args& args, std::string*) {
  const device::Accounting& accounting = device::accounting();
  for (const CountGroup& group : countGroups()) {
    script.out() << group.title << ":";
    const char* separator = " ";
    for (const auto& [kind, name] : group.kinds) {
      script.out() << separator << accounting.count(kind) << (*name ? " " : "") << name;
      separator = ", ";
    }
    script.out() << "\n";
  }
  if (args.has("NAME")) script.snapshots()[args.text("NAME")] = accounting.snapshot();
  return true;
}

bool verbExpectCountsSame(Script& script, const Args& args, std::string* error) {
  auto kept = script.snapshots().find(args.text("NAME"));
  if (kept == script.snapshots().end()) {
    *error = "no counts were kept as " + bareOrQuoted(args.text("NAME")) + " (counts NAME keeps them)";
    return false;
  }
  std::string differences = device::accounting().differences(kept->second);
  if (differences.empty()) return true;
  *error = "the counts differ from " + bareOrQuoted(args.text("NAME")) + ": " + differences;
  return false;
}

}  // namespace emulator
