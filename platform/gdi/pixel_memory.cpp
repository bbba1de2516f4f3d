// Pixel memory: small buffers from the C library, large ones kept when given back for the next of about their size.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "gdi/surface.h"

namespace gdi {

namespace {

// Below this a buffer comes from calloc: the screen and every icon are far smaller.
constexpr size_t kLargeBytes = size_t{1} << 20;
// Buffers kept for reuse: the few scratch surfaces that follow one another, not a cache of every size.
constexpr size_t kKeptBuffers = 2;

struct Block {
  Pixel* pixels;
  size_t bytes;  // what the block holds, at least what its user asked for
};

// Shared by the devices of a process and their threads (a screen is encoded on another thread).
struct LargeBuffers {
  std::mutex lock;
  std::vector<Block> kept;   // given back, newest last
  std::vector<Block> taken;  // in use, so that a block lent to a smaller request keeps its size
};

// Never destroyed: a surface held by a static may go after it at exit.
LargeBuffers& largeBuffers() {
  static LargeBuffers* buffers = new LargeBuffers;
  return *buffers;
}

}  // namespace

Pixel* takePixels(size_t count) {
  const size_t bytes = count * sizeof(Pixel);
  if (bytes < kLargeBytes) {
    void* memory = std::calloc(count ? count : 1, sizeof(Pixel));
    if (!memory) throw std::bad_alloc();
    return static_cast<Pixel*>(memory);
  }
  LargeBuffers& buffers = largeBuffers();
  std::unique_lock<std::mutex> guard(buffers.lock);
  // The newest kept block that fits without wasting more than a quarter of itself.
  for (size_t i = buffers.kept.size(); i-- > 0;) {
    const Block block = buffers.kept[i];
    if (block.bytes < bytes || block.bytes - bytes > block.bytes / 4) continue;
    buffers.kept.erase(buffers.kept.begin() + static_cast<std::ptrdiff_t>(i));
    buffers.taken.push_back(block);
    guard.unlock();
    std::memset(block.pixels, 0, bytes);
    return block.pixels;
  }
  guard.unlock();
  void* memory = std::calloc(count, sizeof(Pixel));
  if (!memory) throw std::bad_alloc();
  guard.lock();
  buffers.taken.push_back(Block{static_cast<Pixel*>(memory), bytes});
  return static_cast<Pixel*>(memory);
}

void givePixels(Pixel* pixels, size_t count) {
  if (!pixels) return;
  if (count * sizeof(Pixel) < kLargeBytes) {
    std::free(pixels);
    return;
  }
  LargeBuffers& buffers = largeBuffers();
  Pixel* dropped = nullptr;
  {
    std::lock_guard<std::mutex> guard(buffers.lock);
    Block block{pixels, count * sizeof(Pixel)};
    for (auto it = buffers.taken.begin(); it != buffers.taken.end(); ++it)
      if (it->pixels == pixels) {
        block = *it;
        buffers.taken.erase(it);
        break;
      }
    buffers.kept.push_back(block);
    if (buffers.kept.size() > kKeptBuffers) {
      dropped = buffers.kept.front().pixels;
      buffers.kept.erase(buffers.kept.begin());
    }
  }
  std::free(dropped);
}

}  // namespace gdi
