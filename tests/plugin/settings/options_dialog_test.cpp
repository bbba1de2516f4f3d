// The options dialog run from its template with taps: what it shows at open, its pages, the Pocket Informant
// check, what OK stores and changes in the item, Cancel, the header it paints, and every object given back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kernel/accounting.h"
#include "kernel/device.h"
#include "kernel/event_log.h"
#include "platform/user/ui_fixture.h"
#include "resources/resource.h"
#include "settings/options_dialog.h"
#include "user/control_queries.h"
#include "user/dialog_manager.h"

namespace {

using ui_tests::tapCentre;

const wchar_t kKey[] = L"Software\\Microsoft\\today\\items\\Norvane";
const char kShortcutFolder[] = "Windows/Start Menu/Programs/Informant Utils";

// The sixteen values, each with the control that stores it.
struct ValueControl {
  const wchar_t* name;
  int id;
};
const ValueControl kValueControls[] = {
    {L"dHeightLimit", IDC_HEIGHT},          {L"dNumOfDays", IDC_DAYS},
    {L"OnClick", IDC_ON_CLICK},             {L"TextSize", IDC_TEXT_SIZE},
    {L"IncldLocation", IDC_INCLUDE_LOCATION}, {L"TimeFormat", IDC_TIME_FORMAT},
    {L"HideNoAppoDays", IDC_SKIP_EMPTY_DAYS}, {L"HideCompletedTasks", IDC_HIDE_COMPLETED},
    {L"SEventDays", IDC_ALERT_DAYS},        {L"dBarIcons", IDC_BAR_ICONS},
    {L"dDayBreaker", IDC_DAY_BREAKER},      {L"dAppoPassedToday", IDC_PASSED_TODAY},
    {L"dUsedPIM", IDC_USED_PIM},            {L"IncldCounters", IDC_INCLUDE_COUNTERS},
    {L"IncldTasksInCR", IDC_INCLUDE_TASKS}, {L"Cleartype", IDC_CLEARTYPE},
};

bool isCheckBox(int id) {
  return id == IDC_INCLUDE_LOCATION || id == IDC_SKIP_EMPTY_DAYS || id == IDC_HIDE_COMPLETED ||
         id == IDC_INCLUDE_COUNTERS || id == IDC_INCLUDE_TASKS || id == IDC_CLEARTYPE;
}

class OptionsDialogTest : public ui_tests::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    installModule("OptionsDialog.dll");
    module = LoadLibraryW(L"OptionsDialog.dll");
    ASSERT_NE(module, nullptr);
    settings = std::make_unique<TodaySettings>();  // writes the sixteen defaults
    headerFont.lfHeight = 14;
    bindOptionsDialog(OptionsDialogTarget{settings.get(), &calendarScroll, &tasksScroll, &eventsScroll,
                                          &heightReportPending, &shellResetPending, &headerFont});
  }
  void TearDown() override {
    bindOptionsDialog(OptionsDialogTarget{});
    if (module) FreeLibrary(module);
    UiTest::TearDown();
  }

  void setValue(const wchar_t* name, DWORD value) {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key), ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  std::map<std::wstring, DWORD> values() {
    std::map<std::wstring, DWORD> out;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key) != ERROR_SUCCESS) return out;
    for (const ValueControl& each : kValueControls) {
      DWORD value = 0, size = sizeof value;
      if (RegQueryValueExW(key, each.name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS)
        out[each.name] = value;
    }
    RegCloseKey(key);
    return out;
  }
  void installShortcut(const char* name) {
    std::filesystem::path folder = deviceDir / kShortcutFolder;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name) << "shortcut";
  }

  INT_PTR run() {
    before = device::accounting().snapshot();
    return runOptionsDialog(nullptr, module);
  }
  static HWND dialog() { return GetActiveWindow(); }
  static HWND control(int id) { return GetDlgItem(dialog(), id); }
  static LRESULT position(int id) { return SendMessageW(control(id), CB_GETCURSEL, 0, 0); }
  // Taps the combo box open, then taps item INDEX of its list.
  void choose(int id, int index) {
    steps.add([id] { tapCentre(*user::controls::comboArrowOnScreen(control(id))); });
    steps.add([id, index] {
      auto item = user::controls::comboItemOnScreen(control(id), index);
      if (item) tapCentre(*item);
      else ADD_FAILURE() << "item " << index << " of list " << id << " is not in view";
    });
  }
  void tapOk() {
    steps.add([] { tapCentre(*user::dialogs::captionOkButtonOnScreen(dialog())); });
  }
  // The identifiers of the dialog's visible controls (-1 for the contact line).
  static std::set<int> visibleControls() {
    std::set<int> ids;
    for (HWND child = GetWindow(dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child)) ids.insert(GetDlgCtrlID(child));
    return ids;
  }
  // Every object the dialog made is gone once it has closed.
  void expectEverythingReturned() { EXPECT_EQ(device::accounting().differences(before), ""); }

  HMODULE module = nullptr;
  std::unique_ptr<TodaySettings> settings;
  LONG calendarScroll = -40, tasksScroll = -20, eventsScroll = -60;
  bool heightReportPending = false;
  bool shellResetPending = false;
  LOGFONTW headerFont = {};
  device::Accounting::Snapshot before{};
};

