// The object and DC calls: stock objects, brushes, pens, bitmaps, memory DCs, selection, deletion, DC state.
#include <cstring>

#include "gdi/gdi_internal.h"
#include "wingdi.h"

using namespace gdi;

namespace {

constexpr int kMaxBitmapSide = 16384;
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;
constexpr double kMillimetresPerInch = 25.4;

bool sizeFits(int width, int height) {
  return width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         static_cast<long long>(width) * height <= kMaxBitmapPixels;
}

// The documentation leaves a new bitmap's content undefined; the emulation starts it black (all bits 0).
HBITMAP newBitmap(int width, int height, int bitsPerPixel) {
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface = std::make_shared<Surface>(width, height);
  bitmap->surface->bitsPerPixel = bitsPerPixel;
  return static_cast<HBITMAP>(addObject(std::move(bitmap)));
}

// Device-dependent bitmap rows are padded to a 16-bit boundary.
size_t rowBytes(int width, int bitsPerPixel) { return ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2; }

void loadBits(Surface& surface, UINT bitsPerPixel, const BYTE* bits) {
  size_t stride = rowBytes(surface.width, static_cast<int>(bitsPerPixel));
  for (int y = 0; y < surface.height; ++y) {
    const BYTE* row = bits + stride * y;
    for (int x = 0; x < surface.width; ++x) {
      Pixel p = 0;
      if (bitsPerPixel == 1) {
        p = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
      } else {
        const BYTE* bgr = row + x * (bitsPerPixel / 8);  // 24 bits: blue, green, red; 32 adds an unused byte
        p = (Pixel(bgr[2]) << 16) | (Pixel(bgr[1]) << 8) | bgr[0];
      }
      surface.set(x, y, p);
    }
  }
}

HGDIOBJ& slotFor(DeviceContext& dc, GdiObject::Kind kind) {
  switch (kind) {
    case GdiObject::Kind::Bitmap: return dc.bitmap;
    case GdiObject::Kind::Brush: return dc.brush;
    case GdiObject::Kind::Pen: return dc.pen;
    case GdiObject::Kind::Font: return dc.font;
  }
  return dc.brush;
}

}  // namespace

extern "C" {

HGDIOBJ WINAPI GetStockObject(int fnObject) {
  return device::guarded<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
    HGDIOBJ object = stockObject(fnObject);
    if (!object) SetLastError(ERROR_INVALID_PARAMETER);
    return object;
  });
}

HBRUSH WINAPI CreateSolidBrush(COLORREF crColor) {
  return device::guarded<HBRUSH>(nullptr, [&] {
    auto brush = std::make_unique<BrushObject>();
    brush->color = crColor & 0xFFFFFF;
    return static_cast<HBRUSH>(addObject(std::move(brush)));
  });
}

HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF crColor) {
  return device::guarded<HPEN>(nullptr, [&]() -> HPEN {
    if ((fnPenStyle != PS_SOLID && fnPenStyle != PS_DASH && fnPenStyle != PS_NULL) || nWidth < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    auto pen = std::make_unique<PenObject>();
    pen->style = fnPenStyle;
    pen->width = nWidth == 0 ? 1 : nWidth;  // width 0 is one pixel
    pen->color = crColor & 0xFFFFFF;
    return static_cast<HPEN>(addObject(std::move(pen)));
  });
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel, const void* lpvBits) {
  return device::guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    bool depthKnown = cBitsPerPel == 1 || cBitsPerPel == 24 || cBitsPerPel == 32;
    if (nWidth <= 0 || nHeight <= 0 || cPlanes != 1 || !depthKnown) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (!sizeFits(nWidth, nHeight)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    HBITMAP handle = newBitmap(nWidth, nHeight, cBitsPerPel == 1 ? 1 : 32);
    if (lpvBits)
      loadBits(*static_cast<BitmapObject*>(findObject(handle))->surface, cBitsPerPel,
               static_cast<const BYTE*>(lpvBits));
    return handle;
  });
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
  return device::guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return nullptr;
    if (nWidth < 0 || nHeight < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // A zero size gives a 1x1 monochrome bitmap, as documented.
    if (nWidth == 0 || nHeight == 0) return newBitmap(1, 1, 1);
    if (!sizeFits(nWidth, nHeight)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    // The bitmap takes the format of the DC's surface: a new memory DC's stock bitmap is monochrome.
    return newBitmap(nWidth, nHeight, dc->surface->bitsPerPixel);
  });
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
  return device::guarded<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return nullptr;
    GdiObject* object = findObject(hgdiobj);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    HGDIOBJ& slot = slotFor(*dc, object->kind);
    if (slot == hgdiobj) return hgdiobj;
    if (object->kind == GdiObject::Kind::Bitmap) {
      // Bitmaps go only into memory DCs, and into one at a time (the stock bitmap excepted).
      if (dc->kind != DeviceContext::Kind::Memory || (!object->stock && object->selectedCount > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      auto* bitmap = static_cast<BitmapObject*>(object);
      dc->surface = bitmap->surface;
      dc->clip = Region(RECT{0, 0, bitmap->surface->width, bitmap->surface->height});
    }
    HGDIOBJ previous = slot;
    if (GdiObject* old = findObject(previous)) --old->selectedCount;
    ++object->selectedCount;
    slot = hgdiobj;
    return previous;
  });
}

