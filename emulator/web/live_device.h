// The device thread's side of the web screen: the real-time input source, the work the web threads hand to
// the device, and the snapshot it publishes whenever its loops have nothing left to do.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "publication.h"
#include "user/input.h"

namespace emulator::web {

// What a piece of work on the device thread answers.
struct Outcome {
  bool ok = true;
  std::string output;  // what the work printed (a scenario line's output)
  std::string error;   // the reason, when not ok
};

// The device's local time as "YYYY-MM-DD HH:MM:SS" (device thread).
std::string deviceClockText();

class LiveDevice : public user::InputSource {
 public:
  using Work = std::function<Outcome(bool atTopLevel)>;

  explicit LiveDevice(Publication& publication) : publication_(publication) {}

  // From a web thread: runs WORK on the device thread and waits for its outcome; nullopt when the device
  // stopped first or did not get to it within TIMEOUT (the work may still run later).
  std::optional<Outcome> call(Work work, std::chrono::milliseconds timeout);
  // From any thread (a signal's watcher): every loop unwinds and the device stops asking for input.
  void requestStop();

  // The device's loops ask when idle: publishes what the screen shows, then runs the next piece of work or
  // waits for it, at most until the next timer is due. False once a stop was requested.
  bool next() override;
  // The same, for the outermost loop (work that must not run inside a nested loop waits for this one).
  bool nextAtTopLevel();

  void setRecording(bool recording) { recording_ = recording; }

 private:
  bool serve(bool atTopLevel);
  void publishScreen();

  struct Pending {
    Work work;
    std::promise<Outcome> promise;
  };

  Publication& publication_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending> pending_;
  bool stopping_ = false;
  bool recording_ = false;
};

}  // namespace emulator::web
