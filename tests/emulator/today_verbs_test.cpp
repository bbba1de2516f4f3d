// The Today screen's verbs in-process: boot and its install, item rectangles, stylus and text lines inside an item,
// reload; the web screen's recording of a boot.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "device_work.h"
#include "install.h"
#include "script_fixture.h"
#include "support/device_fixture.h"
#include "today/today_screen.h"
#include "todaycmn.h"
#include "user/input.h"
#include "windows.h"

namespace emulator {
namespace {

const wchar_t kNorvaneKey[] = L"Software\\Microsoft\\today\\items\\Norvane";

class TodayVerbsTest : public ScriptTest {
 protected:
  void TearDown() override {
    today::stop();
    ScriptTest::TearDown();
  }
  // Registers the recording item module as item NAME, first in the order. Norvane is registered disabled,
  // so boot leaves it off the screen and the probe's place does not depend on the plug-in.
  void registerProbe(const std::wstring& name) {
    std::filesystem::copy_file(builtModulesFolder() / "TodayProbe.dll", deviceDir / "Windows" / "TodayProbe.dll",
                               std::filesystem::copy_options::overwrite_existing);
    registerItem(L"Norvane", L"\\Windows\\Norvane.dll", 0);
    registerItem(name, L"\\Windows\\TodayProbe.dll", 1);
  }
  void registerItem(const std::wstring& name, const std::wstring& dll, DWORD enabled) {
    HKEY key;
    std::wstring path = std::wstring(today::kItemsKey) + L"\\" + name;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"DLL", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                   static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t)));
    for (auto [value, data] : {std::pair{L"Enabled", enabled}, {L"Type", DWORD{tlitCustom}}, {L"Order", 0u}, {L"Options", 1u}})
      RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    RegCloseKey(key);
  }
  std::string journal() {
    auto get = reinterpret_cast<const char* (*)()>(
        reinterpret_cast<void*>(GetProcAddressW(GetModuleHandleW(L"TodayProbe.dll"), L"TodayProbeJournal")));
    return get ? get() : "";
  }
  DWORD registryDword(const wchar_t* key, const wchar_t* name) {
    HKEY opened;
    DWORD value = 0, size = sizeof value;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, 0, &opened) != ERROR_SUCCESS) return 0xDEAD;
    RegQueryValueExW(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(opened);
    return value;
  }
};

TEST_F(TodayVerbsTest, VerbsNeedTheTodayScreen) {
  const std::pair<const char*, const char*> lines[] = {
      {"item Norvane", "line 1: the Today screen is not shown (boot first)"},
      {"tap 1 1 in Norvane", "line 1: the Today screen is not shown (boot first)"},
      {"today reload", "line 1: the Today screen is not shown (boot first)"},
  };
  for (const auto& [line, failure] : lines) {
    EXPECT_FALSE(run(line)) << line;
    EXPECT_EQ(script->failureMessage(), failure);
  }
}

