// Owners of GDI handles: objects, icons, memory, window and paint DCs, and selections put back when they end.
#pragma once
#include <windows.h>

#include <utility>

// A font, brush, pen or bitmap, deleted when its owner ends. Deselect it first (SelectedObject).
template <typename Handle>
class UniqueGdiObject {
 public:
  UniqueGdiObject() = default;
  explicit UniqueGdiObject(Handle handle) : handle_(handle) {}
  UniqueGdiObject(const UniqueGdiObject&) = delete;
  UniqueGdiObject& operator=(const UniqueGdiObject&) = delete;
  UniqueGdiObject(UniqueGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueGdiObject& operator=(UniqueGdiObject&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ~UniqueGdiObject() { reset(); }

  void reset(Handle handle = nullptr) {
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
  }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  Handle handle_ = nullptr;
};

using UniqueFont = UniqueGdiObject<HFONT>;
using UniqueBrush = UniqueGdiObject<HBRUSH>;
using UniquePen = UniqueGdiObject<HPEN>;
using UniqueBitmap = UniqueGdiObject<HBITMAP>;

class UniqueIcon {
 public:
  UniqueIcon() = default;
  explicit UniqueIcon(HICON icon) : icon_(icon) {}
  UniqueIcon(const UniqueIcon&) = delete;
  UniqueIcon& operator=(const UniqueIcon&) = delete;
  ~UniqueIcon() {
    if (icon_) DestroyIcon(icon_);
  }
  HICON get() const { return icon_; }

 private:
  HICON icon_ = nullptr;
};

// A memory DC, deleted when its owner ends; whatever was selected into it must be put back first.
class UniqueMemoryDC {
 public:
  UniqueMemoryDC() = default;
  explicit UniqueMemoryDC(HDC dc) : dc_(dc) {}
  UniqueMemoryDC(const UniqueMemoryDC&) = delete;
  UniqueMemoryDC& operator=(const UniqueMemoryDC&) = delete;
  UniqueMemoryDC(UniqueMemoryDC&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}
  UniqueMemoryDC& operator=(UniqueMemoryDC&& other) noexcept {
    if (this != &other) reset(std::exchange(other.dc_, nullptr));
    return *this;
  }
  ~UniqueMemoryDC() { reset(); }

  void reset(HDC dc = nullptr) {
    if (dc_) DeleteDC(dc_);
    dc_ = dc;
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_ = nullptr;
};

// A window's DC from GetDC, released when its owner ends.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Begins and ends the paint of a window.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_ = {};
  HDC dc_ = nullptr;
};

// Selects an object into a DC and puts the replaced one back when it ends. Declare it after the owner
// of the object, so the object is deselected before it is deleted.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), replaced_(object ? SelectObject(dc, object) : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (replaced_) SelectObject(dc_, replaced_);
  }

 private:
  HDC dc_;
  HGDIOBJ replaced_;
};

// A bitmap selected into its own memory DC for as long as the owner lives: on release the replaced
// bitmap goes back, then the bitmap and the DC are deleted.
class BitmapDC {
 public:
  BitmapDC() = default;
  BitmapDC(const BitmapDC&) = delete;
  BitmapDC& operator=(const BitmapDC&) = delete;
  ~BitmapDC() { release(); }

  // Takes BITMAP into a new memory DC compatible with REFERENCE; false (and empty) when either fails.
  bool adopt(HDC reference, HBITMAP bitmap) {
    release();
    UniqueBitmap owned(bitmap);
    if (!owned) return false;
    HDC dc = CreateCompatibleDC(reference);
    if (!dc) return false;
    dc_ = dc;
    bitmap_ = std::move(owned);
    replaced_ = SelectObject(dc_, bitmap_.get());
    return true;
  }
  // A new WIDTH x HEIGHT bitmap compatible with REFERENCE, in its own memory DC.
  bool create(HDC reference, int width, int height) {
    release();  // the old bitmap goes before the new one is made, so both are never held at once
    if (!adopt(reference, CreateCompatibleBitmap(reference, width, height))) return false;
    height_ = height;
    return true;
  }
  void release() {
    if (!dc_) return;
    if (replaced_) SelectObject(dc_, replaced_);
    replaced_ = nullptr;
    bitmap_.reset();
    DeleteDC(dc_);
    dc_ = nullptr;
    height_ = 0;
  }
  HDC dc() const { return dc_; }
  bool empty() const { return dc_ == nullptr; }
  // Rows of a bitmap made by create; 0 otherwise.
  int height() const { return height_; }

 private:
  HDC dc_ = nullptr;
  int height_ = 0;
  UniqueBitmap bitmap_;
  HGDIOBJ replaced_ = nullptr;
};
