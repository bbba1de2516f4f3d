// The recorder: live actions in, scenario lines out, with the pauses between them as advance lines.
#include <gtest/gtest.h>

#include "recorder.h"

namespace emulator::web {
namespace {

constexpr RECT kItem{0, 48, 240, 228};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(RecorderTest, WritesEachActionAsOneLineWithThePausesBetween) {
  Recorder recorder;
  recorder.start("clock 2026-01-15 10:00:00", 0);
  recorder.stylusDown({199, 59}, kItem, 1200);  // a short press inside the item: a tap relative to it
  recorder.stylusUp({199, 59}, kItem, 1290);
  recorder.stylusDown({100, 74}, kItem, 2000);  // held in place: a hold of its length
  recorder.stylusUp({100, 74}, kItem, 2950);
  recorder.stylusDown({120, 300}, kItem, 3000);  // outside the item: screen coordinates
  recorder.stylusUp({120, 300}, kItem, 3040);
  recorder.stylusDown({10, 100}, kItem, 4000);  // moved while pressed: press and release
  recorder.stylusUp({10, 150}, kItem, 4500);
  recorder.typed("Ann", 4600);
  recorder.typed("a \"b\"", 4700);
  recorder.line("key ENTER", 4720);
  recorder.line("pim add task subject=\"Pay rent\"", 64'720);
  recorder.clockChanged("clock 2026-01-16 00:00:00", 1'000'000);
  recorder.line("advance 1h", 1'000'050);
  recorder.timeMoved(4'600'050);
  recorder.stylusDown({5, 5}, std::nullopt, 4'600'100);  // no item showing
  recorder.stylusUp({5, 5}, std::nullopt, 4'600'150);
  recorder.stop();
  recorder.line("tap 1 1", 5'000'000);  // after the stop: not recorded
  const std::vector<std::string> expected = {
      "# Recorded on the live device; replay with: norvane-emu --device DIR script FILE",
      "clock 2026-01-15 10:00:00",
      "boot",
      "advance 1200ms",
      "tap 199 11 in Norvane",
      "advance 800ms",
      "hold 100 26 in Norvane 900ms",  // the hold's own time counts as passed
      "advance 100ms",
      "tap 120 300",
      "advance 1s",
      "press 10 52 in Norvane",
      "advance 500ms",
      "release 10 102 in Norvane",
      "advance 100ms",
      "type \"Anna \\\"b\\\"\"",  // characters typed one after another are one line
      "advance 100ms",
      "key ENTER",
      "advance 1min",
      "pim add task subject=\"Pay rent\"",
      "clock 2026-01-16 00:00:00",  // gaps count from the new time; pauses under 100 ms are not written
      "advance 1h",
      "tap 5 5",
  };
  EXPECT_EQ(linesOf(recorder.text()), expected);
}

}  // namespace
}  // namespace emulator::web
