// The dialog template parser on the probe's DIALOG and DIALOGEX, and on a template cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_fixture.h"
#include "kernel/wide_text.h"
#include "resources/dialog_template.h"
#include "resources/module_resources.h"

namespace {

using resource_tests::ResourceTest;
using resources::ControlClass;
using resources::DialogTemplate;

std::span<const uint8_t> templateBytes(HMODULE module, WORD id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
  if (!found) return {};
  return {static_cast<const uint8_t*>(LockResource(LoadResource(module, found))), SizeofResource(module, found)};
}

TEST_F(ResourceTest, PlainDialogTemplate) {
  DialogTemplate dialog;
  std::string error;
  ASSERT_TRUE(resources::parseDialogTemplate(templateBytes(probe, IDD_PROBE), &dialog, &error)) << error;
  EXPECT_FALSE(dialog.extended);
  EXPECT_EQ(dialog.style, static_cast<uint32_t>(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(dialog.exStyle, 0u);
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.cx, 140);
  EXPECT_EQ(dialog.cy, 100);
  EXPECT_TRUE(dialog.menu.isNone());
  EXPECT_TRUE(dialog.windowClass.isNone());
  EXPECT_EQ(dialog.title, L"Probe Options");
  EXPECT_TRUE(dialog.hasFont);
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.faceName, L"Tahoma");

  struct Item {
    uint32_t id;
    ControlClass kind;
    const wchar_t* title;
    uint32_t typeBits;  // style bits the control statement sets besides WS_CHILD | WS_VISIBLE
    int16_t x, y, cx, cy;
  };
  const Item expected[] = {
      {IDC_LEFT, ControlClass::Static, L"Left", SS_LEFT | WS_GROUP, 4, 4, 40, 10},
      {IDC_RIGHT, ControlClass::Static, L"Right", SS_RIGHT | WS_GROUP, 50, 4, 40, 10},
      {IDC_CENTRE, ControlClass::Static, L"Centre", SS_CENTER | WS_GROUP, 96, 4, 40, 10},
      {IDC_PUSH, ControlClass::Button, L"Push", BS_PUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14},
      {IDOK, ControlClass::Button, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 20, 40, 14},
      {IDC_CHECK, ControlClass::Button, L"Check", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 40, 60, 10},
      {IDC_CONTROL_CHECK, ControlClass::Button, L"Control check", BS_AUTOCHECKBOX | WS_TABSTOP, 70, 40, 60, 10},
      {IDC_COMBO, ControlClass::ComboBox, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 77, 56, 69, 52},
      {IDC_EDIT, ControlClass::Edit, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 72, 100, 12},
  };
  ASSERT_EQ(dialog.items.size(), std::size(expected) + 2);
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& item = dialog.items[i];
    const auto& e = expected[i];
    EXPECT_EQ(item.id, e.id) << i;
    EXPECT_TRUE(item.isClass(e.kind)) << i;
    EXPECT_EQ(item.title.isNone() ? L"" : item.title.name, e.title) << i;
    EXPECT_EQ(item.style & ~static_cast<uint32_t>(WS_CHILD | WS_VISIBLE), e.typeBits) << i << " " << std::hex << item.style;
    EXPECT_TRUE(item.style & WS_CHILD) << i;
    EXPECT_EQ(item.x, e.x) << i;
    EXPECT_EQ(item.y, e.y) << i;
    EXPECT_EQ(item.cx, e.cx) << i;
    EXPECT_EQ(item.cy, e.cy) << i;  // a combo box's height includes its list
    EXPECT_TRUE(item.creationData.empty()) << i;
  }
  const auto& custom = dialog.items[std::size(expected)];
  EXPECT_TRUE(custom.windowClass.isName());
  EXPECT_TRUE(device::equalsIgnoreCase(custom.className(), L"ProbeCustom"));
  EXPECT_EQ(custom.id, static_cast<uint32_t>(IDC_CUSTOM));
  // An ICON control names its picture by ordinal.
  const auto& icon = dialog.items.back();
  EXPECT_TRUE(icon.isClass(ControlClass::Static));
  EXPECT_EQ(icon.className(), L"STATIC");
  EXPECT_EQ(icon.style & SS_ICON, static_cast<uint32_t>(SS_ICON));
  ASSERT_TRUE(icon.title.isOrdinal());
  EXPECT_EQ(icon.title.ordinal, IDI_PROBE);
  EXPECT_EQ(icon.id, 0xFFFFu);  // IDC_STATIC as a WORD
}

TEST_F(ResourceTest, ExtendedDialogTemplate) {
  DialogTemplate dialog;
  std::string error;
  ASSERT_TRUE(resources::parseDialogTemplate(templateBytes(probe, IDD_PROBE_EX), &dialog, &error)) << error;
  EXPECT_TRUE(dialog.extended);
  EXPECT_EQ(dialog.style, static_cast<uint32_t>(DS_SETFONT | WS_POPUP | WS_CAPTION));
  EXPECT_EQ(dialog.exStyle, static_cast<uint32_t>(WS_EX_CAPTIONOKBTN));
  EXPECT_EQ(dialog.x, 10);
  EXPECT_EQ(dialog.y, 20);
  EXPECT_EQ(dialog.cx, 150);
  EXPECT_EQ(dialog.cy, 163);
  ASSERT_TRUE(dialog.menu.isOrdinal());
  EXPECT_EQ(dialog.menu.ordinal, IDM_PROBE);
  ASSERT_TRUE(dialog.windowClass.isName());
  EXPECT_TRUE(device::equalsIgnoreCase(dialog.windowClass.name, L"ProbeDialogClass"));
  EXPECT_EQ(dialog.title, L"About Probe");
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.weight, 700);
  EXPECT_TRUE(dialog.italic);
  EXPECT_EQ(dialog.faceName, L"Verdana");
  ASSERT_EQ(dialog.items.size(), 3u);
  EXPECT_TRUE(dialog.items[0].isClass(ControlClass::Static));
  EXPECT_EQ(dialog.items[0].title.name, L"Norvane Solution");
  EXPECT_EQ(dialog.items[0].x, 52);
  EXPECT_TRUE(dialog.items[1].isClass(ControlClass::ListBox));
  EXPECT_EQ(dialog.items[1].style & LBS_NOTIFY, static_cast<uint32_t>(LBS_NOTIFY));
  EXPECT_TRUE(dialog.items[2].isClass(ControlClass::ScrollBar));
  EXPECT_EQ(dialog.items[2].id, static_cast<uint32_t>(IDC_SCROLL));
  EXPECT_EQ(dialog.items[2].style & SBS_VERT, static_cast<uint32_t>(SBS_VERT));
}

TEST_F(ResourceTest, TruncatedDialogTemplatesAreRefused) {
  for (WORD id : {WORD{IDD_PROBE}, WORD{IDD_PROBE_EX}}) {
    std::span<const uint8_t> bytes = templateBytes(probe, id);
    ASSERT_FALSE(bytes.empty());
    // Every cut short of the whole template fails; none reads past what it is given.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + static_cast<long>(cut));
      DialogTemplate dialog;
      std::string error;
      EXPECT_FALSE(resources::parseDialogTemplate(copy, &dialog, &error)) << id << " cut at " << cut;
    }
  }
}

}  // namespace
