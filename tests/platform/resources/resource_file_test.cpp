// The .res reader on the probe's real file and on damaged copies of it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "resource_fixture.h"
#include "resources/resource_file.h"

namespace {

using resources::ResourceFile;
using resources::ResourceId;
using resource_tests::probeResFile;

void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  if (at + 4 > bytes.size()) throw std::out_of_range("putU32 past the end");  // also quiets g++'s overflow check
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(ResourceFileTest, ReadsEveryEntryOfTheProbe) {
  std::vector<uint8_t> bytes = probeResFile();
  ASSERT_GT(bytes.size(), 32u);
  ResourceFile file;
  std::string error;
  ASSERT_TRUE(ResourceFile::parse(bytes, &file, &error)) << error;

  // The leading empty entry is not a resource; string types and names keep their (upper-cased) text.
  const resources::ResourceEntry* data = file.find(ResourceId::fromOrdinal(10), ResourceId::fromOrdinal(IDR_PROBE_DATA));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data->data.begin(), data->data.end()), "abcdefg");
  EXPECT_EQ(data->language, 0x409);
  const resources::ResourceEntry* blob = file.find(ResourceId::fromName(L"probekind"), ResourceId::fromName(L"ProbeBlob"));
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(std::string(blob->data.begin(), blob->data.end()), "xyz");
  EXPECT_TRUE(file.find(ResourceId::fromOrdinal(2), ResourceId::fromName(L"PROBELOGO")));
  EXPECT_FALSE(file.find(ResourceId::fromOrdinal(0), ResourceId::fromOrdinal(0)));
  EXPECT_FALSE(file.hasType(ResourceId::fromOrdinal(12)));
}

TEST(ResourceFileTest, EmptyInputHasNoEntries) {
  ResourceFile file;
  std::string error;
  EXPECT_TRUE(ResourceFile::parse({}, &file, &error));
  EXPECT_TRUE(file.entries().empty());
}

TEST(ResourceFileTest, RefusesDamagedFiles) {
  const std::vector<uint8_t> good = probeResFile();
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  for (size_t cut : {size_t{10}, size_t{40}, size_t{33 + 32}, good.size() - 1})
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut))});
  {
    auto bytes = good;
    putU32(bytes, 32, 0x7FFFFFF0);  // the first resource's DataSize far past the end
    cases.push_back({"data size past the end", bytes});
  }
  {
    auto bytes = good;
    putU32(bytes, 36, 0x1000000);  // its HeaderSize past the end
    cases.push_back({"header size past the end", bytes});
  }
  {
    auto bytes = good;
    putU32(bytes, 36, 30);  // a HeaderSize that is not a multiple of four
    cases.push_back({"unaligned header", bytes});
  }
  {
    // The first resource has 3 data bytes; without its padding byte the next header is read a byte late.
    auto bytes = good;
    bytes.erase(bytes.begin() + 32 + 64 + 3);
    cases.push_back({"padding missing", bytes});
  }
  {
    std::vector<uint8_t> bytes(good.begin() + 32, good.end());  // no leading empty entry
    cases.push_back({"no marker entry", bytes});
  }
  {
    auto bytes = good;
    // A name string without its terminator runs into the rest of the header.
    for (size_t i = 40; i < 32 + 64; i += 2) { bytes[i] = 'A'; bytes[i + 1] = 0; }
    cases.push_back({"unterminated name", bytes});
  }
  for (const auto& c : cases) {
    ResourceFile file;
    std::string error;
    EXPECT_FALSE(ResourceFile::parse(c.bytes, &file, &error)) << c.what;
    EXPECT_NE(error, "") << c.what;
  }
}

TEST(ResourceIdTest, ArgumentForms) {
  struct Case {
    LPCWSTR argument;
    ResourceId::Kind kind;
    uint16_t ordinal;
    const wchar_t* name;
  };
  const Case cases[] = {
      {MAKEINTRESOURCEW(124), ResourceId::Kind::Ordinal, 124, L""},
      {L"#124", ResourceId::Kind::Ordinal, 124, L""},
      {L"#65535", ResourceId::Kind::Ordinal, 65535, L""},
      {L"#65536", ResourceId::Kind::Name, 0, L"#65536"},
      {L"#", ResourceId::Kind::Name, 0, L"#"},
      {L"#12a", ResourceId::Kind::Name, 0, L"#12a"},
      {L"ProbeLogo", ResourceId::Kind::Name, 0, L"ProbeLogo"},
  };
  for (const auto& c : cases) {
    auto id = resources::resourceIdFromArgument(c.argument);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->kind, c.kind) << id->name;
    EXPECT_EQ(id->ordinal, c.ordinal);
    EXPECT_EQ(id->name, c.name);
  }
  EXPECT_FALSE(resources::resourceIdFromArgument(nullptr).has_value());
  EXPECT_TRUE(ResourceId::fromName(L"probelogo").matches(ResourceId::fromName(L"PROBELOGO")));
  EXPECT_FALSE(ResourceId::fromName(L"124").matches(ResourceId::fromOrdinal(124)));
}

}  // namespace
