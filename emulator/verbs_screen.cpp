// Screen verbs: saving the screen, listing its visible texts and expecting texts on it.
#include <filesystem>

#include "gdi/gdi_state.h"
#include "kernel/wide_text.h"
#include "screen_texts.h"
#include "script.h"
#include "verbs.h"

namespace emulator {
namespace {

std::string describe(const VisibleText& item) {
  const RECT& r = item.rect;
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
         std::to_string(r.bottom - r.top) + " " + quote(item.text);
}

}  // namespace

bool verbShot(Script&, const Args& args, std::string* error) {
  return gdi::writePng(gdi::screen(), std::filesystem::path(args.text("FILE")), error);
}

bool verbText(Script& script, const Args&, std::string*) {
  for (const auto& item : visibleTexts()) script.out() << describe(item) << '\n';
  return true;
}

bool verbExpectText(Script&, const Args& args, std::string* error) {
  const std::string& wanted = args.text("SUBSTRING");
  bool inArea = args.has("in");
  RECT area{};
  if (inArea) {
    area = {args.integer("X"), args.integer("Y"), args.integer("X") + args.integer("W"),
            args.integer("Y") + args.integer("H")};
  }
  std::string elsewhere;
  for (const auto& item : visibleTexts()) {
    if (item.text.find(wanted) == std::string::npos) continue;
    // In an area: the text's whole rectangle lies inside it.
    const RECT& r = item.rect;
    if (!inArea || (r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom))
      return true;
    elsewhere += (elsewhere.empty() ? "" : "; ") + describe(item);
  }
  *error = "no visible text contains " + quote(wanted);
  if (inArea) {
    *error += " inside " + std::to_string(area.left) + " " + std::to_string(area.top) + " " +
              args.text("W") + " " + args.text("H");
    if (!elsewhere.empty()) *error += " (found outside it: " + elsewhere + ")";
  }
  return false;
}

bool verbExpectNoText(Script&, const Args& args, std::string* error) {
  const std::string& unwanted = args.text("SUBSTRING");
  for (const auto& item : visibleTexts()) {
    if (item.text.find(unwanted) == std::string::npos) continue;
    *error = quote(unwanted) + " is visible: " + describe(item);
    return false;
  }
  return true;
}

}  // namespace emulator
