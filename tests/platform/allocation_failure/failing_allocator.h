// Makes one chosen C++ allocation throw std::bad_alloc, so a test can fail every allocation of a call in turn.
#pragma once

namespace allocation_tests {

// While it lives, allocation number FAILING (counting from 1; 0: none) throws std::bad_alloc.
class FailingAllocation {
 public:
  explicit FailingAllocation(long failing);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  // Whether the chosen allocation was reached (and so thrown).
  static bool fired();
};

}  // namespace allocation_tests
