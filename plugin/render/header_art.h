// The header bar's 21 bitmaps, each held in a memory DC of its own while the item window lives.
#pragma once
#include <windows.h>
#include <unique_handle.h>

constexpr COLORREF kHeaderKeyColor = RGB(255, 0, 0);
constexpr int kHeaderBitmapCount = 21;

class HeaderArt {
 public:
  HeaderArt() = default;
  HeaderArt(const HeaderArt&) = delete;
  HeaderArt& operator=(const HeaderArt&) = delete;
  ~HeaderArt() { release(); }

  // Loads the bitmaps from the module in their fixed order, each into a DC compatible with REFERENCE.
  // A bitmap that cannot be loaded leaves its slot empty (it then draws nothing).
  void load(HDC reference, HINSTANCE module);
  // Restores, deletes the bitmaps and deletes the DCs: five one at a time, then the small and the large
  // tab icons each as a group.
  void release();

  // Draws bitmap ID at (x, y) at its own size with the red key; nothing for an empty slot.
  void draw(HDC target, int id, int x, int y) const;

 private:
  struct Slot {
    int id = 0;
    UniqueMemoryDC dc;
    UniqueBitmap bitmap;
    HGDIOBJ replaced = nullptr;
    int width = 0;
    int height = 0;
  };
  const Slot* find(int id) const;
  Slot* find(int id);
  void restore(int id);
  void deleteBitmap(int id);
  void deleteDC(int id);

  Slot slots_[kHeaderBitmapCount];
};

// Draws a bitmap of the module at (x, y) with the red key through a memory DC made for this drawing.
void drawModuleBitmap(HDC target, HINSTANCE module, int id, int x, int y);
