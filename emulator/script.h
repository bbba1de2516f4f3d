// A running scenario: its lines, the cursor, and the steps a line left for the following input requests.
#pragma once
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/accounting.h"
#include "user/input.h"
#include "verb_table.h"
#include "windef.h"

namespace emulator {

// The device's input source while a scenario runs: each request runs the next step or line, so a program
// loop nested inside a verb pulls the following lines itself.
class Script : public user::InputSource {
 public:
  using Step = std::function<bool(std::string* error)>;

  Script(std::string_view text, std::ostream& out, std::span<const Verb> verbs = verbTable());

  // Runs the next pending step or the next line; false at the end of the script or once a line failed.
  bool next() override;
  // The top-level loop: every line, with the device settled (pumped until idle) in between.
  bool run();

  bool failed() const { return failureLine_ != 0; }
  int failureLine() const { return failureLine_; }
  const std::string& failureReason() const { return failureReason_; }
  // "line N: reason"
  std::string failureMessage() const;

  // For the verbs: their output, and work left for after the device has handled what the line queued.
  std::ostream& out() { return out_; }
  void then(Step step) { pending_.push_back(std::move(step)); }
  // Where press put the stylus down; empty while it is up.
  std::optional<POINT>& pressedAt() { return pressedAt_; }
  // When the last stopwatch line ran, by the host's clock; empty before the first.
  std::optional<std::chrono::steady_clock::time_point>& stopwatchMark() { return stopwatchMark_; }
  // Counts kept by name; "start" holds those of the scenario's beginning until a line replaces it.
  std::map<std::string, device::Accounting::Snapshot>& snapshots() { return snapshots_; }
  // A repeat block: the lines after the current one up to its matching end run TIMES times.
  void beginRepeat(int times);
  bool endRepeat(std::string* error);
  // The folder of the scenario file, against which the verbs resolve relative file names (empty: the current one).
  void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  std::filesystem::path resolve(const std::string& file) const {
    std::filesystem::path path(file);
    return path.is_relative() && !folder_.empty() ? folder_ / path : path;
  }

 private:
  bool fail(int line, std::string reason);
  bool finish(bool ok, int line, const std::string& error);

  std::vector<std::string> lines_;
  size_t cursor_ = 0;
  std::ostream& out_;
  std::span<const Verb> verbs_;
  std::deque<Step> pending_;
  int pendingLine_ = 0;
  int failureLine_ = 0;
  std::string failureReason_;
  std::optional<POINT> pressedAt_;
  std::optional<std::chrono::steady_clock::time_point> stopwatchMark_;
  std::map<std::string, device::Accounting::Snapshot> snapshots_;
  struct Repeat {
    size_t firstLine;  // cursor of the line after the repeat
    int openedOnLine;
    int timesLeft;
  };
  std::vector<Repeat> repeats_;
  std::filesystem::path folder_;
};

}  // namespace emulator
