// Key paths and value lines of the registry verbs.
#include <gtest/gtest.h>

#include <cstring>

#include "registry_text.h"

namespace emulator {
namespace {

TEST(KeyPathTest, RootsInShortAndLongFormsAndBadPaths) {
  struct Case {
    const char* text;
    HKEY root;
    const wchar_t* subkey;
  } good[] = {
      {"HKLM\\Software\\Microsoft\\today\\items\\Norvane", HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\today\\items\\Norvane"},
      {"hkcu\\Control Panel", HKEY_CURRENT_USER, L"Control Panel"},
      {"HKEY_LOCAL_MACHINE\\Software", HKEY_LOCAL_MACHINE, L"Software"},
      {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT, L""},
      {"HKU\\", HKEY_USERS, L""},
      {"HKCR\\Software\\", HKEY_CLASSES_ROOT, L"Software"},
  };
  for (const auto& c : good) {
    KeyPath path;
    std::string error;
    ASSERT_TRUE(parseKeyPath(c.text, &path, &error)) << c.text << ": " << error;
    EXPECT_EQ(path.root, c.root) << c.text;
    EXPECT_EQ(path.subkey, c.subkey) << c.text;
  }
  struct Bad {
    const char *text, *error;
  } bad[] = {
      {"HKXX\\Software", "unknown registry root"}, {"Software\\X", "unknown registry root"}, {"", "unknown registry root"},
      {"HKLM\\\\Software", "empty key name"},      {"HKLM\\A\\\\B", "empty key name"},
  };
  for (const auto& c : bad) {
    KeyPath path;
    std::string error;
    EXPECT_FALSE(parseKeyPath(c.text, &path, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
}

std::vector<uint8_t> bytesOf(std::wstring_view text) {
  std::vector<uint8_t> data((text.size() + 1) * sizeof(WCHAR));
  std::memcpy(data.data(), std::wstring(text).c_str(), data.size());
  return data;
}

TEST(FormatValueTest, EachTypeAsALine) {
  DWORD seven = 7;
  std::vector<uint8_t> dword(sizeof seven);
  std::memcpy(dword.data(), &seven, sizeof seven);
  std::wstring multi(L"one\0two words\0", 15);
  struct Case {
    std::wstring name;
    DWORD type;
    std::vector<uint8_t> data;
    std::string line;
  } cases[] = {
      {L"Enabled", REG_DWORD, dword, "Enabled dword 7"},
      {L"Title", REG_SZ, bytesOf(L"Say \"hi\" \\ bye"), R"(Title sz "Say \"hi\" \\ bye")"},
      {L"", REG_SZ, bytesOf(L"default"), R"("" sz "default")"},
      {L"My Name", REG_EXPAND_SZ, bytesOf(L"%TEMP%"), R"("My Name" expand_sz "%TEMP%")"},
      {L"List", REG_MULTI_SZ, bytesOf(multi), R"(List multi_sz "one" "two words")"},
      {L"Blob", REG_BINARY, {0x0a, 0xff, 0x00}, "Blob binary 0a ff 00"},
      {L"Short", REG_DWORD, {1, 2}, "Short type 4 01 02"},
      {L"Empty", REG_SZ, {}, R"(Empty sz "")"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatValue(c.name, c.type, c.data), c.line);
}

}  // namespace
}  // namespace emulator
