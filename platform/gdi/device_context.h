// Device contexts: the surface they draw on, their origin and clip, selected objects and text state.
#pragma once
#include <memory>
#include "gdi/region.h"
#include "gdi/surface.h"
#include "wingdi.h"

namespace gdi {

struct DeviceContext {
  enum class Kind { Window, Memory };
  Kind kind = Kind::Memory;
  std::shared_ptr<Surface> surface;  // the screen for window DCs, the selected bitmap's for memory DCs
  POINT origin{0, 0};                // surface position of logical (0, 0)
  Region clip;                       // surface coordinates; drawing outside it changes nothing
  HWND window = nullptr;             // the window of a window DC

  HGDIOBJ bitmap = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = 0;  // TA_ flags: where ExtTextOutW's point lies on the text
  POINT penPosition{0, 0};  // logical, for MoveToEx/LineTo
};

}  // namespace gdi
