// TodaySettings against the device registry: repairs, derived fields, the missing key and the setters.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "settings/today_settings.h"
#include "support/device_fixture.h"
#include "windows.h"

namespace {

const wchar_t kKey[] = L"Software\\Microsoft\\today\\items\\Norvane";

struct Stored {
  DWORD type;
  std::vector<BYTE> data;
};

Stored dword(DWORD value) {
  std::vector<BYTE> data(4);
  std::memcpy(data.data(), &value, 4);
  return {REG_DWORD, data};
}

class TodaySettingsTest : public testing_support::DeviceTest {
 protected:
  void createKey() {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void store(const wchar_t* name, const Stored& value) {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void remove(const wchar_t* name) {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key), ERROR_SUCCESS);
    RegDeleteValueW(key, name);
    RegCloseKey(key);
  }
  std::optional<Stored> read(const wchar_t* name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key) != ERROR_SUCCESS) return std::nullopt;
    BYTE data[64];
    DWORD type = 0, size = sizeof data;
    LONG result = RegQueryValueExW(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return Stored{type, std::vector<BYTE>(data, data + size)};
  }
  bool keyExists() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
};

struct Case {
  const wchar_t* name;
  std::optional<Stored> stored;  // nullopt: the value is missing
  int (TodaySettings::*getter)() const;
  int read;  // what the getter answers
  int TodaySettings::*field;
  int fieldValue;
  Stored afterwards;
};

std::vector<BYTE> wideText(const wchar_t* text) {
  std::vector<BYTE> data;
  for (const wchar_t* c = text; ; ++c) {
    data.push_back(static_cast<BYTE>(*c & 0xFF));
    data.push_back(static_cast<BYTE>((*c >> 8) & 0xFF));
    if (!*c) break;
  }
  return data;
}

TEST_F(TodaySettingsTest, ValuesAreAcceptedOrRepairedAndFeedTheirFields) {
  const Stored longText{REG_SZ, wideText(L"twelve")};
  const Stored fourByteBinary{REG_BINARY, dword(2).data};
  const Stored twoBytes{REG_BINARY, {1, 0}};
  const Case cases[] = {
      {L"dHeightLimit", std::nullopt, &TodaySettings::getHeightLimit, 2, &TodaySettings::itemHeight, 120, dword(2)},
      {L"dHeightLimit", dword(0), &TodaySettings::getHeightLimit, 0, &TodaySettings::itemHeight, 80, dword(0)},
      {L"dHeightLimit", dword(9), &TodaySettings::getHeightLimit, 9, &TodaySettings::itemHeight, 260, dword(9)},
      {L"dHeightLimit", dword(10), &TodaySettings::getHeightLimit, 2, &TodaySettings::itemHeight, 120, dword(2)},
      {L"dHeightLimit", dword(0xFFFFFFFF), &TodaySettings::getHeightLimit, 2, &TodaySettings::itemHeight, 120, dword(2)},
      {L"dNumOfDays", dword(0), &TodaySettings::getNumOfDays, 0, &TodaySettings::numOfDays, 0, dword(0)},
      {L"dNumOfDays", dword(30), &TodaySettings::getNumOfDays, 30, &TodaySettings::numOfDays, 30, dword(30)},
      {L"dNumOfDays", dword(31), &TodaySettings::getNumOfDays, 7, &TodaySettings::numOfDays, 7, dword(7)},
      {L"IncldLocation", dword(1), &TodaySettings::getIncldLocation, 1, &TodaySettings::hideLocation, 0, dword(1)},
      {L"IncldLocation", dword(0), &TodaySettings::getIncldLocation, 0, &TodaySettings::hideLocation, 1, dword(0)},
      {L"IncldLocation", dword(2), &TodaySettings::getIncldLocation, 1, &TodaySettings::hideLocation, 0, dword(1)},
      {L"TextSize", longText, &TodaySettings::getTextSize, 1, &TodaySettings::textSize, 1, dword(1)},
      {L"OnClick", fourByteBinary, &TodaySettings::getOnClick, 2, &TodaySettings::onClick, 2, fourByteBinary},
      {L"dBarIcons", twoBytes, &TodaySettings::getBarIcons, 1, &TodaySettings::barIcons, 1, dword(1)},
      {L"dDayBreaker", dword(3), &TodaySettings::getDayBreaker, 1, &TodaySettings::dayBreaker, 1, dword(1)},
      {L"HideNoAppoDays", dword(1), &TodaySettings::getHideNoAppoDays, 1, &TodaySettings::showEmptyDays, 0, dword(1)},
      {L"HideCompletedTasks", dword(1), &TodaySettings::getHideCompletedTasks, 1, &TodaySettings::showCompletedTasks, 0, dword(1)},
      {L"SEventDays", dword(3), &TodaySettings::getSEventDays, 2, &TodaySettings::specialEventDays, 2, dword(2)},
      {L"dAppoPassedToday", dword(2), &TodaySettings::getAppoPassedToday, 2, &TodaySettings::appoPassedToday, 2, dword(2)},
      {L"dUsedPIM", dword(1), &TodaySettings::getUsedPim, 1, &TodaySettings::usedPim, 1, dword(1)},
      {L"TimeFormat", dword(1), &TodaySettings::getTimeFormat, 1, &TodaySettings::timeFormat, 1, dword(1)},
      {L"IncldCounters", dword(0), &TodaySettings::getIncldCounters, 0, &TodaySettings::hideCounters, 1, dword(0)},
      {L"IncldTasksInCR", dword(0), &TodaySettings::getIncldTasksInCR, 0, &TodaySettings::hideTasksInCalendar, 1, dword(0)},
      {L"Cleartype", dword(1), &TodaySettings::getCleartype, 1, &TodaySettings::noClearType, 0, dword(1)},
      {L"Cleartype", dword(2), &TodaySettings::getCleartype, 0, &TodaySettings::noClearType, 1, dword(0)},
  };
  createKey();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)) + " row " + std::to_string(&c - cases));
    remove(c.name);
    if (c.stored) store(c.name, *c.stored);
    TodaySettings settings;
    EXPECT_EQ(settings.*c.field, c.fieldValue);
    auto after = read(c.name);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->type, c.afterwards.type);
    EXPECT_EQ(after->data, c.afterwards.data);

    // The getter alone gives the same answer from the value as stored.
    remove(c.name);
    if (c.stored) store(c.name, *c.stored);
    EXPECT_EQ((settings.*c.getter)(), c.read);
  }
}

