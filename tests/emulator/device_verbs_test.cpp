// The device verbs run in-process on a fresh device: screen texts, held stylus input, registry lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "gdi/gdi_state.h"
#include "script_fixture.h"
#include "support/device_fixture.h"
#include "support/sequence.h"
#include "windows.h"

namespace emulator {
namespace {

using DeviceVerbsTest = ScriptTest;

TEST_F(DeviceVerbsTest, TextListsVisibleTextsTopToBottomThenLeftToRight) {
  auto& texts = gdi::screen().texts;
  texts.add(L"Tasks", RECT{120, 40, 160, 53});
  texts.add(L"Say \"hi\"", RECT{4, 40, 50, 53});
  texts.add(L"Today", RECT{2, 2, 40, 15});
  texts.add(L"off screen", RECT{250, 2, 300, 15});

  ASSERT_TRUE(run("text")) << script->failureMessage();
  EXPECT_EQ(out.str(), "2 2 38 13 \"Today\"\n4 40 46 13 \"Say \\\"hi\\\"\"\n120 40 40 13 \"Tasks\"\n");

  // With an area, the text's whole rectangle must lie inside it.
  EXPECT_TRUE(run("expect text ask\nexpect text Tasks in 120 40 40 13\nexpect no-text screen")) << script->failureMessage();
  EXPECT_FALSE(run("expect text Tasks in 120 40 39 13"));
  EXPECT_EQ(script->failureMessage(),
            "line 1: no visible text contains \"Tasks\" inside 120 40 39 13 (found outside it: 120 40 40 13 \"Tasks\")");
  EXPECT_FALSE(run("expect no-text Tod"));
  EXPECT_EQ(script->failureReason(), "\"Tod\" is visible: 2 2 38 13 \"Today\"");
  EXPECT_FALSE(run("expect text \"off screen\""));
}

// Records the stylus and timer messages with the device tick at which each arrived.
std::vector<std::string>* recorded = nullptr;
constexpr UINT_PTR holdTimer = 7;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto note = [&](const char* what) {
    recorded->push_back(std::string(what) + " " + std::to_string(LOWORD(lParam)) + "," +
                        std::to_string(HIWORD(lParam)) + " @" + std::to_string(GetTickCount()));
  };
  switch (message) {
    case WM_LBUTTONDOWN:
      note("down");
      SetTimer(window, holdTimer, 500, nullptr);
      return 0;
    case WM_MOUSEMOVE:
      note("move");
      return 0;
    case WM_LBUTTONUP:
      note("up");
      KillTimer(window, holdTimer);
      return 0;
    case WM_TIMER:
      recorded->push_back("timer @" + std::to_string(GetTickCount()));
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

TEST_F(DeviceVerbsTest, HoldDeliversDownThenTimersAsTheClockMovesThenUp) {
  std::vector<std::string> messages;
  recorded = &messages;
  HWND window = fullScreenWindow(L"StylusProbe", recordingProc);
  ASSERT_NE(window, nullptr);
  DWORD start = GetTickCount();
  auto at = [&](DWORD ms) { return " @" + std::to_string(start + ms); };

  ASSERT_TRUE(run("hold 30 40 1200ms\ntap 5 6\npress 1 2\nadvance 600ms\nrelease 9 8")) << script->failureMessage();
  testing_support::expectSequence("hold, tap, press, release", messages,
                                  {"down 30,40" + at(0),   "timer" + at(500),    "timer" + at(1000),
                                   "up 30,40" + at(1200),  "down 5,6" + at(1200), "up 5,6" + at(1200),
                                   "down 1,2" + at(1200),  "timer" + at(1700),   "move 9,8" + at(1800),
                                   "up 9,8" + at(1800)});
  EXPECT_FALSE(user::stylusIsDown());
  DestroyWindow(window);
  recorded = nullptr;
}

TEST_F(DeviceVerbsTest, StylusAndRegistryLinesThatFail) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"press 1 1\ntap 2 2", "line 2: the stylus is still pressed at 1 1 (release it first)"},
      {"press 1 1\nhold 2 2", "line 2: the stylus is still pressed at 1 1 (release it first)"},
      {"release 1 1", "line 1: the stylus is not pressed"},
      {"tap 240 10", "line 1: point 240 10 is off the 240x320 screen"},
      {"press 0 0\nrelease 0 -1", "line 2: point 0 -1 is off the 240x320 screen"},
      {"reg get HKLM\\Software\\Nowhere Name", "line 1: key HKLM\\Software\\Nowhere: not found"},
      {"reg set HKLM\\Software\\X A dword 1\nreg get HKLM\\Software\\X B", "line 2: value B of HKLM\\Software\\X: not found"},
      {"reg delete HKLM\\Software\\Nowhere", "line 1: key HKLM\\Software\\Nowhere: not found"},
      {"reg delete HKLM", "line 1: a root key cannot be deleted"},
      {"reg dump Software", "line 1: unknown registry root in 'Software' (expected HKLM, HKCU, HKCR, HKU or HKEY_...)"},
      {"clock 2026-02-30 10:00", "line 1: bad date '2026-02-30' (expected YYYY-MM-DD)"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(run(c.text)) << c.text;
    EXPECT_EQ(script->failureMessage(), c.message);
  }
}

TEST_F(DeviceVerbsTest, PimLinesThatFail) {
  std::string long_line = "pim show " + std::string(100000, '7') + "\r";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"pim add appointment subject=A \"start=2026-01-15 09:00\" rrule=FREQ=HOURLY",
       "line 1: rrule: FREQ=HOURLY is finer than daily; a series repeats at most once a day"},
      {"pim add appointment subject=A \"start=2026-01-15 09:00\"\npim set 65540 rrule=FREQ=DAILY;BYMINUTE=0,30",
       "line 2: rrule: a rule with several BYHOUR, BYMINUTE or BYSECOND values is finer than daily; a series "
       "repeats at most once a day"},
      {long_line, "line 1: '" + std::string(40, '7') + "...' is not an item identifier"},
      // Cut at the expansion limit: the rows it has are printed, and the line fails.
      {"pim add appointment subject=Daily \"start=1990-01-01 09:00\" rrule=FREQ=DAILY\n"
       "pim find calendar \"[Start] >= 1/1/1990 AND [Start] < 1/1/2100\" --recurrences",
       "line 2: the result is incomplete: a series has more than 20000 occurrences in the range; bound [Start] and "
       "[End] more narrowly"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(run(c.text)) << c.text.substr(0, 80);
    EXPECT_EQ(script->failureMessage(), c.message);
  }
  size_t rows = 0;
  const std::string printed = out.str();
  for (size_t at = printed.find("\tDaily\t"); at != std::string::npos; at = printed.find("\tDaily\t", at + 1)) ++rows;
  EXPECT_EQ(rows, 20000u);
}

