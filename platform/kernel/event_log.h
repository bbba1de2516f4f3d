// The device's event log: one line for each thing that leaves the programs (boxes, launches, actions).
#pragma once
#include <string>
#include <vector>

namespace device {

class EventLog {
 public:
  void append(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& lines() const { return lines_; }
  // The lines appended since the previous call.
  std::vector<std::string> takeNew() {
    std::vector<std::string> fresh(lines_.begin() + static_cast<long>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
  }

 private:
  std::vector<std::string> lines_;
  size_t taken_ = 0;
};

}  // namespace device