std::vector<std::wstring> listItems(HWND combo) {
  std::vector<std::wstring> items;
  LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    wchar_t text[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

TEST_F(OptionsDialogTest, OpensOnTheGeneralPageWithTheListsAndWhatTheRegistryHolds) {
  const std::map<std::wstring, DWORD> stored = {
      {L"dHeightLimit", 2},   {L"dNumOfDays", 0},        {L"OnClick", 2},        {L"TextSize", 3},
      {L"IncldLocation", 0},  {L"TimeFormat", 1},        {L"HideNoAppoDays", 1}, {L"HideCompletedTasks", 1},
      {L"SEventDays", 0},     {L"dBarIcons", 0},         {L"dDayBreaker", 2},    {L"dAppoPassedToday", 1},
      {L"dUsedPIM", 1},       {L"IncldCounters", 0},     {L"IncldTasksInCR", 1}, {L"Cleartype", 1},
  };
  for (const auto& [name, value] : stored) setValue(name.c_str(), value);
  // What each control holds at open: a list position (the days list has none for 0 days), or a check state.
  const std::map<int, LRESULT> expected = {
      {IDC_PAGE_SELECTOR, 0},   {IDC_HEIGHT, 2},          {IDC_DAYS, -1},           {IDC_ON_CLICK, 2},
      {IDC_TEXT_SIZE, 3},       {IDC_INCLUDE_LOCATION, 0}, {IDC_TIME_FORMAT, 1},    {IDC_SKIP_EMPTY_DAYS, 1},
      {IDC_HIDE_COMPLETED, 1},  {IDC_ALERT_DAYS, 0},      {IDC_BAR_ICONS, 0},       {IDC_DAY_BREAKER, 2},
      {IDC_PASSED_TODAY, 1},    {IDC_USED_PIM, 1},        {IDC_INCLUDE_COUNTERS, 0}, {IDC_INCLUDE_TASKS, 1},
      {IDC_CLEARTYPE, 1},
  };
  const std::map<int, std::vector<std::wstring>> lists = {
      {IDC_PAGE_SELECTOR, {L"General", L"Calendar tab", L"Tasks tab", L"Contacts tab"}},
      {IDC_USED_PIM, {L"Default PIM", L"Pocket Informant"}},
      {IDC_DAY_BREAKER, {L"Full", L"Completion", L"None"}},
      {IDC_PASSED_TODAY, {L"Draw regular", L"Draw grayed", L"Don't draw"}},
      {IDC_ON_CLICK, {L"Use tap-menus", L"Open item", L"Open software"}},
      {IDC_TEXT_SIZE, {L"X Small", L"Small", L"Medium", L"Large"}},
      {IDC_ALERT_DAYS, {L"7 Days", L"30 Days", L"Year"}},
      {IDC_HEIGHT, {L"80", L"100", L"120", L"140", L"160", L"180", L"200", L"220", L"240", L"260"}},
      {IDC_BAR_ICONS, {L"Small", L"Large"}},
      {IDC_TIME_FORMAT, {L"24 Hours", L"12 Hours"}},
  };
  std::map<int, LRESULT> shown;
  std::map<int, std::vector<std::wstring>> listed;
  std::vector<std::wstring> days;
  std::set<int> visible;
  steps.add([&] {
    for (const auto& [id, unused] : expected)
      shown[id] = SendMessageW(control(id), isCheckBox(id) ? BM_GETCHECK : CB_GETCURSEL, 0, 0);
    for (const auto& [id, unused] : lists) listed[id] = listItems(control(id));
    days = listItems(control(IDC_DAYS));
    visible = visibleControls();
    EndDialog(dialog(), 0);
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(listed, lists);
  ASSERT_EQ(days.size(), 30u);
  EXPECT_EQ(days.front(), L"1");
  EXPECT_EQ(days.back(), L"30");
  const std::set<int> general = {IDC_STATIC,         IDC_PAGE_SELECTOR, IDC_ON_CLICK_LABEL, IDC_ON_CLICK,
                                 IDC_HEIGHT_LABEL,   IDC_HEIGHT,        IDC_TEXT_SIZE_LABEL, IDC_TEXT_SIZE,
                                 IDC_BAR_ICONS_LABEL, IDC_BAR_ICONS,    IDC_USED_PIM_LABEL, IDC_USED_PIM,
                                 IDC_CLEARTYPE};
  EXPECT_EQ(visible, general);
  expectEverythingReturned();
}

TEST_F(OptionsDialogTest, TheSelectorShowsOnlyTheChosenPage) {
  const std::set<int> always = {IDC_STATIC, IDC_PAGE_SELECTOR};
  const std::vector<std::set<int>> pages = {
      {IDC_ON_CLICK_LABEL, IDC_ON_CLICK, IDC_HEIGHT_LABEL, IDC_HEIGHT, IDC_TEXT_SIZE_LABEL, IDC_TEXT_SIZE,
       IDC_BAR_ICONS_LABEL, IDC_BAR_ICONS, IDC_USED_PIM_LABEL, IDC_USED_PIM, IDC_CLEARTYPE},
      {IDC_DAYS_LABEL, IDC_DAYS, IDC_TIME_FORMAT_LABEL, IDC_TIME_FORMAT, IDC_DAY_BREAKER_LABEL, IDC_DAY_BREAKER,
       IDC_PASSED_TODAY_LABEL, IDC_PASSED_TODAY, IDC_SKIP_EMPTY_DAYS, IDC_INCLUDE_LOCATION, IDC_INCLUDE_COUNTERS,
       IDC_INCLUDE_TASKS},
      {IDC_HIDE_COMPLETED},
      {IDC_ALERT_DAYS_LABEL, IDC_ALERT_DAYS},
  };
  // Through every page and back to the first, so each page is left as well as entered.
  const int order[] = {2, 1, 3, 0, 1};
  std::vector<std::set<int>> seen;
  for (int page : order) {
    choose(IDC_PAGE_SELECTOR, page);
    steps.add([&] { seen.push_back(visibleControls()); });
  }
  steps.add([] { EndDialog(dialog(), 0); });
  run();
  ASSERT_EQ(seen.size(), std::size(order));
  for (size_t step = 0; step < seen.size(); ++step) {
    std::set<int> expected = pages[order[step]];
    expected.insert(always.begin(), always.end());
    EXPECT_EQ(seen[step], expected) << "page " << order[step];
  }
  expectEverythingReturned();
}

TEST_F(OptionsDialogTest, OkStoresEachControlInItsOwnValue) {
  // One control changed at a time from the defaults: only its value changes (lists store their position,
  // the days list its position plus one, check boxes their state).
  struct Row {
    int id;
    LRESULT set;
    const wchar_t* value;
    DWORD stored;
  };
  const Row rows[] = {
      {IDC_USED_PIM, 1, L"dUsedPIM", 1},           {IDC_HEIGHT, 9, L"dHeightLimit", 9},
      {IDC_BAR_ICONS, 0, L"dBarIcons", 0},         {IDC_ON_CLICK, 2, L"OnClick", 2},
      {IDC_ALERT_DAYS, 0, L"SEventDays", 0},       {IDC_INCLUDE_LOCATION, 0, L"IncldLocation", 0},
      {IDC_INCLUDE_COUNTERS, 0, L"IncldCounters", 0}, {IDC_INCLUDE_TASKS, 0, L"IncldTasksInCR", 0},
      {IDC_SKIP_EMPTY_DAYS, 1, L"HideNoAppoDays", 1}, {IDC_HIDE_COMPLETED, 1, L"HideCompletedTasks", 1},
      {IDC_CLEARTYPE, 1, L"Cleartype", 1},         {IDC_DAY_BREAKER, 2, L"dDayBreaker", 2},
      {IDC_PASSED_TODAY, 2, L"dAppoPassedToday", 2}, {IDC_DAYS, 29, L"dNumOfDays", 30},
      {IDC_TIME_FORMAT, 1, L"TimeFormat", 1},      {IDC_TEXT_SIZE, 3, L"TextSize", 3},
  };
  const std::map<std::wstring, DWORD> defaults = values();
  for (const Row& row : rows) {
    for (const auto& [name, value] : defaults) setValue(name.c_str(), value);
    steps.add([&] {
      SendMessageW(control(row.id), isCheckBox(row.id) ? BM_SETCHECK : CB_SETCURSEL, static_cast<WPARAM>(row.set), 0);
    });
    tapOk();
    EXPECT_EQ(run(), 0);
    std::map<std::wstring, DWORD> expected = defaults;
    expected[row.value] = row.stored;
    EXPECT_EQ(values(), expected) << "control " << row.id;
  }
}

TEST_F(OptionsDialogTest, OkReloadsTheSettingsAndHasTheItemReloaded) {
  choose(IDC_HEIGHT, 3);
  choose(IDC_TEXT_SIZE, 0);
  steps.add([] { SendMessageW(control(IDC_CLEARTYPE), BM_CLICK, 0, 0); });
  tapOk();
  EXPECT_EQ(run(), 0);
  // The header font follows "X Small", every tab scrolls from its top, and the item will report its height
  // and have the Today screen reload it.
  EXPECT_EQ(settings->itemHeight, 140);
  EXPECT_EQ(settings->textSize, 0);
  EXPECT_EQ(settings->noClearType, 0);
  EXPECT_EQ(headerFont.lfHeight, 11);
  EXPECT_EQ(calendarScroll, 0);
  EXPECT_EQ(tasksScroll, 0);
  EXPECT_EQ(eventsScroll, 0);
  EXPECT_TRUE(heightReportPending);
  EXPECT_TRUE(shellResetPending);
  expectEverythingReturned();
}

TEST_F(OptionsDialogTest, OkWithoutChangesRewritesWhatTheValuesHeld) {
  setValue(L"dNumOfDays", 0);  // opens the days list with no selection
  setValue(L"TextSize", 2);
  std::map<std::wstring, DWORD> held = values();
  tapOk();
  run();
  EXPECT_EQ(values(), held);
  EXPECT_EQ(settings->numOfDays, 0);
  EXPECT_EQ(headerFont.lfHeight, 13);
  EXPECT_EQ(calendarScroll, 0);
  EXPECT_TRUE(heightReportPending);
}

TEST_F(OptionsDialogTest, AListLeftWithoutSelectionIsRepairedToItsDefault) {
  setValue(L"OnClick", 2);
  setValue(L"TextSize", 2);
  steps.add([] {
    SendMessageW(control(IDC_ON_CLICK), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageW(control(IDC_TEXT_SIZE), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  });
  tapOk();
  run();
  // -1 is written and the reload puts the defaults back; the header font keeps the height it had.
  EXPECT_EQ(values()[L"OnClick"], 0u);
  EXPECT_EQ(values()[L"TextSize"], 1u);
  EXPECT_EQ(settings->textSize, 1);
  EXPECT_EQ(headerFont.lfHeight, 14);
}

TEST_F(OptionsDialogTest, ChoosingPocketInformantNeedsEveryShortcut) {
  struct Row {
    std::vector<const char*> installed;
    bool message;  // the box, answered with its OK
    LRESULT after;  // the list's position once the choice is made
  };
  const Row rows[] = {
      {{}, true, 0},
      {{"PICalendar.lnk", "PIContacts.lnk"}, true, 0},
      {{"PIContacts.lnk", "PITasks.lnk"}, true, 0},
      {{"PICalendar.lnk", "PIContacts.lnk", "PITasks.lnk"}, false, 1},
  };
  for (const Row& row : rows) {
    std::filesystem::remove_all(deviceDir / kShortcutFolder);
    for (const char* name : row.installed) installShortcut(name);
    device::eventLog().takeNew();
    LRESULT after = -2;
    choose(IDC_USED_PIM, 1);
    if (row.message) steps.add([] { tapCentre(*ui_tests::screenText(L"OK")); });
    steps.add([&] { after = position(IDC_USED_PIM); });
    tapOk();
    run();
    SCOPED_TRACE(row.installed.size());
    EXPECT_EQ(after, row.after);
    EXPECT_EQ(values()[L"dUsedPIM"], static_cast<DWORD>(row.after));
    bool logged = false;
    for (const std::string& line : device::eventLog().takeNew())
      logged |= line == "message box \"Can't find some of pocket informant's shortcut files\" caption \"Error\" "
                        "style 0x00000000 answer IDOK";
    EXPECT_EQ(logged, row.message);
    expectEverythingReturned();
  }
}

TEST_F(OptionsDialogTest, CancelChangesNothing) {
  std::map<std::wstring, DWORD> held = values();
  choose(IDC_HEIGHT, 3);
  choose(IDC_TEXT_SIZE, 2);
  steps.add([] { SendMessageW(control(IDC_CLEARTYPE), BM_CLICK, 0, 0); });
  steps.add([] { ui_tests::key(VK_ESCAPE); });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(values(), held);
  EXPECT_EQ(settings->itemHeight, 120);
  EXPECT_EQ(headerFont.lfHeight, 14);
  EXPECT_EQ(calendarScroll, -40);
  EXPECT_EQ(tasksScroll, -20);
  EXPECT_EQ(eventsScroll, -60);
  EXPECT_FALSE(heightReportPending);
  EXPECT_FALSE(shellResetPending);
  expectEverythingReturned();
}

TEST_F(OptionsDialogTest, PaintsTheTitleTheRulesAndTheSelectorBand) {
  COLORREF titleText = 0, aboveRule = 0, rule = 0, band = 0, bandRule = 0, below = 0;
  std::optional<RECT> title, label;
  POINT origin{0, 0};
  steps.add([&] {
    ClientToScreen(dialog(), &origin);
    HDC screen = GetDC(nullptr);
    auto at = [&](int x, int y) { return GetPixel(screen, origin.x + x, origin.y + y); };
    aboveRule = at(2, 22);
    rule = at(2, 23);
    band = at(2, 40);
    bandRule = at(2, 50);
    below = at(2, 51);
    title = ui_tests::screenText(L"Norvane 6.9 Options:");
    label = ui_tests::screenText(L"Settings for :");
    // The title's colour, wherever its glyphs have ink.
    if (title)
      for (int y = title->top; y < title->bottom && !titleText; ++y)
        for (int x = title->left; x < title->right; ++x)
          if (GetPixel(screen, x, y) == RGB(0, 0, 156)) titleText = RGB(0, 0, 156);
    ReleaseDC(nullptr, screen);
    EndDialog(dialog(), 0);
  });
  run();
  EXPECT_EQ(aboveRule, RGB(255, 255, 255));
  EXPECT_EQ(rule, RGB(0, 0, 0));
  EXPECT_EQ(band, RGB(209, 218, 239));
  EXPECT_EQ(bandRule, RGB(0, 0, 0));
  EXPECT_EQ(below, RGB(255, 255, 255));
  EXPECT_EQ(titleText, RGB(0, 0, 156));
  ASSERT_TRUE(title.has_value());
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(title->left, origin.x + 4);
  EXPECT_EQ(title->top, origin.y + 4);
  // "Settings for :" ends at x 90 of the band, right-aligned.
  EXPECT_EQ(label->right, origin.x + 90);
  EXPECT_GE(label->top, origin.y + 30);
  expectEverythingReturned();
}

}  // namespace