TEST_F(DeviceVerbsTest, RegistryLinesRoundTripAndDeleteKeysWithTheirSubkeys) {
  ASSERT_TRUE(run("reg set \"HKCU\\Software\\Norvane Test\" Count dword 4294967295\n"
                  "reg set \"HKCU\\Software\\Norvane Test\" \"\" sz \"default \\\\ value\"\n"
                  "reg set \"HKCU\\Software\\Norvane Test\" Count dword 3  # replaces the value\n"
                  "reg set \"HKCU\\Software\\Norvane Test\\Sub\" Deep sz x\n"
                  "reg get \"hkcu\\software\\norvane test\" count\n"
                  "reg dump \"HKCU\\Software\\Norvane Test\"\n"
                  "reg delete \"HKCU\\Software\\Norvane Test\" \"\"\n"
                  "reg dump \"HKCU\\Software\\Norvane Test\"\n"
                  "reg delete \"HKCU\\Software\\Norvane Test\"\n"))
      << script->failureMessage();
  EXPECT_EQ(out.str(), "count dword 3\nCount dword 3\n\"\" sz \"default \\\\ value\"\nCount dword 3\n");
  EXPECT_FALSE(run("reg dump \"HKCU\\Software\\Norvane Test\\Sub\""));
  EXPECT_EQ(script->failureReason(), "key HKCU\\Software\\Norvane Test\\Sub: not found");
}

