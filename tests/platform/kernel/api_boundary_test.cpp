// The API error boundary: each form maps out of memory and every other exception to its one code.
#include "kernel/api_boundary.h"
#include "support/case_name.h"
#include "support/last_error.h"

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One way for a body to end, with the outcome expected from each of the three forms.
struct BoundaryCase {
  std::string name;
  std::function<void()> raise;  // empty: the body returns normally
  DWORD lastError;              // of the failure-value form; the sentinel when the body succeeds
  LONG status;
  HRESULT result;
};

constexpr DWORD kSentinel = testing_support::kLastErrorSentinel;

class ApiBoundaryTest : public testing::TestWithParam<BoundaryCase> {};

TEST_P(ApiBoundaryTest, EachFormReturnsItsCodeAndNothingEscapes) {
  const BoundaryCase& c = GetParam();
  // Generic in its success value, so the same exception can be raised under the int, LONG and
  // HRESULT forms.
  auto body = [&c](auto success) {
    if (c.raise) c.raise();
    return success;
  };
  SetLastError(kSentinel);
  bool succeeded = !c.raise;
  // The failure value -1 is the caller's choice and appears only when the body throws; otherwise
  // its own 7 comes through.
  EXPECT_EQ(device::guarded(-1, [&] { return body(7); }), succeeded ? 7 : -1);
  EXPECT_EQ(GetLastError(), c.lastError);
  SetLastError(kSentinel);
  // ERROR_MORE_DATA and S_FALSE are nonzero, which proves that the body's value is passed on and
  // not replaced by a plain success code.
  EXPECT_EQ(device::guardedStatus([&] { return body(LONG{ERROR_MORE_DATA}); }), c.status);
  EXPECT_EQ(device::guardedResult([&] { return body(HRESULT{S_FALSE}); }), c.result);
  EXPECT_EQ(GetLastError(), kSentinel) << "the status and HRESULT forms leave the last error to their caller";
}

// The oversized vector exceeds max_size and throws std::length_error, which must count as out of
// memory. Throwing an int checks that types outside std::exception are caught too.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, ApiBoundaryTest,
    testing::Values(
        BoundaryCase{"NoException", {}, kSentinel, ERROR_MORE_DATA, S_FALSE},
        BoundaryCase{"BadAlloc", [] { throw std::bad_alloc(); }, ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY,
                     E_OUTOFMEMORY},
        BoundaryCase{"LengthError", [] { std::vector<int>(size_t(-1) / 2); }, ERROR_NOT_ENOUGH_MEMORY,
                     ERROR_NOT_ENOUGH_MEMORY, E_OUTOFMEMORY},
        BoundaryCase{"RuntimeError", [] { throw std::runtime_error("broken"); }, ERROR_INVALID_PARAMETER,
                     ERROR_INVALID_PARAMETER, E_FAIL},
        BoundaryCase{"NotAnException", [] { throw 7; }, ERROR_INVALID_PARAMETER, ERROR_INVALID_PARAMETER, E_FAIL}),
    testing_support::CaseName());

}  // namespace
