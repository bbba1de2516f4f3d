// The GWL_ fields of a window, read and replaced by index.
#include "user/window_data.h"

namespace user {

LONG_PTR readField(const Window& window, int index) {
  switch (index) {
    case GWLP_USERDATA: return window.userData;
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window.procedure);
    case GWLP_ID: return static_cast<LONG_PTR>(window.id);
    case GWL_STYLE: return static_cast<LONG>(window.style);
    case GWL_EXSTYLE: return static_cast<LONG>(window.exStyle);
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR writeField(Window& window, int index, LONG_PTR value) {
  if (index == GWLP_WNDPROC) {
    if (!value) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    LONG_PTR previous = reinterpret_cast<LONG_PTR>(window.procedure);
    window.procedure = reinterpret_cast<WNDPROC>(value);
    return previous;
  }
  LONG_PTR previous = readField(window, index);
  switch (index) {
    case GWLP_USERDATA: window.userData = value; break;
    case GWLP_ID: window.id = static_cast<UINT_PTR>(value); break;
    case GWL_STYLE:
      window.style = static_cast<DWORD>(value);
      windows().layoutChanged();
      break;
    case GWL_EXSTYLE:
      window.exStyle = static_cast<DWORD>(value);
      windows().layoutChanged();
      break;
    default: break;  // readField has set the error
  }
  return previous;
}

}  // namespace user
