// The GDI state of a device: the screen, the handle tables, the stock objects, and the internal calls.
#include "gdi/gdi_state.h"

#include <cwchar>

namespace gdi {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kStockFontCellHeight = 12;
constexpr int kStockCount = sizeof(GdiState::stockObjects) / sizeof(GdiState::stockObjects[0]);

device::Counted countedKind(GdiObject::Kind kind) {
  switch (kind) {
    case GdiObject::Kind::Bitmap: return device::Counted::Bitmap;
    case GdiObject::Kind::Brush: return device::Counted::Brush;
    case GdiObject::Kind::Pen: return device::Counted::Pen;
    case GdiObject::Kind::Font: return device::Counted::Font;
  }
  return device::Counted::Bitmap;
}

HGDIOBJ addStock(GdiState& s, std::unique_ptr<GdiObject> object) {
  object->stock = true;
  return device::toHandle<HGDIOBJ>(s.objects.add(std::move(object)));
}

std::unique_ptr<BrushObject> makeBrush(COLORREF color, bool hollow) {
  auto brush = std::make_unique<BrushObject>();
  brush->color = color;
  brush->hollow = hollow;
  return brush;
}

std::unique_ptr<PenObject> makePen(int style, COLORREF color) {
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  pen->color = color;
  return pen;
}

// Puts the DC's selections back to nothing, so each object it held can be deleted again.
void unselectAll(GdiState& s, DeviceContext& dc) {
  // The stock defaults are known without a look-up.
  auto release = [&](HGDIOBJ held, HGDIOBJ stock, GdiObject* known) {
    if (!held) return;
    if (GdiObject* object = held == stock ? known : s.objects.find(held)) --object->selectedCount;
  };
  release(dc.bitmap, nullptr, nullptr);
  release(dc.brush, s.stockObjects[WHITE_BRUSH], s.defaultBrush);
  release(dc.pen, s.stockObjects[BLACK_PEN], s.defaultPen);
  release(dc.font, s.stockObjects[SYSTEM_FONT], s.defaultFont);
  dc.bitmap = dc.brush = dc.pen = dc.font = nullptr;
}

}  // namespace

