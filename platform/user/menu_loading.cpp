// LoadMenuW: builds menus from plain (MENU) and extended (MENUEX) templates.
#include <string>

#include "kernel/api_boundary.h"
#include "resources/byte_reader.h"
#include "resources/module_resources.h"
#include "unique_handle.h"
#include "user/menu_model.h"
#include "user/window_manager.h"
#include "winbase.h"
#include "winerror.h"
#include "winresources.h"
#include "winresrc.h"

namespace {

using resources::ByteReader;

constexpr uint16_t kPlainVersion = 0;
constexpr uint16_t kExtendedVersion = 1;
constexpr uint16_t kExtendedPopup = 0x01;
constexpr uint16_t kExtendedLast = 0x80;
constexpr int kMaxTemplateDepth = 32;

// A menu being built: destroyed with what it holds unless it is handed on, so neither a broken template nor
// running out of memory half-way leaves a menu behind.
using MenuUnderConstruction = UniqueHandle<HMENU, &user::destroyMenuObject>;

// Items of a plain template into MENU, until the item flagged MF_END. False when the template is malformed.
bool readPlainItems(ByteReader& reader, HMENU menu, int depth) {
  if (depth > kMaxTemplateDepth) return false;
  for (;;) {
    uint16_t flags = reader.u16();
    user::MenuItem item;
    MenuUnderConstruction submenu;
    if (flags & MF_POPUP) {
      item.text = reader.utf16String();
      if (!reader.ok()) return false;
      submenu.reset(user::createMenuObject(true));
      if (!readPlainItems(reader, submenu.get(), depth + 1)) return false;
      item.submenu = submenu.get();
    } else {
      item.id = reader.u16();
      item.text = reader.utf16String();
      // MENUITEM SEPARATOR is stored as an item without flags, command or text.
      if ((flags & ~MF_END) == 0 && item.id == 0 && item.text.empty()) flags |= MF_SEPARATOR;
    }
    if (!reader.ok()) return false;
    item.flags = flags & ~MF_END;
    user::findMenu(menu)->items.push_back(std::move(item));
    submenu.release();  // the menu's now
    if (flags & MF_END) return true;
  }
}

// Items of an extended template: type and state are MF_ bits already; popups carry a help id and children.
bool readExtendedItems(ByteReader& reader, HMENU menu, int depth) {
  if (depth > kMaxTemplateDepth) return false;
  for (;;) {
    reader.align(4);
    uint32_t type = reader.u32();
    uint32_t state = reader.u32();
    uint32_t id = reader.u32();
    uint16_t info = reader.u16();
    user::MenuItem item;
    item.text = reader.utf16String();
    item.id = id;
    item.flags = type | state;
    if (!reader.ok()) return false;
    MenuUnderConstruction submenu;
    if (info & kExtendedPopup) {
      reader.align(4);
      reader.skip(4);  // help id
      item.flags |= MF_POPUP;
      submenu.reset(user::createMenuObject(true));
      if (!readExtendedItems(reader, submenu.get(), depth + 1)) return false;
      item.submenu = submenu.get();
    }
    user::findMenu(menu)->items.push_back(std::move(item));
    submenu.release();  // the menu's now
    if (info & kExtendedLast) return true;
  }
}

// The menu of an RT_MENU resource in the plain or the extended form; null with ERROR_BAD_FORMAT when the
// template is broken (nothing of it is left behind).
HMENU readMenuTemplate(std::span<const uint8_t> bytes) {
  ByteReader reader(bytes);
  uint16_t version = reader.u16();
  uint16_t headerSize = reader.u16();  // plain: extra header bytes; extended: offset of the items
  reader.skip(headerSize);
  if (!reader.ok() || (version != kPlainVersion && version != kExtendedVersion)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  MenuUnderConstruction menu(user::createMenuObject(false));
  // A template without items is an empty menu.
  bool ok = reader.atEnd() || (version == kPlainVersion ? readPlainItems(reader, menu.get(), 0)
                                                         : readExtendedItems(reader, menu.get(), 0));
  if (!ok) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  return menu.release();
}

}  // namespace

extern "C" HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
  return device::guarded<HMENU>(nullptr, [&]() -> HMENU {
    auto bytes = resources::findResourceBytes(hInstance, lpMenuName, RT_MENU);
    return bytes ? readMenuTemplate(*bytes) : nullptr;
  });
}
