// The registry file: values surviving a restart, its readable form, damage refused at boot, atomic saves
// and changes made by another process on the same device directory.
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/device_fixture.h"
#include "windows.h"

namespace {

using testing_support::DeviceTest;

struct StoredValue {
  DWORD type;
  std::vector<BYTE> data;
  bool operator==(const StoredValue&) const = default;
};

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::vector<BYTE> bytesOf(const void* data, size_t size) {
  auto begin = static_cast<const BYTE*>(data);
  return std::vector<BYTE>(begin, begin + size);
}
std::vector<BYTE> stringBytes(const std::wstring& text) {
  return bytesOf(text.c_str(), (text.size() + 1) * sizeof(WCHAR));
}

class RegistryFileTest : public DeviceTest {
 protected:
  std::filesystem::path file() const { return deviceDir / "registry.txt"; }
  std::string fileText() const {
    std::ifstream in(file(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the file the way another process does: a new file renamed over it.
  void writeFileAsAnotherProcess(const std::string& text) {
    auto temporary = deviceDir / "other-writer.tmp";
    std::ofstream(temporary, std::ios::binary) << text;
    std::filesystem::rename(temporary, file());
  }
  HKEY create(const wchar_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
  }
  static LONG set(HKEY key, const wchar_t* name, const StoredValue& value) {
    return RegSetValueExW(key, name, 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
  }
  static StoredValue query(HKEY key, const wchar_t* name) {
    StoredValue value{0xFFFF, std::vector<BYTE>(256)};
    DWORD size = 256;
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size), ERROR_SUCCESS);
    value.data.resize(size);
    return value;
  }
  DWORD queryDword(const wchar_t* path, const wchar_t* name) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, 0, &key), ERROR_SUCCESS);
    DWORD number = 0, size = sizeof number;
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    return number;
  }
};