TEST_F(DeviceVerbsTest, LogPrintsOnlyNewLinesWhileExpectLogSearchesTheWholeLog) {
  device::eventLog().append("MessageBox \"Delete?\" answer IDYES");
  ASSERT_TRUE(run("log")) << script->failureMessage();
  EXPECT_EQ(out.str(), "MessageBox \"Delete?\" answer IDYES\n");
  device::eventLog().append("ShellExecuteEx open \\Windows\\Norvane.exe");
  ASSERT_TRUE(run("log\nlog\nexpect log Delete?\nexpect log Norvane.exe")) << script->failureMessage();
  EXPECT_EQ(out.str(), "ShellExecuteEx open \\Windows\\Norvane.exe\n");
  EXPECT_FALSE(run("expect log \"answer IDNO\""));
  EXPECT_EQ(script->failureReason(), "no event log line contains \"answer IDNO\"");
}

// A program's message loop nested inside a verb, as a launched program's WinMain runs.
bool verbMessageLoop(Script& script, const Args&, std::string*) {
  script.out() << "loop begins\n";
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  script.out() << "loop ends\n";
  return true;
}

LRESULT CALLBACK quitOnTapProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP) {
    recorded->push_back("tap @" + std::to_string(GetTickCount()));
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(DeviceVerbsTest, NestedMessageLoopPullsTheFollowingLinesUntilItQuitsOrTheScriptEnds) {
  std::vector<Verb> verbs(verbTable().begin(), verbTable().end());
  verbs.push_back({"program", "", "runs a message loop", verbMessageLoop});
  std::vector<std::string> messages;
  recorded = &messages;
  HWND window = fullScreenWindow(L"QuitOnTap", quitOnTapProc);
  ASSERT_NE(window, nullptr);
  DWORD start = GetTickCount();

  // The loop runs advance and tap itself; the tap quits it, and the last line runs at top level.
  ASSERT_TRUE(run("program\nadvance 1s\ntap 3 4\nreg set HKCU\\Software\\After Ran dword 1", verbs))
      << script->failureMessage();
  EXPECT_EQ(out.str(), "loop begins\nloop ends\n");
  testing_support::expectSequence("tap in the nested loop", messages, {"tap @" + std::to_string(start + 1000)});
  EXPECT_TRUE(run("expect reg HKCU\\Software\\After Ran dword 1")) << script->failureMessage();

  // When the script ends, the loop's GetMessageW returns 0 and the program unwinds.
  ASSERT_TRUE(run("program\nadvance 1s", verbs)) << script->failureMessage();
  EXPECT_EQ(out.str(), "loop begins\nloop ends\n");
  DestroyWindow(window);
  recorded = nullptr;
}

// The stopwatch reads the host's clock: a day of device time passes in far less than a second of it.
TEST_F(DeviceVerbsTest, StopwatchPrintsTheHostsTimeSinceTheLastStopwatchLine) {
  ASSERT_TRUE(run("stopwatch\nadvance 1d\nstopwatch")) << script->failureMessage();
  const std::string printed = out.str();
  const std::string first = "stopwatch 0.000 ms\n";
  ASSERT_EQ(printed.substr(0, first.size()), first) << printed;
  double elapsed = -1;
  char unit[8] = {};
  int used = 0;
  ASSERT_EQ(std::sscanf(printed.c_str() + first.size(), "stopwatch %lf %7s%n", &elapsed, unit, &used), 2) << printed;
  EXPECT_STREQ(unit, "ms");
  EXPECT_EQ(printed.substr(first.size() + used), "\n");
  EXPECT_GE(elapsed, 0.0);
  EXPECT_LT(elapsed, 1000.0);
}

}  // namespace
}  // namespace emulator