TEST_F(TodaySettingsTest, EmptyKeyGetsAllSixteenDefaults) {
  createKey();
  TodaySettings settings;
  EXPECT_EQ(settings.itemHeight, 120);
  EXPECT_EQ(settings.numOfDays, 7);
  EXPECT_EQ(settings.onClick, 0);
  EXPECT_EQ(settings.textSize, 1);
  EXPECT_EQ(settings.hideLocation, 0);
  EXPECT_EQ(settings.timeFormat, 0);
  EXPECT_EQ(settings.showEmptyDays, 1);
  EXPECT_EQ(settings.showCompletedTasks, 1);
  EXPECT_EQ(settings.specialEventDays, 2);
  EXPECT_EQ(settings.barIcons, 1);
  EXPECT_EQ(settings.dayBreaker, 1);
  EXPECT_EQ(settings.appoPassedToday, 0);
  EXPECT_EQ(settings.usedPim, 0);
  EXPECT_EQ(settings.hideCounters, 0);
  EXPECT_EQ(settings.hideTasksInCalendar, 0);
  EXPECT_EQ(settings.noClearType, 1);

  const std::pair<const wchar_t*, DWORD> defaults[] = {
      {L"dHeightLimit", 2},   {L"dNumOfDays", 7},        {L"OnClick", 0},          {L"TextSize", 1},
      {L"IncldLocation", 1},  {L"TimeFormat", 0},        {L"HideNoAppoDays", 0},   {L"HideCompletedTasks", 0},
      {L"SEventDays", 2},     {L"dBarIcons", 1},         {L"dDayBreaker", 1},      {L"dAppoPassedToday", 0},
      {L"dUsedPIM", 0},       {L"IncldCounters", 1},     {L"IncldTasksInCR", 1},   {L"Cleartype", 0},
  };
  for (const auto& [name, value] : defaults) {
    auto stored = read(name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored->data, dword(value).data);
  }
}

TEST_F(TodaySettingsTest, MissingKeyGivesDefaultsAndIsNeverCreated) {
  TodaySettings settings;
  EXPECT_EQ(settings.itemHeight, 120);
  EXPECT_EQ(settings.numOfDays, 7);
  EXPECT_EQ(settings.noClearType, 1);
  EXPECT_EQ(settings.showEmptyDays, 1);
  settings.setHeightLimit(5);
  EXPECT_EQ(settings.getHeightLimit(), 2);
  EXPECT_FALSE(keyExists());
}

TEST_F(TodaySettingsTest, SettersWriteUncheckedDwordsAndLeaveTheFieldsUntilReload) {
  createKey();
  TodaySettings settings;
  settings.setHeightLimit(5);
  settings.setNumOfDays(40);
  settings.setIncldLocation(0);
  EXPECT_EQ(settings.itemHeight, 120);
  EXPECT_EQ(settings.hideLocation, 0);
  EXPECT_EQ(read(L"dNumOfDays")->data, dword(40).data);

  settings.reload();
  EXPECT_EQ(settings.itemHeight, 180);
  EXPECT_EQ(settings.hideLocation, 1);
  EXPECT_EQ(settings.numOfDays, 7);  // 40 was out of range: repaired on the read
  EXPECT_EQ(read(L"dNumOfDays")->data, dword(7).data);
}

}  // namespace
