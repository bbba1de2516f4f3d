// Screen verbs: saving the screen, listing its visible texts and expecting texts on it.
#include <algorithm>
#include <filesystem>

#include "gdi/gdi_state.h"
#include "kernel/wide_text.h"
#include "script.h"
#include "verbs.h"

namespace emulator {
namespace {

struct VisibleText {
  RECT rect;
  std::string text;
};

std::string describe(const VisibleText& item) {
  const RECT& r = item.rect;
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
         std::to_string(r.bottom - r.top) + " " + quote(item.text);
}

// The texts of the screen's text map that show on the screen, top to bottom, then left to right.
std::vector<VisibleText> visibleTexts() {
  const gdi::Surface& screen = gdi::screen();
  std::vector<VisibleText> texts;
  for (const auto& item : screen.texts.items()) {
    const RECT& r = item.rect;
    bool shows = r.right > r.left && r.bottom > r.top && r.right > 0 && r.bottom > 0 && r.left < screen.width &&
                 r.top < screen.height;
    if (shows && !item.text.empty()) texts.push_back({r, device::narrow(item.text)});
  }
  std::stable_sort(texts.begin(), texts.end(), [](const VisibleText& a, const VisibleText& b) {
    return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
  });
  return texts;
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
