// Dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) read into plain structures for the dialog manager.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resources/resource_id.h"

namespace resources {

// Predefined control classes, as template ordinals.
enum class ControlClass : uint16_t {
  Button = 0x0080, Edit = 0x0081, Static = 0x0082, ListBox = 0x0083, ScrollBar = 0x0084, ComboBox = 0x0085
};

struct DialogItem {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  uint32_t helpId = 0;  // extended templates only
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  uint32_t id = 0;                       // a WORD in plain templates
  ResourceId windowClass;                // an ordinal of ControlClass, or a class name
  ResourceId title;                      // text, or an ordinal (an icon or bitmap of SS_ICON/SS_BITMAP statics)
  std::vector<uint8_t> creationData;     // the bytes after the size word, passed to WM_CREATE

  // True for the ordinal of KIND and for its class name in any case (CONTROL statements store names).
  bool isClass(ControlClass kind) const;
  // The registered name of the control's class ("BUTTON", "EDIT", ...) or its own name.
  std::wstring className() const;
};

struct DialogTemplate {
  bool extended = false;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  uint32_t helpId = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  ResourceId menu;
  ResourceId windowClass;
  std::wstring title;
  // With DS_SETFONT only.
  bool hasFont = false;
  uint16_t pointSize = 0;
  uint16_t weight = 0;  // extended templates only (0 means normal)
  bool italic = false;
  uint8_t charset = 0;
  std::wstring faceName;
  std::vector<DialogItem> items;
};

// Reads a template from BYTES; false with the reason when it is truncated or malformed.
bool parseDialogTemplate(std::span<const uint8_t> bytes, DialogTemplate* dialog, std::string* error);

}  // namespace resources