BOOL WINAPI DeleteObject(HGDIOBJ hObject) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    GdiObject* object = findObject(hObject);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (object->stock) return TRUE;  // deleting a stock object does nothing
    // A selected object stays alive and counted, so a wrong release order shows; the error is the emulation's
    // choice, the documentation only says the call fails.
    if (object->selectedCount > 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    return removeObject(hObject) ? TRUE : FALSE;
  });
}

int WINAPI GetObjectW(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject) {
  return device::guarded<int>(0, [&]() -> int {
    GdiObject* object = findObject(hgdiobj);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    if (object->kind == GdiObject::Kind::Bitmap) {
      const Surface& surface = *static_cast<BitmapObject*>(object)->surface;
      if (!lpvObject) return sizeof(BITMAP);
      if (cbBuffer < static_cast<int>(sizeof(BITMAP))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      BITMAP info{};
      info.bmWidth = surface.width;
      info.bmHeight = surface.height;
      info.bmWidthBytes = static_cast<LONG>(rowBytes(surface.width, surface.bitsPerPixel));
      info.bmPlanes = 1;
      info.bmBitsPixel = static_cast<WORD>(surface.bitsPerPixel);
      std::memcpy(lpvObject, &info, sizeof info);
      return sizeof(BITMAP);
    }
    if (object->kind == GdiObject::Kind::Font) {
      if (!lpvObject) return sizeof(LOGFONTW);
      if (cbBuffer < static_cast<int>(sizeof(LOGFONTW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      std::memcpy(lpvObject, &static_cast<FontObject*>(object)->logFont, sizeof(LOGFONTW));
      return sizeof(LOGFONTW);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  });
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  return device::guarded<HDC>(nullptr, [&]() -> HDC {
    if (hdc && !dcOrFail(hdc)) return nullptr;
    GdiState& s = state();
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Memory;
    dc->bitmap = s.stockBitmap;
    dc->surface = static_cast<BitmapObject*>(findObject(s.stockBitmap))->surface;
    dc->clip = Region(RECT{0, 0, dc->surface->width, dc->surface->height});
    selectDefaults(*dc);
    return addDC(std::move(dc));
  });
}

BOOL WINAPI DeleteDC(HDC hdc) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return FALSE;
    // A window DC belongs to the window manager: it is given back with ReleaseDC or EndPaint.
    if (dc->kind == DeviceContext::Kind::Window) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    return removeDC(hdc) ? TRUE : FALSE;
  });
}

int WINAPI GetDeviceCaps(HDC hdc, int nIndex) {
  return device::guarded<int>(0, [&]() -> int {
    if (!dcOrFail(hdc)) return 0;
    // Every DC answers for the display, memory DCs included, as documented.
    const device::DeviceSettings& settings = device::current().settings();
    switch (nIndex) {
      case HORZRES: return settings.screenWidth;
      case VERTRES: return settings.screenHeight;
      case HORZSIZE: return static_cast<int>(settings.screenWidth * kMillimetresPerInch / settings.dpi);
      case VERTSIZE: return static_cast<int>(settings.screenHeight * kMillimetresPerInch / settings.dpi);
      case BITSPIXEL: return screen().bitsPerPixel;
      case PLANES: return 1;
      case NUMCOLORS: return -1;  // more than 256 colours
      case LOGPIXELSX:
      case LOGPIXELSY: return settings.dpi;
      default: return 0;
    }
  });
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF crColor) {
  return replaceDcSetting(hdc, &DeviceContext::textColor, crColor & 0xFFFFFF, CLR_INVALID);
}

COLORREF WINAPI GetTextColor(HDC hdc) { return dcSetting(hdc, &DeviceContext::textColor, CLR_INVALID); }

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF crColor) {
  return replaceDcSetting(hdc, &DeviceContext::bkColor, crColor & 0xFFFFFF, CLR_INVALID);
}

COLORREF WINAPI GetBkColor(HDC hdc) { return dcSetting(hdc, &DeviceContext::bkColor, CLR_INVALID); }

int WINAPI SetBkMode(HDC hdc, int iBkMode) {
  return device::guarded<int>(0, [&]() -> int {
    DeviceContext* dc = dcOrFail(hdc);
    if (!dc) return 0;
    if (iBkMode != OPAQUE && iBkMode != TRANSPARENT) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    int previous = dc->bkMode;
    dc->bkMode = iBkMode;
    return previous;
  });
}

int WINAPI GetBkMode(HDC hdc) { return dcSetting(hdc, &DeviceContext::bkMode, 0); }

BOOL WINAPI DestroyIcon(HICON hIcon) {
  return device::guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (!removeIcon(hIcon)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    return TRUE;
  });
}

}  // extern "C"
