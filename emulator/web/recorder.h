// Recording what a person does on the live device as a scenario that norvane-emu script replays.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace emulator::web {

// Device thread only. Times are device UTC ms; the time between two actions becomes an advance line, so the
// replay's manual clock passes as the live one did.
class Recorder {
 public:
  // Starts afresh with the device's clock and a boot, as the live device was just restarted; NOW is when
  // that boot began, since the replay's boot takes no device time.
  void start(const std::string& clockLine, int64_t now);
  void stop();
  bool active() const { return active_; }

  // A stylus press and its release: a tap, a hold (500 ms or more in place) or a press and release elsewhere.
  // ITEM is the Today item's rectangle when it shows, so points inside it are written relative to it.
  void stylusDown(POINT at, const std::optional<RECT>& item, int64_t now);
  void stylusUp(POINT at, const std::optional<RECT>& item, int64_t now);
  void typed(const std::string& characters, int64_t now);
  // Any other scenario line (a key, a PIM change, an import).
  void line(const std::string& text, int64_t now);
  // A clock change: the line, and the new time from which gaps count.
  void clockChanged(const std::string& text, int64_t newNow);
  // The clock jumped (after an advance line): gaps count from NEW_NOW.
  void timeMoved(int64_t newNow) { last_ = newNow; }

  std::string text() const;

 private:
  void emit(const std::string& text, int64_t now);
  void flushTyping();

  bool active_ = false;
  std::vector<std::string> lines_;
  int64_t last_ = 0;
  std::string typing_;
  std::optional<POINT> downAt_;
  std::optional<RECT> downItem_;
  int64_t downTime_ = 0;
};

// "1500ms" as the scenario language writes durations: in whole seconds when exact.
std::string durationText(int64_t ms);

}  // namespace emulator::web
