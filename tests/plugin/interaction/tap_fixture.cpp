// The tap fixture: settled boot, stylus input inside the item, popup menus caught by the input steps.
#include "plugin/interaction/tap_fixture.h"

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "pim/ole_date.h"
#include "pim/schema.h"
#include "pim/writer.h"
#include "user/popup_menu.h"

namespace item_testing {
namespace {

constexpr int64_t kRefreshPeriodMs = 2000;
constexpr int64_t kShellResetMs = 1000;

double dateOf(const std::string& text) { return *pim::parseIsoDate(text); }

CEOID save(pim::Kind kind, const objstore::Record& properties) {
  std::string error;
  CEOID oid = pim::saveItem(kind, 0, properties, {}, &error);
  EXPECT_NE(oid, 0u) << error;
  user::pumpUntilIdle();
  return oid;
}

}  // namespace

void TapTest::SetUp() {
  WithInputSteps::SetUp();
  setLocalTime(2026, 1, 15, 10, 0);
}

void TapTest::bootSettled() {
  boot();
  advance(kRefreshPeriodMs);
  advance(kShellResetMs);
  advance(kRefreshPeriodMs);
}

void TapTest::tapItem(int x, int y) {
  RECT item = itemRect();
  ui_tests::tap(item.left + x, item.top + y);
}

void TapTest::holdItem(int x, int y, int64_t ms) {
  RECT item = itemRect();
  const POINT at = {item.left + x, item.top + y};
  ui_tests::queueEvent(user::InputEvent::Kind::StylusDown, at.x, at.y);
  // The clock moves once the down is being handled, then the stylus lifts, as the scenario's hold does.
  steps.add([ms] { user::advanceClock(ms); });
  steps.add([at] { ui_tests::queueEvent(user::InputEvent::Kind::StylusUp, at.x, at.y); });
}

void TapTest::pressItem(int x, int y) {
  RECT item = itemRect();
  ui_tests::queueEvent(user::InputEvent::Kind::StylusDown, item.left + x, item.top + y);
}

void TapTest::releaseItem(int x, int y) {
  RECT item = itemRect();
  ui_tests::queueEvent(user::InputEvent::Kind::StylusUp, item.left + x, item.top + y);
}

void TapTest::run() {
  user::pumpUntilIdle();
  // Steps no loop asked for (a menu that never opened) still run, in order.
  while (steps.next()) user::pumpUntilIdle();
}

void TapTest::catchMenu(std::optional<ShownMenu>* shown, const std::wstring& choose) {
  steps.add([this, shown, choose] {
    std::vector<HWND> windows = user::visibleTopLevelWindows();
    if (!user::popups::popupMenuOpen() || windows.empty()) return;
    RECT menu = {};
    GetWindowRect(windows.front(), &menu);
    RECT item = itemRect();
    ShownMenu caught;
    caught.topLeft = POINT{menu.left - item.left, menu.top - item.top};
    caught.width = menu.right - menu.left;
    for (const auto& text : gdi::screen().texts.items()) {
      const RECT& r = text.rect;
      if (r.left >= menu.left && r.right <= menu.right && r.top >= menu.top && r.bottom <= menu.bottom)
        caught.items.push_back(device::narrow(text.text));
    }
    *shown = caught;
    std::string error;
    auto target = choose.empty() ? std::nullopt : user::popups::openMenuItemOnScreen(choose, &error);
    if (target)
      ui_tests::tapCentre(*target);
    else
      ui_tests::key(VK_ESCAPE);
  });
}

void TapTest::catchMenuItemState(const std::wstring& text, bool* enabled) {
  steps.add([text, enabled] {
    std::string error;
    *enabled = user::popups::openMenuItemOnScreen(text, &error).has_value();
    ui_tests::key(VK_ESCAPE);
  });
}

CEOID TapTest::addAppointment(const std::wstring& subject, const std::string& start, const std::string& end) {
  return save(pim::Kind::Appointment, {objstore::textProperty(pim::kSubject, subject),
                                       objstore::realProperty(pim::kStart, dateOf(start)),
                                       objstore::realProperty(pim::kEnd, dateOf(end))});
}

CEOID TapTest::addTask(const std::wstring& subject, const std::string& due, const std::wstring& categories) {
  objstore::Record task = {objstore::textProperty(pim::kSubject, subject),
                           objstore::realProperty(pim::kDueDate, dateOf(due))};
  if (!categories.empty()) task.push_back(objstore::textProperty(pim::kCategories, categories));
  return save(pim::Kind::Task, task);
}

CEOID TapTest::addContact(const std::wstring& first, const std::wstring& last, const std::string& birthday) {
  return save(pim::Kind::Contact, {objstore::textProperty(pim::kFirstName, first),
                                   objstore::textProperty(pim::kLastName, last),
                                   objstore::realProperty(pim::kBirthday, dateOf(birthday))});
}

std::string TapTest::shownTitle() const {
  for (const char* title : {"Calendar", "Tasks", "Special Events"})
    if (showsText(title)) return title;
  return "";
}

std::optional<int> TapTest::textTop(const std::string& text) {
  RECT item = itemRect();
  for (const auto& shown : screenTexts())
    if (shown.text == text && shown.rect.top >= item.top && shown.rect.bottom <= item.bottom)
      return shown.rect.top - item.top;
  return std::nullopt;
}

POINT TapTest::lineContaining(const std::string& part) {
  RECT item = itemRect();
  for (const auto& shown : screenTexts())
    if (shown.text.find(part) != std::string::npos && shown.rect.top >= item.top && shown.rect.bottom <= item.bottom)
      return POINT{60, shown.rect.top - item.top + 5};
  ADD_FAILURE() << "no line shows " << part;
  return POINT{60, kEmptyY};
}

void TapTest::showTab(int iconX) {
  tapItem(iconX, kIconY);
  run();
}

bool TapTest::struckThrough(const std::string& text) {
  for (const auto& shown : screenTexts()) {
    if (shown.text != text) continue;
    const RECT& r = shown.rect;
    for (int y = r.top; y < r.bottom; ++y) {
      int ink = 0;
      for (int x = r.left; x < r.right; ++x) ink += gdi::screen().get(x, y) != 0xFFFFFFu;
      if (ink >= (r.right - r.left) * 9 / 10) return true;
    }
  }
  return false;
}

std::vector<std::string> TapTest::logLines(const std::string& part) const {
  std::vector<std::string> found;
  for (const auto& line : eventLog())
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

}  // namespace item_testing