GdiState::GdiState() {
  const device::DeviceSettings& settings = device::current().settings();
  screen = std::make_shared<Surface>(settings.screenWidth, settings.screenHeight, toPixel(kWhite));
  stockObjects[WHITE_BRUSH] = addStock(*this, makeBrush(kWhite, false));
  stockObjects[LTGRAY_BRUSH] = addStock(*this, makeBrush(RGB(192, 192, 192), false));
  stockObjects[GRAY_BRUSH] = addStock(*this, makeBrush(RGB(128, 128, 128), false));
  stockObjects[DKGRAY_BRUSH] = addStock(*this, makeBrush(RGB(64, 64, 64), false));
  stockObjects[BLACK_BRUSH] = addStock(*this, makeBrush(kBlack, false));
  stockObjects[NULL_BRUSH] = addStock(*this, makeBrush(kBlack, true));
  stockObjects[WHITE_PEN] = addStock(*this, makePen(PS_SOLID, kWhite));
  stockObjects[BLACK_PEN] = addStock(*this, makePen(PS_SOLID, kBlack));
  stockObjects[NULL_PEN] = addStock(*this, makePen(PS_NULL, kBlack));
  auto font = std::make_unique<FontObject>();
  font->logFont.lfHeight = kStockFontCellHeight;
  font->logFont.lfWeight = FW_NORMAL;
  std::wcsncpy(font->logFont.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
  stockObjects[SYSTEM_FONT] = addStock(*this, std::move(font));
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface = std::make_shared<Surface>(1, 1, toPixel(kBlack));
  bitmap->surface->bitsPerPixel = 1;
  stockBitmap = addStock(*this, std::move(bitmap));
  defaultBrush = objects.find(stockObjects[WHITE_BRUSH]);
  defaultPen = objects.find(stockObjects[BLACK_PEN]);
  defaultFont = objects.find(stockObjects[SYSTEM_FONT]);
}

GdiState::~GdiState() = default;

namespace {

// The state found inline: state() is exported, so calls to it from here would go through the library's table,
// and every DC and object look-up starts here.
GdiState& here() { return device::current().component<GdiState>(); }

}  // namespace

GdiState& state() { return here(); }

IconObject* findIcon(HICON icon) { return here().icons.find(icon); }

HGDIOBJ stockObject(int index) {
  if (index < 0 || index >= kStockCount) return nullptr;
  return here().stockObjects[index];
}

HGDIOBJ addObject(std::unique_ptr<GdiObject> object) {
  device::Counted kind = countedKind(object->kind);
  HGDIOBJ handle = device::toHandle<HGDIOBJ>(here().objects.add(std::move(object)));
  device::accounting().opened(kind);
  return handle;
}

Surface& screen() { return *here().screen; }

void selectDefaults(DeviceContext& dc) {
  GdiState& s = here();
  dc.brush = s.stockObjects[WHITE_BRUSH];
  dc.pen = s.stockObjects[BLACK_PEN];
  dc.font = s.stockObjects[SYSTEM_FONT];
  if (dc.bitmap)
    if (GdiObject* object = s.objects.find(dc.bitmap)) ++object->selectedCount;
  ++s.defaultBrush->selectedCount;
  ++s.defaultPen->selectedCount;
  ++s.defaultFont->selectedCount;
}

HDC addDC(std::unique_ptr<DeviceContext> dc) {
  HDC handle = device::toHandle<HDC>(here().dcs.add(std::move(dc)));
  device::accounting().opened(device::Counted::DeviceContext);
  return handle;
}

namespace {

bool removeFound(GdiState& s, HDC handle, DeviceContext& dc) {
  unselectAll(s, dc);
  std::unique_ptr<DeviceContext> removed = s.dcs.remove(handle);
  device::accounting().closed(device::Counted::DeviceContext);
  // A window DC's object is kept for the next one: a search paints its list a thousand times.
  if (removed && removed->kind == DeviceContext::Kind::Window && !s.spareWindowDC) {
    // It keeps its hold on the screen, which the next window DC draws on too: no count taken and given back.
    std::shared_ptr<Surface> screen = std::move(removed->surface);
    *removed = DeviceContext{};
    removed->surface = std::move(screen);
    s.spareWindowDC = std::move(removed);
  }
  return true;
}

}  // namespace

bool removeDC(HDC handle) {
  GdiState& s = here();
  DeviceContext* dc = s.dcs.find(handle);
  return dc && removeFound(s, handle, *dc);
}

bool removeObject(HGDIOBJ handle) {
  GdiState& s = here();
  GdiObject* object = s.objects.find(handle);
  if (!object || object->stock || object->selectedCount > 0) return false;
  device::Counted kind = countedKind(object->kind);
  s.objects.remove(handle);
  device::accounting().closed(kind);
  return true;
}

HDC createWindowDC(HWND window, POINT origin, const Region& clip) {
  GdiState& s = here();
  std::unique_ptr<DeviceContext> dc = s.spareWindowDC ? std::move(s.spareWindowDC) : std::make_unique<DeviceContext>();
  dc->kind = DeviceContext::Kind::Window;
  if (dc->surface != s.screen) dc->surface = s.screen;
  dc->origin = origin;
  dc->clip = clip;
  dc->clip.intersect(RECT{0, 0, s.screen->width, s.screen->height});
  dc->window = window;
  selectDefaults(*dc);
  return addDC(std::move(dc));
}

bool releaseWindowDC(HDC handle) {
  GdiState& s = here();
  DeviceContext* dc = s.dcs.find(handle);
  if (!dc || dc->kind != DeviceContext::Kind::Window) return false;
  return removeFound(s, handle, *dc);
}

HBITMAP createBitmapFromPixels(int width, int height, const Pixel* pixels) {
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface = std::make_shared<Surface>(width, height);
  if (pixels) bitmap->surface->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
  return static_cast<HBITMAP>(addObject(std::move(bitmap)));
}

HBITMAP createBitmapForPixels(int width, int height, Pixel** pixels) {
  *pixels = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface = std::make_shared<Surface>(width, height);
  Pixel* written = bitmap->surface->pixels.data();
  HBITMAP handle = static_cast<HBITMAP>(addObject(std::move(bitmap)));
  if (handle) *pixels = written;
  return handle;
}

HICON createIconFromPixels(int width, int height, const Pixel* pixels, const bool* transparent) {
  if (width <= 0 || height <= 0 || !pixels) return nullptr;
  size_t count = static_cast<size_t>(width) * height;
  auto icon = std::make_unique<IconObject>();
  icon->width = width;
  icon->height = height;
  icon->color.assign(pixels, pixels + count);
  icon->mask.assign(count, false);
  if (transparent)
    for (size_t i = 0; i < count; ++i) icon->mask[i] = transparent[i];
  HICON handle = device::toHandle<HICON>(here().icons.add(std::move(icon)));
  device::accounting().opened(device::Counted::Icon);
  return handle;
}

bool removeIcon(HICON handle) {
  if (!here().icons.remove(handle)) return false;
  device::accounting().closed(device::Counted::Icon);
  return true;
}

}  // namespace gdi
