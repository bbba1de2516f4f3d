// The GDI family's state on the device and the internal calls other families make.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "gdi/device_context.h"
#include "gdi/objects.h"
#include "kernel/device.h"
#include "kernel/handle_table.h"

namespace gdi {

struct GdiState : device::Component {
  GdiState();
  ~GdiState() override;
  std::shared_ptr<Surface> screen;
  device::HandleTable<DeviceContext> dcs{device::HandleSpace::DeviceContext};
  device::HandleTable<GdiObject> objects{device::HandleSpace::GdiObject};
  device::HandleTable<IconObject> icons{device::HandleSpace::Icon};
  HGDIOBJ stockObjects[20] = {};
  HGDIOBJ stockBitmap = nullptr;  // the 1x1 monochrome bitmap a new memory DC holds
  // The stock brush, pen and font every new DC holds: a DC is made for each paint, and stock objects never go.
  GdiObject* defaultBrush = nullptr;
  GdiObject* defaultPen = nullptr;
  GdiObject* defaultFont = nullptr;
  std::unique_ptr<DeviceContext> spareWindowDC;  // a released window DC's object, cleared, for the next one
};

GdiState& state();
// Inline, with the state found inline (state() is exported, so calls to it go through the library's table):
// every DC and object call of the API starts with one of these, and a search measures thousands of rows.
inline DeviceContext* findDC(HDC dc) { return device::current().component<GdiState>().dcs.find(dc); }
inline GdiObject* findObject(HGDIOBJ object) { return device::current().component<GdiState>().objects.find(object); }
IconObject* findIcon(HICON icon);
// The stock object of GetStockObject's index, or nullptr.
HGDIOBJ stockObject(int index);

// Adds a created object (a font of the text calls, say) to the table and counts it; DeleteObject uncounts it.
HGDIOBJ addObject(std::unique_ptr<GdiObject> object);

// The device screen (created with the device's screen size).
Surface& screen();

// For the user family: a DC that draws on the screen at ORIGIN, clipped to CLIP (screen coordinates).
HDC createWindowDC(HWND window, POINT origin, const Region& clip);
// Releases a DC of createWindowDC, putting back the stock objects (ReleaseDC).
bool releaseWindowDC(HDC dc);

// For the resource loaders: a bitmap or an icon from decoded pixels.
HBITMAP createBitmapFromPixels(int width, int height, const Pixel* pixels);
// For pictures drawn pixel by pixel: a new bitmap (black) whose HEIGHT rows of WIDTH pixels the caller writes at
// *PIXELS while it lives; nullptr (and *PIXELS null) for an empty size.
HBITMAP createBitmapForPixels(int width, int height, Pixel** pixels);
HICON createIconFromPixels(int width, int height, const Pixel* pixels, const bool* transparent);

// Pixels (0x00RRGGBB rows) as PNG bytes; safe on any thread. False with the reason on failure.
bool encodePng(int width, int height, const Pixel* pixels, std::vector<unsigned char>* out, std::string* error);
// The screen as a PNG file; false with the reason on failure.
bool writePng(const Surface& surface, const std::filesystem::path& file, std::string* error);

}  // namespace gdi
