// Loading, drawing and releasing the header bar's bitmaps.
#include "render/header_art.h"

#include <ce_extras.h>

#include "resources/resource.h"

namespace {

struct Art {
  int id;
  int width;
  int height;
};

// In load order.
constexpr Art kHeaderArt[kHeaderBitmapCount] = {
    {IDB_EVENTS_LARGE, 24, 20},         {IDB_EVENTS_LARGE_SHOWN, 24, 20}, {IDB_EVENTS_LARGE_TODAY, 24, 20},
    {IDB_EVENTS_SMALL, 15, 14},         {IDB_EVENTS_SMALL_SHOWN, 15, 14}, {IDB_EVENTS_SMALL_TODAY, 15, 14},
    {IDB_CALENDAR_LARGE, 24, 20},       {IDB_CALENDAR_LARGE_SHOWN, 24, 20}, {IDB_CALENDAR_SMALL, 15, 14},
    {IDB_CALENDAR_SMALL_SHOWN, 15, 14}, {IDB_TASKS_LARGE, 24, 20},        {IDB_TASKS_LARGE_SHOWN, 24, 20},
    {IDB_TASKS_LARGE_TODAY, 24, 20},    {IDB_TASKS_SMALL, 15, 14},        {IDB_TASKS_SMALL_SHOWN, 15, 14},
    {IDB_TASKS_SMALL_TODAY, 15, 14},    {IDB_TOOLS_BUTTON, 14, 14},       {IDB_SORT_ASCENDING, 9, 14},
    {IDB_SORT_DESCENDING, 9, 14},       {IDB_SORT_KEY_BOX, 51, 14},       {IDB_CATEGORY_BOX, 43, 14},
};

constexpr int kReleasedAlone[] = {IDB_TOOLS_BUTTON, IDB_SORT_ASCENDING, IDB_SORT_DESCENDING, IDB_SORT_KEY_BOX,
                                  IDB_CATEGORY_BOX};
constexpr int kSmallTabIcons[] = {IDB_EVENTS_SMALL,       IDB_CALENDAR_SMALL,       IDB_TASKS_SMALL,
                                  IDB_EVENTS_SMALL_SHOWN, IDB_CALENDAR_SMALL_SHOWN, IDB_TASKS_SMALL_SHOWN,
                                  IDB_EVENTS_SMALL_TODAY, IDB_TASKS_SMALL_TODAY};
constexpr int kLargeTabIcons[] = {IDB_EVENTS_LARGE,       IDB_CALENDAR_LARGE,       IDB_TASKS_LARGE,
                                  IDB_EVENTS_LARGE_SHOWN, IDB_CALENDAR_LARGE_SHOWN, IDB_TASKS_LARGE_SHOWN,
                                  IDB_EVENTS_LARGE_TODAY, IDB_TASKS_LARGE_TODAY};

}  // namespace

void HeaderArt::load(HDC reference, HINSTANCE module) {
  release();
  for (int i = 0; i < kHeaderBitmapCount; ++i) {
    Slot& slot = slots_[i];
    slot.id = kHeaderArt[i].id;
    slot.width = kHeaderArt[i].width;
    slot.height = kHeaderArt[i].height;
    slot.bitmap.reset(LoadBitmapW(module, MAKEINTRESOURCEW(slot.id)));
    slot.dc.reset(CreateCompatibleDC(reference));
    if (slot.dc && slot.bitmap) slot.replaced = SelectObject(slot.dc.get(), slot.bitmap.get());
  }
}

void HeaderArt::release() {
  for (int id : kReleasedAlone) {
    restore(id);
    deleteBitmap(id);
    deleteDC(id);
  }
  for (const auto& group : {kSmallTabIcons, kLargeTabIcons}) {
    for (int i = 0; i < 8; ++i) restore(group[i]);
    for (int i = 0; i < 8; ++i) deleteBitmap(group[i]);
    for (int i = 0; i < 8; ++i) deleteDC(group[i]);
  }
}

const HeaderArt::Slot* HeaderArt::find(int id) const {
  for (const Slot& slot : slots_)
    if (slot.id == id) return &slot;
  return nullptr;
}

HeaderArt::Slot* HeaderArt::find(int id) {
  for (Slot& slot : slots_)
    if (slot.id == id) return &slot;
  return nullptr;
}

void HeaderArt::restore(int id) {
  Slot* slot = find(id);
  if (slot && slot->dc && slot->replaced) SelectObject(slot->dc.get(), slot->replaced);
  if (slot) slot->replaced = nullptr;
}

void HeaderArt::deleteBitmap(int id) {
  Slot* slot = find(id);
  if (slot) slot->bitmap.reset();
}

void HeaderArt::deleteDC(int id) {
  Slot* slot = find(id);
  if (slot) slot->dc.reset();
}

void HeaderArt::draw(HDC target, int id, int x, int y) const {
  const Slot* slot = find(id);
  if (!slot || !slot->dc || !slot->bitmap) return;
  TransparentImage(target, x, y, slot->width, slot->height, slot->dc.get(), 0, 0, slot->width, slot->height,
                   kHeaderKeyColor);
}

void drawModuleBitmap(HDC target, HINSTANCE module, int id, int x, int y) {
  UniqueBitmap bitmap(LoadBitmapW(module, MAKEINTRESOURCEW(id)));
  if (!bitmap) return;
  BITMAP shape = {};
  if (!GetObjectW(bitmap.get(), sizeof shape, &shape)) return;
  UniqueMemoryDC dc(CreateCompatibleDC(target));
  if (!dc.get()) return;
  SelectedObject selected(dc.get(), bitmap.get());
  TransparentImage(target, x, y, shape.bmWidth, shape.bmHeight, dc.get(), 0, 0, shape.bmWidth, shape.bmHeight,
                   kHeaderKeyColor);
}