TEST_F(TodayVerbsTest, BootInstallsOnceAndASecondBootLoadsTheModulesAnew) {
  ASSERT_TRUE(run("boot")) << script->failureMessage();
  EXPECT_TRUE(std::filesystem::exists(deviceDir / "Windows" / "Norvane.dll"));
  EXPECT_EQ(registryDword(kNorvaneKey, L"Type"), DWORD{tlitCustom});
  EXPECT_EQ(registryDword(kNorvaneKey, L"dHeightLimit"), 2u);

  // A registration the owner changed is kept; the restart loads the plug-in again, which repairs its values.
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kNorvaneKey, 0, 0, &key), ERROR_SUCCESS);
  DWORD order = 7, limit = 10;
  RegSetValueExW(key, L"Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&order), sizeof order);
  RegSetValueExW(key, L"dHeightLimit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&limit), sizeof limit);
  RegCloseKey(key);
  ASSERT_TRUE(run("boot")) << script->failureMessage();
  EXPECT_EQ(registryDword(kNorvaneKey, L"Order"), 7u);
  EXPECT_EQ(registryDword(kNorvaneKey, L"dHeightLimit"), 2u);

  registerProbe(L"Probe");
  ASSERT_TRUE(run("boot\nboot")) << script->failureMessage();
  EXPECT_EQ(registryDword(L"Software\\TodayProbe", L"Constructions"), 2u);
}

TEST_F(TodayVerbsTest, ItemAndStylusLinesUseTheItemsCorner) {
  registerProbe(L"Probe");
  ASSERT_TRUE(run("boot\nadvance 2s\nitem Probe\ntap 5 7 in Probe\nhold 239 39 in Probe 600ms")) << script->failureMessage();
  EXPECT_EQ(out.str(), "0 48 240 40\n");
  EXPECT_NE(journal().find("down Probe 5 7\nup Probe 5 7\ndown Probe 239 39\nup Probe 239 39\n"), std::string::npos)
      << journal();

  ASSERT_TRUE(run("press 1 2 in Probe\nrelease 3 4 in Probe")) << script->failureMessage();
  EXPECT_NE(journal().find("down Probe 1 2\nup Probe 3 4\n"), std::string::npos) << journal();

  // A text's area is moved by the item's corner too.
  EXPECT_FALSE(run("expect text \"Nothing\" in 1 2 10 10 in Probe"));
  EXPECT_EQ(script->failureReason(), "no visible text contains \"Nothing\" inside 1 50 10 10");

  EXPECT_FALSE(run("tap 240 0 in Probe"));
  EXPECT_EQ(script->failureReason(), "point 240 0 is outside item Probe (240x40)");
  EXPECT_FALSE(run("item Norvane"));
  EXPECT_EQ(script->failureReason(),
            "no item Norvane is on the Today screen (not registered, disabled, or not a custom item)");
  registerItem(L"NullProbe", L"\\Windows\\TodayProbe.dll", 1);
  EXPECT_FALSE(run("today reload\nitem NullProbe"));
  EXPECT_EQ(script->failureReason(), "item NullProbe shows nothing: InitializeCustomItem returned no window");
}

TEST_F(TodayVerbsTest, TodayOptionsRunsTheItemsDialogUntilItCloses) {
  registerProbe(L"Probe");
  ASSERT_TRUE(run("boot\ntoday options Probe")) << script->failureMessage();
  EXPECT_NE(journal().find("options open \"Probe options\"\noptions ok\n"), std::string::npos) << journal();
  EXPECT_FALSE(run("today options Nothing"));
}

TEST_F(TodayVerbsTest, TodayReloadRecreatesTheItems) {
  registerProbe(L"Probe");
  ASSERT_TRUE(run("boot\nadvance 2s\ntoday reload\nitem Probe")) << script->failureMessage();
  EXPECT_NE(journal().find("clear Probe\ndestroy Probe\ninit Probe"), std::string::npos) << journal();
  EXPECT_EQ(out.str(), "0 48 240 40\n");
}

TEST_F(TodayVerbsTest, ARecordingCountsItsFirstPauseFromTheStartOfItsBoot) {
  registerProbe(L"SlowProbe");
  web::Session session;
  ASSERT_TRUE(web::startRecording(session, true).ok);
  // The boot took the probe's 1.5 s; the replay's boot takes none, so its first pause holds them too.
  user::advanceClock(1000);
  web::stylusInput(session, web::Stylus::Down, {120, 300});
  web::stylusInput(session, web::Stylus::Up, {120, 300});
  web::stopRecording(session);
  EXPECT_EQ(web::recordingText(session).output,
            "# Recorded on the live device; replay with: norvane-emu --device DIR script FILE\n"
            "clock 2026-01-15 10:00:00\nboot\nadvance 2500ms\ntap 120 300\n");
}

}  // namespace
}  // namespace emulator
