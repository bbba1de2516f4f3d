// LoadBitmapW, LoadImageW and LoadIconW: bitmaps and icons decoded from a module's resources.
#include <map>
#include <string>
#include <utility>

#include "gdi/gdi_state.h"
#include "gdi/shared_icons.h"
#include "kernel/api_boundary.h"
#include "kernel/wide_text.h"
#include "resources/dib.h"
#include "resources/module_resources.h"
#include "winbase.h"
#include "winerror.h"
#include "winresources.h"

namespace {

constexpr int kDefaultIconSize = 32;  // SM_CXICON and SM_CYICON of the device
constexpr UINT kSupportedLoadFlags = LR_DEFAULTCOLOR | LR_DEFAULTSIZE;

HBITMAP loadBitmap(HINSTANCE module, LPCWSTR name) {
  auto bytes = resources::findResourceBytes(module, name, RT_BITMAP);
  if (!bytes) return nullptr;
  resources::DecodedImage image;
  std::string error;
  if (!resources::decodeBitmap(*bytes, &image, &error)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  return gdi::createBitmapFromPixels(image.width, image.height, image.pixels.data());
}

// The image of icon group NAME that best fits WIDTH x HEIGHT, at its own size: the device does not stretch.
HICON loadIcon(HINSTANCE module, LPCWSTR name, int width, int height) {
  auto group = resources::findResourceBytes(module, name, RT_GROUP_ICON);
  if (!group) return nullptr;
  std::vector<resources::IconDirectoryEntry> entries;
  std::string error;
  if (!resources::parseIconGroup(*group, &entries, &error) || entries.empty()) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  const resources::IconDirectoryEntry* best = resources::bestIconEntry(entries, width, height);
  auto bytes = resources::findResourceBytes(module, MAKEINTRESOURCEW(best->iconId), RT_ICON);
  if (!bytes) return nullptr;
  resources::DecodedImage image;
  if (!resources::decodeIconImage(*bytes, &image, &error)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  // std::vector<bool> is packed: hand over plain flags.
  std::unique_ptr<bool[]> transparent(new bool[image.transparent.size()]);
  for (size_t i = 0; i < image.transparent.size(); ++i) transparent[i] = image.transparent[i];
  return gdi::createIconFromPixels(image.width, image.height, image.pixels.data(), transparent.get());
}

// LoadIconW's shared icons: one per module and name (names compared without case) while it lives.
struct SharedIcons : device::Component {
  std::map<std::pair<uintptr_t, std::wstring>, HICON> icons;
};

std::wstring nameKey(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<uintptr_t>(name));
  return device::foldCase(name);
}

// LoadBitmapW's and LoadIconW's arguments: the device has no predefined (OEM or IDI_) images to load without
// a module (ERROR_RESOURCE_NAME_NOT_FOUND), and a name is needed (ERROR_INVALID_PARAMETER).
bool moduleAndNameGiven(HINSTANCE module, LPCWSTR name) {
  if (module == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

void gdi::releaseSharedIcons(HINSTANCE module) {
  SharedIcons* shared = device::current().findComponent<SharedIcons>();
  if (!shared) return;
  const uintptr_t owner = reinterpret_cast<uintptr_t>(module);
  for (auto it = shared->icons.begin(); it != shared->icons.end();) {
    if (it->first.first != owner) {
      ++it;
      continue;
    }
    if (gdi::state().icons.find(it->second)) DestroyIcon(it->second);
    it = shared->icons.erase(it);
  }
}

extern "C" {

HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  return device::guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    return moduleAndNameGiven(hInstance, lpBitmapName) ? loadBitmap(hInstance, lpBitmapName) : nullptr;
  });
}

HANDLE WINAPI LoadImageW(HINSTANCE hinst, LPCWSTR lpszName, UINT uType, int cxDesired, int cyDesired, UINT fuLoad) {
  return device::guarded<HANDLE>(nullptr, [&]() -> HANDLE {
    // CE takes no load options beyond the defaults it always applies (no LR_LOADFROMFILE, no shared images).
    if (lpszName == nullptr || (fuLoad & ~kSupportedLoadFlags) != 0 || cxDesired < 0 || cyDesired < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (hinst == nullptr) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    switch (uType) {
      case IMAGE_BITMAP:
        if (cxDesired != 0 || cyDesired != 0) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        return loadBitmap(hinst, lpszName);
      case IMAGE_ICON:
        return loadIcon(hinst, lpszName, cxDesired ? cxDesired : kDefaultIconSize,
                        cyDesired ? cyDesired : kDefaultIconSize);
      default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
  });
}

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  return device::guarded<HICON>(nullptr, [&]() -> HICON {
    if (!moduleAndNameGiven(hInstance, lpIconName)) return nullptr;
    // As CE documents, a second load returns the icon already loaded; once destroyed it is loaded afresh.
    auto& shared = device::current().component<SharedIcons>();
    auto key = std::make_pair(reinterpret_cast<uintptr_t>(hInstance), nameKey(lpIconName));
    auto it = shared.icons.find(key);
    if (it != shared.icons.end() && gdi::state().icons.find(it->second)) return it->second;
    HICON icon = loadIcon(hInstance, lpIconName, kDefaultIconSize, kDefaultIconSize);
    if (icon) shared.icons[key] = icon;
    return icon;
  });
}

}  // extern "C"
