// Owners of system handles (UniqueHandle and its aliases) and guards for window DCs, paints and selections.
#pragma once
#include <windows.h>

#include <utility>

// Which values are no live handle: null for every kind; files, searches and databases fail as
// INVALID_HANDLE_VALUE, which is then also their empty value.
template <bool FailsAsInvalidValue>
struct EmptyHandles {
  template <typename Handle>
  static Handle empty() {
    if constexpr (FailsAsInvalidValue) return INVALID_HANDLE_VALUE;
    else return nullptr;
  }
  template <typename Handle>
  static bool live(Handle handle) {
    return handle != nullptr && !(FailsAsInvalidValue && handle == INVALID_HANDLE_VALUE);
  }
};
using NullIsEmpty = EmptyHandles<false>;
using InvalidIsEmpty = EmptyHandles<true>;

// One handle, closed by CLOSE when its owner ends or takes another. Move-only.
template <typename Handle, auto Close, typename Empty = NullIsEmpty>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  // Closes the held handle (unless it is HANDLE itself) and holds HANDLE.
  void reset(Handle handle = Empty::template empty<Handle>()) {
    Handle old = std::exchange(handle_, handle);
    if (old != handle && Empty::live(old)) Close(old);
  }
  // Gives the handle up without closing it.
  Handle release() { return std::exchange(handle_, Empty::template empty<Handle>()); }
  Handle get() const { return handle_; }
  // For an out-parameter (RegOpenKeyExW's PHKEY, QueryInterface's void**): closes what is held first.
  Handle* put() {
    reset();
    return &handle_;
  }
  // For an in-out parameter that may swap the handle for another (a buffer CeReadRecordPropsEx grows).
  Handle* addressOf() { return &handle_; }
  Handle operator->() const { return handle_; }
  explicit operator bool() const { return Empty::live(handle_); }

 private:
  Handle handle_ = Empty::template empty<Handle>();
};

using UniqueKey = UniqueHandle<HKEY, &RegCloseKey>;
using UniqueFont = UniqueHandle<HFONT, &DeleteObject>;
using UniqueBrush = UniqueHandle<HBRUSH, &DeleteObject>;
using UniquePen = UniqueHandle<HPEN, &DeleteObject>;
using UniqueBitmap = UniqueHandle<HBITMAP, &DeleteObject>;
using UniqueMemoryDC = UniqueHandle<HDC, &DeleteDC>;
using UniqueIcon = UniqueHandle<HICON, &DestroyIcon>;
using UniqueMenu = UniqueHandle<HMENU, &DestroyMenu>;
using UniqueModule = UniqueHandle<HMODULE, &FreeLibrary>;
using UniqueAccelerators = UniqueHandle<HACCEL, &DestroyAcceleratorTable>;
using UniqueDatabase = UniqueHandle<HANDLE, &CloseHandle, InvalidIsEmpty>;
using UniqueFindFile = UniqueHandle<HANDLE, &FindClose, InvalidIsEmpty>;
using UniqueBstr = UniqueHandle<BSTR, &SysFreeString>;
template <typename T>
using UniqueLocalMemory = UniqueHandle<T*, &LocalFree>;

template <typename Interface>
void releaseReference(Interface* object) {
  object->Release();
}
// One COM reference, released when its owner ends.
template <typename Interface>
using UniqueComPtr = UniqueHandle<Interface*, &releaseReference<Interface>>;

// A window's DC from GET (GetDC, or GetWindowDC for the frame too), released when the guard ends.
template <auto Get>
class ReleasedDC {
 public:
  explicit ReleasedDC(HWND window) : window_(window), dc_(Get(window)) {}
  ReleasedDC(const ReleasedDC&) = delete;
  ReleasedDC& operator=(const ReleasedDC&) = delete;
  ~ReleasedDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

using WindowDC = ReleasedDC<&GetDC>;
using WholeWindowDC = ReleasedDC<&GetWindowDC>;

// Begins the paint of a window and ends it when the guard ends.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC dc() const { return dc_; }
  const PAINTSTRUCT& paint() const { return paint_; }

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
  // False when nothing was selected: no object was given, or SelectObject failed.
  explicit operator bool() const { return replaced_ != nullptr; }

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
    UniqueMemoryDC dc(CreateCompatibleDC(reference));
    if (!dc) return false;
    dc_ = std::move(dc);
    bitmap_ = std::move(owned);
    replaced_ = SelectObject(dc_.get(), bitmap_.get());
    return true;
  }
  // A new WIDTH x HEIGHT bitmap compatible with REFERENCE, in its own memory DC.
  bool create(HDC reference, int width, int height) {
    release();  // the old bitmap goes before the new one is made, so both are never held at once
    if (!adopt(reference, CreateCompatibleBitmap(reference, width, height))) return false;
    height_ = height;
    return true;
  }
  // Order matters: deselect, delete the bitmap, then the DC.
  void release() {
    if (!dc_) return;
    if (replaced_) SelectObject(dc_.get(), replaced_);
    replaced_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    height_ = 0;
  }
  HDC dc() const { return dc_.get(); }
  bool empty() const { return !dc_; }
  // Rows of a bitmap made by create; 0 otherwise.
  int height() const { return height_; }

 private:
  UniqueMemoryDC dc_;
  UniqueBitmap bitmap_;
  HGDIOBJ replaced_ = nullptr;
  int height_ = 0;
};
