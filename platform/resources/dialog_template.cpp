// Reads plain and extended dialog templates, items DWORD-aligned from the template's start.
#include "resources/dialog_template.h"

#include "kernel/wide_text.h"
#include "resources/byte_reader.h"
#include "winresrc.h"

namespace resources {

namespace {

constexpr uint16_t kExtendedSignature = 0xFFFF;
constexpr uint16_t kExtendedVersion = 1;

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = "dialog template: " + reason;
  return false;
}

const wchar_t* predefinedClassName(uint16_t ordinal) {
  switch (static_cast<ControlClass>(ordinal)) {
    case ControlClass::Button: return L"BUTTON";
    case ControlClass::Edit: return L"EDIT";
    case ControlClass::Static: return L"STATIC";
    case ControlClass::ListBox: return L"LISTBOX";
    case ControlClass::ScrollBar: return L"SCROLLBAR";
    case ControlClass::ComboBox: return L"COMBOBOX";
  }
  return L"";
}

}  // namespace

bool DialogItem::isClass(ControlClass kind) const {
  if (windowClass.isOrdinal()) return windowClass.ordinal == static_cast<uint16_t>(kind);
  return windowClass.isName() &&
         device::equalsIgnoreCase(windowClass.name, predefinedClassName(static_cast<uint16_t>(kind)));
}

std::wstring DialogItem::className() const {
  if (windowClass.isName()) return windowClass.name;
  return windowClass.isOrdinal() ? predefinedClassName(windowClass.ordinal) : L"";
}

bool parseDialogTemplate(std::span<const uint8_t> bytes, DialogTemplate* dialog, std::string* error) {
  *dialog = DialogTemplate{};
  ByteReader reader(bytes);
  {
    ByteReader probe(bytes);
    uint16_t version = probe.u16();
    uint16_t signature = probe.u16();
    dialog->extended = probe.ok() && signature == kExtendedSignature;
    if (dialog->extended && version != kExtendedVersion) return fail(error, "unknown extended version");
  }
  uint16_t itemCount = 0;
  if (dialog->extended) {
    reader.skip(4);
    dialog->helpId = reader.u32();
    dialog->exStyle = reader.u32();
    dialog->style = reader.u32();
  } else {
    dialog->style = reader.u32();
    dialog->exStyle = reader.u32();
  }
  itemCount = reader.u16();
  dialog->x = reader.i16();
  dialog->y = reader.i16();
  dialog->cx = reader.i16();
  dialog->cy = reader.i16();
  dialog->menu = reader.optionalNameOrOrdinal();
  dialog->windowClass = reader.optionalNameOrOrdinal();
  dialog->title = reader.utf16String();
  if (dialog->style & DS_SETFONT) {
    dialog->hasFont = true;
    dialog->pointSize = reader.u16();
    if (dialog->extended) {
      dialog->weight = reader.u16();
      dialog->italic = reader.u8() != 0;
      dialog->charset = reader.u8();
    }
    dialog->faceName = reader.utf16String();
  }
  if (!reader.ok()) return fail(error, "truncated header");

  for (uint16_t index = 0; index < itemCount; ++index) {
    reader.align(4);
    DialogItem item;
    if (dialog->extended) {
      item.helpId = reader.u32();
      item.exStyle = reader.u32();
      item.style = reader.u32();
    } else {
      item.style = reader.u32();
      item.exStyle = reader.u32();
    }
    item.x = reader.i16();
    item.y = reader.i16();
    item.cx = reader.i16();
    item.cy = reader.i16();
    item.id = dialog->extended ? reader.u32() : reader.u16();
    item.windowClass = reader.nameOrOrdinal();
    item.title = reader.optionalNameOrOrdinal();
    uint16_t extraSize = reader.u16();
    auto extra = reader.take(extraSize);
    item.creationData.assign(extra.begin(), extra.end());
    if (!reader.ok()) return fail(error, "item " + std::to_string(index) + " truncated");
    dialog->items.push_back(std::move(item));
  }
  return true;
}

}  // namespace resources
