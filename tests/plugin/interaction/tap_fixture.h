// The item on a booted Today screen, tapped and held with the stylus; menus and boxes it opens are caught.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/ui_fixture.h"
#include "plugin/host/item_fixture.h"
#include "windbase.h"

namespace item_testing {

// Where the header's controls are with large icons (the default), and a row of the view below every line of a
// short view, inside the item.
constexpr int kIconY = 10;
constexpr int kCalendarIconX = 172;
constexpr int kTasksIconX = 199;
constexpr int kEventsIconX = 226;
constexpr int kToolsX = 150;
constexpr int kEmptyY = 110;

// A popup menu as it showed: its top-left corner inside the item and its items' texts.
struct ShownMenu {
  POINT topLeft = {};
  int width = 0;
  std::vector<std::string> items;
};

class TapTest : public ui_tests::WithInputSteps<ItemTest> {
 protected:
  void SetUp() override;

  // Boots and lets the item report its height and come back from the Today screen's reload.
  void bootSettled();

  // Stylus input at (x, y) of the item and what to do in the menus it opens are queued in order, then run()
  // lets the device handle all of it.
  void tapItem(int x, int y);
  // Held for MS of device time, then lifted.
  void holdItem(int x, int y, int64_t ms = 600);
  // Down now, up at releaseItem.
  void pressItem(int x, int y);
  void releaseItem(int x, int y);
  // What the next popup menu shows; it is then cancelled, or CHOOSE is tapped in it.
  void catchMenu(std::optional<ShownMenu>* shown, const std::wstring& choose = L"");
  // Whether the next menu's item TEXT can be chosen (false when it is greyed); the menu is then cancelled.
  void catchMenuItemState(const std::wstring& text, bool* enabled);
  void run();

  // Pocket Outlook items as the device's own programs write them (dates as YYYY-MM-DD[ HH:MM]).
  CEOID addAppointment(const std::wstring& subject, const std::string& start, const std::string& end);
  CEOID addTask(const std::wstring& subject, const std::string& due, const std::wstring& categories = L"");
  CEOID addContact(const std::wstring& first, const std::wstring& last, const std::string& birthday);

  // The title of the shown tab in the header bar ("Calendar", "Tasks", "Special Events").
  std::string shownTitle() const;
  // The top of a visible text inside the item, or nothing when it is not shown.
  std::optional<int> textTop(const std::string& text);
  // A point in the middle of the line of the item that shows a text containing PART.
  POINT lineContaining(const std::string& part);
  // Taps a tab's icon.
  void showTab(int iconX);
  // Whether a visible text is drawn with a strike-out: a row across it all in one ink (ClearType mode's
  // white background).
  bool struckThrough(const std::string& text);
  // Event log lines since the test began that contain PART.
  std::vector<std::string> logLines(const std::string& part) const;
};

}  // namespace item_testing
