// Low-memory string copies: blocks mapped below 2 GB, filled front to back, unmapped with the module.
#include "resources/string_copies.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace resources {

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kHeader = sizeof(wchar_t);  // room for the length WORD just before the characters

}  // namespace

StringCopies::~StringCopies() {
  for (const Block& block : blocks_) munmap(block.base, block.size);
}

char* StringCopies::allocate(size_t bytes) {
  bytes = (bytes + alignof(wchar_t) - 1) / alignof(wchar_t) * alignof(wchar_t);
  if (blocks_.empty() || used_ + bytes > blocks_.back().size) {
#ifdef MAP_32BIT
    size_t size = std::max(kBlockSize, bytes);
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    blocks_.push_back(Block{static_cast<char*>(base), size});
    used_ = 0;
#else
    return nullptr;  // no way to ask for memory an int can address
#endif
  }
  char* at = blocks_.back().base + used_;
  used_ += bytes;
  return at;
}

const wchar_t* StringCopies::copyOf(UINT id, std::wstring_view text) {
  if (auto found = copies_.find(id); found != copies_.end()) return found->second;
  char* at = allocate(kHeader + (text.size() + 1) * sizeof(wchar_t));
  if (!at) return nullptr;
  auto* chars = reinterpret_cast<wchar_t*>(at + kHeader);
  uint16_t length = static_cast<uint16_t>(text.size());
  std::memcpy(at + kHeader - sizeof length, &length, sizeof length);
  std::copy(text.begin(), text.end(), chars);
  chars[text.size()] = L'\0';
  copies_.emplace(id, chars);
  return chars;
}

}  // namespace resources
