// Read-only copies of a module's strings for LoadStringW's pointer forms, in memory an int can address.
#pragma once
#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

#include "windef.h"

namespace resources {

// Each copy is terminated and preceded by a WORD holding its length, as a string of a resource table is. The
// copies live in the lowest 2 GB of the address space, so the pointer survives the round trip through the int
// that LoadStringW returns with a null buffer; they last as long as this object (the module's resources).
class StringCopies {
 public:
  StringCopies() = default;
  StringCopies(const StringCopies&) = delete;
  StringCopies& operator=(const StringCopies&) = delete;
  ~StringCopies();

  // The copy of string ID, made from TEXT the first time; null when no low memory can be had.
  const wchar_t* copyOf(UINT id, std::wstring_view text);

 private:
  struct Block {
    char* base;
    size_t size;
  };
  char* allocate(size_t bytes);

  std::map<UINT, const wchar_t*> copies_;
  std::vector<Block> blocks_;
  size_t used_ = 0;  // bytes taken from the last block
};

}  // namespace resources
