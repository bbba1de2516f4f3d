// The test program's operator new and delete: plain malloc and free with a countdown to one failure.
#include "failing_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// Each operator new below goes through allocate(), which counts down only while a
// FailingAllocation has armed it. The count and the flag are shared by the whole program, so a
// newer FailingAllocation replaces the count of an older one.
long countdown = 0;  // allocations left before the failing one; 0: disarmed
bool reached = false;

void* allocate(std::size_t size) {
  // With 3, two calls leave 2 and 1 and the third throws; the count then rests at 0, so later
  // allocations succeed.
  if (countdown > 0 && --countdown == 0) {
    reached = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory here.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace

namespace allocation_tests {

FailingAllocation::FailingAllocation(long failing) {
  countdown = failing;
  reached = false;
}
FailingAllocation::~FailingAllocation() { countdown = 0; }
bool FailingAllocation::fired() { return reached; }

}  // namespace allocation_tests

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// A failure still uses up the countdown and sets the flag.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