TEST_F(RegistryFileTest, EveryTypeSurvivesARestart) {
  DWORD seven = 7, big = 0xFFFFFFFF;
  WORD shortNumber = 2;
  const BYTE blob[] = {0x00, 0x7F, 0xFF, 0x10};
  struct Row {
    const wchar_t* name;
    StoredValue value;
  };
  const std::vector<Row> rows = {
      {L"Count", {REG_DWORD, bytesOf(&seven, 4)}},
      {L"All", {REG_DWORD, bytesOf(&big, 4)}},
      {L"Text", {REG_SZ, stringBytes(L"say \"hi\" \\ to\nÜmit 日本 \x01")}},
      {L"Empty text", {REG_SZ, stringBytes(L"")}},
      {L"Path", {REG_EXPAND_SZ, stringBytes(L"%windir%\\Norvane.exe")}},
      {L"List", {REG_MULTI_SZ, stringBytes(std::wstring(L"one\0two \"2\"\0", 12))}},
      {L"No list", {REG_MULTI_SZ, stringBytes(L"")}},
      {L"Blob", {REG_BINARY, bytesOf(blob, sizeof blob)}},
      {L"No blob", {REG_BINARY, {}}},
      {L"Name with \"quotes\" = and \\", {REG_DWORD, bytesOf(&seven, 4)}},
      {nullptr, {REG_SZ, stringBytes(L"default")}},
      // Data without a readable form keeps its bytes: short numbers, unterminated text, other types.
      {L"Short number", {REG_DWORD, bytesOf(&shortNumber, 2)}},
      {L"Unterminated", {REG_SZ, bytesOf(L"ab", 2 * sizeof(WCHAR))}},
      {L"Nothing", {REG_NONE, bytesOf(blob, 2)}},
      {L"Big endian", {REG_DWORD_BIG_ENDIAN, bytesOf(blob, 4)}},
  };
  HKEY key = create(L"Software\\Norvane");
  for (auto& row : rows) ASSERT_EQ(set(key, row.name, row.value), ERROR_SUCCESS);
  RegCloseKey(key);
  RegCloseKey(create(L"Software\\Norvane\\Empty key"));
  HKEY user = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Settings", 0, nullptr, 0, 0, nullptr, &user, nullptr), ERROR_SUCCESS);
  RegCloseKey(user);

  restartDevice();
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Norvane", 0, 0, &key), ERROR_SUCCESS);
  for (auto& row : rows) EXPECT_EQ(query(key, row.name), row.value) << (row.name ? "a named value" : "default");
  HKEY empty = nullptr;
  EXPECT_EQ(RegOpenKeyExW(key, L"empty KEY", 0, 0, &empty), ERROR_SUCCESS);
  RegCloseKey(empty);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Settings", 0, 0, &user), ERROR_SUCCESS);
  RegCloseKey(user);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Settings", 0, 0, &user), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryFileTest, FileIsReadableText) {
  HKEY key = create(L"Software\\ZENTHRA\\Norvane");
  DWORD one = 1;
  ASSERT_EQ(set(key, L"SearchContactFirstName", {REG_DWORD, bytesOf(&one, 4)}), ERROR_SUCCESS);
  ASSERT_EQ(set(key, nullptr, {REG_SZ, stringBytes(L"C:\\ \"Ä\"")}), ERROR_SUCCESS);
  ASSERT_EQ(set(key, L"Names", {REG_MULTI_SZ, stringBytes(std::wstring(L"a\0b\0", 4))}), ERROR_SUCCESS);
  const BYTE blob[] = {0x0A, 0xFF};
  ASSERT_EQ(set(key, L"Blob", {REG_BINARY, bytesOf(blob, 2)}), ERROR_SUCCESS);
  RegCloseKey(key);
  RegCloseKey(create(L"Software\\Empty"));

  std::string text = fileText();
  EXPECT_NE(text.find("\n[HKLM\\Software\\ZENTHRA\\Norvane]\n"
                      "\"SearchContactFirstName\"=dword:00000001\n"
                      "@=sz:\"C:\\\\ \\\"Ä\\\"\"\n"
                      "\"Names\"=multi_sz:\"a\",\"b\"\n"
                      "\"Blob\"=hex:0a,ff\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n[HKLM\\Software\\Empty]\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("[HKLM\\Software]"), std::string::npos) << "parents of written keys are implied";
}

TEST_F(RegistryFileTest, HandWrittenFileIsRead) {
  device::Device::close();
  dev = nullptr;
  std::ofstream(file()) << "# comments and blank lines are skipped\n\n"
                        << "  [hkey_local_machine\\Software\\Microsoft\\today\\items\\Norvane]  \r\n"
                        << "\"dHeightLimit\" = dword:9\r\n"
                        << "; a section given again adds to the key\n"
                        << "[HKLM\\Software\\Microsoft\\today\\items\\Norvane]\n"
                        << "\"Note\"=sz:\"tab\\there \\u{263a}\"\n";
  restartDevice();
  EXPECT_EQ(queryDword(L"Software\\Microsoft\\today\\items\\Norvane", L"dHeightLimit"), 9u);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\today\\items\\Norvane", 0, 0, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(query(key, L"Note"), (StoredValue{REG_SZ, stringBytes(L"tab\there \x263a")}));
  RegCloseKey(key);
}

TEST_F(RegistryFileTest, DamagedFileStopsTheDeviceWithItsLine) {
  struct Row {
    std::string text;
    int line;
    std::string reason;
  };
  const Row rows[] = {
      {"\"dNumOfDays\"=dword:7\n", 1, "value outside a section"},
      {"[HKLM\\A]\n\"x\"=dword:1g\n", 2, "bad dword '1g'"},
      {"[HKLM\\A]\n\"x\"=dword:123456789\n", 2, "bad dword '123456789'"},
      {"; note\n\n[HKLM\\A]\n\"x\"=float:1.5\n", 4, "unknown type 'float'"},
      {"[HKLM\\A]\n\"x\"=hex:01,0g,02\n", 2, "bad hex byte '0g'"},
      {"[HKLM\\A]\n\"x\"=hex:01,,02\n", 2, "bad hex byte ''"},
      {"[HKXX\\A]\n", 1, "unknown root 'HKXX'"},
      {"[HKLM\\A\\\\B]\n", 1, "empty key name in section"},
      {"[HKLM\\A\n", 1, "section header without closing ']'"},
      {"[HKLM\\A]\n\"x\"=sz:\"open\n", 2, "unterminated string"},
      {"[HKLM\\A]\n\"x\"=sz:\"a\\q\"\n", 2, "unknown escape '\\q'"},
      {"[HKLM\\A]\n\"x\"=sz:\"a\" b\n", 2, "unexpected text after the value: 'b'"},
      {"[HKLM\\A]\n\"x\" dword:1\n", 2, "expected '=' after the value name"},
      {"[HKLM\\A]\nx=dword:1\n", 2, "expected a section, \"Name\"= or @="},
      {"[HKLM\\A]\n\"x\"=dword:1\n\"X\"=dword:2\n", 3, "value \"X\" given twice in its section"},
      {"[HKLM\\A]\n\"x\"=multi_sz:\"a\",\"\"\n", 2, "empty string in multi_sz"},
      {"[HKLM\\A]\n\"x\"=sz:\"\xC3\x28\"\n", 2, "text is not valid UTF-8"},
      {"[HKLM" + repeated("\\A", 513) + "]\n", 1, "key nested more than 512 levels deep"},
  };
  device::Device::close();
  dev = nullptr;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << row.text;
    device::OpenOptions options;
    options.clock = device::Clock::Mode::Manual;
    std::string error;
    EXPECT_EQ(device::Device::open(deviceDir, options, &error), nullptr);
    EXPECT_EQ(error, file().string() + ":" + std::to_string(row.line) + ": " + row.reason);
    EXPECT_EQ(fileText(), row.text) << "a refused file is left as it was";
  }
}

TEST_F(RegistryFileTest, SaveLeavesNoTemporaryFileAndKeepsThePreviousFileWhenWritingFails) {
  HKEY key = create(L"Software\\Norvane");
  DWORD one = 1, two = 2;
  ASSERT_EQ(set(key, L"Value", {REG_DWORD, bytesOf(&one, 4)}), ERROR_SUCCESS);
  for (auto& entry : std::filesystem::directory_iterator(deviceDir))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  std::string before = fileText();

  // The temporary file cannot be written: the change is refused and the file keeps its contents.
  auto temporary = deviceDir / ("registry.txt." + std::to_string(getpid()) + ".tmp");
  std::filesystem::create_directory(temporary);
  EXPECT_EQ(set(key, L"Value", {REG_DWORD, bytesOf(&two, 4)}), ERROR_CANTWRITE);
  EXPECT_EQ(set(key, L"Other", {REG_DWORD, bytesOf(&two, 4)}), ERROR_CANTWRITE);
  EXPECT_EQ(fileText(), before);
  EXPECT_EQ(query(key, L"Value"), (StoredValue{REG_DWORD, bytesOf(&one, 4)})) << "memory follows the file";
  EXPECT_EQ(RegQueryValueExW(key, L"Other", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);

  std::filesystem::remove(temporary);
  EXPECT_EQ(set(key, L"Value", {REG_DWORD, bytesOf(&two, 4)}), ERROR_SUCCESS);
  RegCloseKey(key);
  restartDevice();
  EXPECT_EQ(queryDword(L"Software\\Norvane", L"Value"), 2u);
}

// A writer killed between writing its temporary file and renaming it leaves the temporary behind.
TEST_F(RegistryFileTest, TemporariesOfKilledWritersAreRemovedAtStart) {
  std::ofstream(deviceDir / "registry.txt.4242.tmp") << "[HKLM\\Half";
  std::ofstream(deviceDir / "registry.txt.bak") << "kept";
  restartDevice();
  EXPECT_FALSE(std::filesystem::exists(deviceDir / "registry.txt.4242.tmp"));
  EXPECT_TRUE(std::filesystem::exists(deviceDir / "registry.txt.bak"));
}

TEST_F(RegistryFileTest, ChangesByAnotherWriterAreSeenOnTheNextCall) {
  HKEY key = create(L"Software\\ZENTHRA\\Norvane");
  DWORD one = 1;
  ASSERT_EQ(set(key, L"SearchContactFirstName", {REG_DWORD, bytesOf(&one, 4)}), ERROR_SUCCESS);
  ASSERT_EQ(set(key, L"Mine", {REG_DWORD, bytesOf(&one, 4)}), ERROR_SUCCESS);

  writeFileAsAnotherProcess("[HKLM\\Software\\ZENTHRA\\Norvane]\n\"SearchContactFirstName\"=dword:0\n"
                            "[HKLM\\Software\\Added]\n");
  // The handle opened before the change still names the same key.
  EXPECT_EQ(query(key, L"SearchContactFirstName").data, bytesOf("\0\0\0\0", 4));
  EXPECT_EQ(RegQueryValueExW(key, L"Mine", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  HKEY added = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Added", 0, 0, &added), ERROR_SUCCESS);
  RegCloseKey(added);

  // Our next write starts from the other writer's contents.
  ASSERT_EQ(set(key, L"Mine", {REG_DWORD, bytesOf(&one, 4)}), ERROR_SUCCESS);
  EXPECT_NE(fileText().find("[HKLM\\Software\\Added]"), std::string::npos);

  // A key removed by the other writer orphans the handle on it.
  writeFileAsAnotherProcess("[HKLM\\Software\\Added]\n");
  EXPECT_EQ(RegQueryValueExW(key, L"Mine", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryFileTest, InPlaceEditOfTheSameSizeIsSeen) {
  HKEY key = create(L"Software\\Norvane");
  DWORD one = 1;
  ASSERT_EQ(set(key, L"V", {REG_DWORD, bytesOf(&one, 4)}), ERROR_SUCCESS);
  std::string text = fileText();
  text.replace(text.find("dword:00000001"), 14, "dword:00000005");
  // Same inode, same size: only the modification time tells.
  auto written = std::filesystem::last_write_time(file());
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
  std::filesystem::last_write_time(file(), written + std::chrono::seconds(1));
  EXPECT_EQ(query(key, L"V").data, bytesOf("\5\0\0\0", 4));
  RegCloseKey(key);
}

TEST_F(RegistryFileTest, DamageByAnotherWriterIsRefusedUntilRepaired) {
  HKEY key = create(L"Software\\Norvane");
  DWORD one = 1;
  ASSERT_EQ(set(key, L"V", {REG_DWORD, bytesOf(&one, 4)}), ERROR_SUCCESS);
  const std::string damaged = "[HKLM\\Software\\Norvane]\n\"V\"=dword:oops\n";
  writeFileAsAnotherProcess(damaged);
  EXPECT_EQ(RegQueryValueExW(key, L"V", nullptr, nullptr, nullptr, nullptr), ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(set(key, L"V", {REG_DWORD, bytesOf(&one, 4)}), ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(fileText(), damaged) << "nothing is written over a damaged file";
  writeFileAsAnotherProcess("[HKLM\\Software\\Norvane]\n\"V\"=dword:3\n");
  EXPECT_EQ(query(key, L"V").data, bytesOf("\3\0\0\0", 4));
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

}  // namespace
