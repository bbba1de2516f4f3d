// What the device thread last published after painting, for the web threads to read and wait on.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "screen_texts.h"

namespace emulator::web {

struct Snapshot {
  uint64_t revision = 0;  // grows with every change below
  uint64_t frame = 0;     // grows with every change of the pixels
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB rows
  std::vector<VisibleText> texts;
  std::optional<RECT> item;  // the Norvane item's screen rectangle while it shows
  std::vector<std::string> log;  // the whole event log
  std::string clock;             // local time, "YYYY-MM-DD HH:MM:SS"
  bool recording = false;
};

class Publication {
 public:
  // From the device thread: publishes CANDIDATE when anything differs from the last snapshot.
  void publish(Snapshot candidate);
  std::shared_ptr<const Snapshot> latest() const;
  // Waits until a snapshot newer than AFTER is published, the wait times out or the publication closes.
  std::shared_ptr<const Snapshot> waitNewer(uint64_t after, std::chrono::milliseconds timeout) const;
  // Wakes every waiter for good (the device is shutting down).
  void close();
  bool closed() const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::shared_ptr<const Snapshot> latest_ = std::make_shared<Snapshot>();
  bool closed_ = false;
};

}  // namespace emulator::web
