// Resources whose data is damaged (cut short, unsupported) are refused with ERROR_BAD_FORMAT and leak nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kernel/modules.h"
#include "resource_fixture.h"
#include "support/last_error.h"

using testing_support::kLeftUnchanged;
using testing_support::setLastErrorSentinel;

namespace {

using resource_tests::ResourceTest;

// Type and name are ordinals, as MAKEINTRESOURCEW would pass them; data is the raw resource
// without padding.
struct Entry {
  uint16_t type;
  uint16_t name;
  std::vector<uint8_t> data;
};

// Lowest byte first: 0x04091030 is appended as 30 10 09 04.
void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A .res file of ordinal-named entries, after the leading empty entry.
std::vector<uint8_t> resFile(const std::vector<Entry>& entries) {
  std::vector<uint8_t> out;
  // Writes a header of eight 32-bit fields, which is the 32 given as its size, and then the data.
  // The size field counts the data alone; the padding to a multiple of 4 comes after it.
  auto add = [&](uint16_t type, uint16_t name, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    put32(out, 32);
    // A low half of 0xFFFF marks an ordinal instead of a name string, and the high half holds it:
    // type 4 becomes 0x0004FFFF.
    put32(out, 0xFFFFu | uint32_t{type} << 16);
    put32(out, 0xFFFFu | uint32_t{name} << 16);
    put32(out, 0);
    put32(out, 0x1030u | 0x409u << 16);
    put32(out, 0);
    put32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    while (out.size() % 4) out.push_back(0);
  };
  add(0, 0, {});
  for (const auto& entry : entries) add(entry.type, entry.name, entry.data);
  return out;
}

// Copies intact resources out of the probe module, damages the copies and serves them from small
// modules of their own, so the probe itself is never changed.
class DamagedResourceTest : public ResourceTest {
 protected:
  // Returns a copy the test may cut or patch. A missing resource records a failure and gives an
  // empty vector.
  std::vector<uint8_t> probeData(uint16_t type, uint16_t name) {
    HRSRC found = FindResourceW(probe, MAKEINTRESOURCEW(name), MAKEINTRESOURCEW(type));
    EXPECT_NE(found, nullptr) << type << "/" << name;
    if (!found) return {};
    auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(probe, found)));
    return std::vector<uint8_t>(data, data + SizeofResource(probe, found));
  }
  // A module holding only ENTRIES; its bytes live as long as the test.
  HMODULE moduleWith(const std::vector<Entry>& entries) {
    // Each blob sits behind its own pointer, so it stays where it is when the list grows with the
    // next module.
    blobs.push_back(std::make_unique<std::vector<uint8_t>>(resFile(entries)));
    // The count makes the names distinct within a test: Damaged1.dll, Damaged2.dll and so on.
    HMODULE module = device::registerInProcessModule(L"Damaged" + std::to_wstring(blobs.size()) + L".dll", *blobs.back());
    EXPECT_NE(module, nullptr);
    modules.push_back(module);
    return module;
  }
  void TearDown() override {
    // The modules go first, while their blobs still exist; those are destroyed only with the
    // fixture.
    for (HMODULE module : modules) FreeLibrary(module);
    ResourceTest::TearDown();
  }
  std::vector<std::unique_ptr<std::vector<uint8_t>>> blobs;
  std::vector<HMODULE> modules;
};

// The size must not be larger than the input, since nothing here checks it.
std::vector<uint8_t> cut(const std::vector<uint8_t>& bytes, size_t size) {
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size));
}

// The load runs while the caller evaluates the argument for refused, so the last error read here
// is the one it left. Callers set the sentinel first to rule out an older error.
void expectBadFormat(const char* what, size_t size, bool refused) {
  EXPECT_TRUE(refused) << what << " cut to " << size;
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT)) << what << " cut to " << size;
}

TEST_F(DamagedResourceTest, MenuTemplatesCutShort) {
  // A template holding just its header is an empty menu; any other cut loses part of an item.
  for (auto [id, header] : {std::pair{IDM_PROBE, size_t{4}}, std::pair{IDM_PROBE_EX, size_t{8}}}) {
    std::vector<uint8_t> whole = probeData(4, static_cast<uint16_t>(id));
    // Tries each length from 0 up to one byte short of the whole template, with a fresh module for
    // each.
    for (size_t size = 0; size < whole.size(); ++size) {
      HMODULE module = moduleWith({{4, 1, cut(whole, size)}});
      setLastErrorSentinel();
      HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(1));
      if (size == header) {
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(GetLastError(), kLeftUnchanged);
        EXPECT_EQ(GetMenuItemCount(menu), 0);
        DestroyMenu(menu);
      } else {
        expectBadFormat("menu", size, menu == nullptr);
      }
    }
  }
  // Loads that fail partway through must also release the menus they had already begun.
  EXPECT_EQ(dev->accounting().count(device::Counted::Menu), 0);
}

TEST_F(DamagedResourceTest, AcceleratorTablesWithoutTheirLastEntry) {
  std::vector<uint8_t> whole = probeData(9, IDA_PROBE);
  // Entries take 8 bytes. For the probe's five these sizes are 0, 7, 8, 32 and 39: nothing, part
  // of one, one whole, all but the last, and the last cut. Whole entries alone are not enough,
  // because the last one carries the flag that ends the table.
  for (size_t size : {size_t{0}, size_t{7}, size_t{8}, whole.size() - 8, whole.size() - 1}) {
    HMODULE module = moduleWith({{9, 1, cut(whole, size)}});
    setLastErrorSentinel();
    expectBadFormat("accelerators", size, LoadAcceleratorsW(module, MAKEINTRESOURCEW(1)) == nullptr);
  }
  EXPECT_EQ(dev->accounting().count(device::Counted::Accelerator), 0);
}

TEST_F(DamagedResourceTest, StringBlockCutShort) {
  // Strings are stored in blocks of 16, numbered from 1. The copy is stored as block 1, so both
  // string ids used here have to be below 16.
  std::vector<uint8_t> block = probeData(6, IDS_TITLE / 16 + 1);
  HMODULE module = moduleWith({{6, 1, cut(block, 40)}});  // strings 1 and 2 fit, 3 does not
  wchar_t buffer[32];
  // Damage later in the block does not affect a string that lies before it. The result counts
  // characters without the terminator.
  EXPECT_EQ(LoadStringW(module, IDS_TITLE, buffer, 32), 13);
  setLastErrorSentinel();
  expectBadFormat("string block", 40, LoadStringW(module, IDS_CLASS, buffer, 32) == 0);
}

TEST_F(DamagedResourceTest, BitmapsAndIconsThatCannotBeDecoded) {
  std::vector<uint8_t> bitmap = probeData(2, IDB_PROBE24);
  // Patches a 16-bit field, low byte first, in a copy of the bitmap. In the header that starts the
  // data, offset 4 is the width, 14 the bits per pixel and 16 the compression.
  auto withField = [&](size_t offset, uint16_t value) {
    auto copy = bitmap;
    copy[offset] = static_cast<uint8_t>(value);
    copy[offset + 1] = static_cast<uint8_t>(value >> 8);
    return copy;
  };
  std::vector<uint8_t> group = probeData(14, IDI_ODD);
  // The group header takes 6 bytes and the id lies 12 bytes into the first entry, hence 18. The
  // image must be stored under this id for the group to find it.
  uint16_t imageId = static_cast<uint16_t>(group[18] | group[19] << 8);  // the group entry's icon id
  std::vector<uint8_t> image = probeData(3, imageId);
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    bool icon;
  };
  // Cutting the bitmap to 30 bytes ends inside its 40-byte header; cutting the group to 10 ends
  // inside its first 14-byte entry. In the last row only the end of the mask is lost, so the
  // colour rows are complete.
  const Case cases[] = {
      {"rows cut", {{2, 1, cut(bitmap, bitmap.size() - 1)}}, false},
      {"header cut", {{2, 1, cut(bitmap, 30)}}, false},
      {"16 bits per pixel", {{2, 1, withField(14, 16)}}, false},
      {"run-length compressed", {{2, 1, withField(16, 1)}}, false},
      {"zero width", {{2, 1, withField(4, 0)}}, false},
      {"icon group cut", {{14, 1, cut(group, 10)}, {3, 1, image}}, true},
      {"icon mask cut", {{14, 1, group}, {3, imageId, cut(image, image.size() - 2)}}, true},
  };
  for (const auto& c : cases) {
    HMODULE module = moduleWith(c.entries);
    setLastErrorSentinel();
    bool refused = c.icon ? LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, 0) == nullptr
                          : LoadBitmapW(module, MAKEINTRESOURCEW(1)) == nullptr;
    EXPECT_TRUE(refused) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT)) << c.what;
  }
  // Measured against the fixture's earlier snapshot, so objects already counted there do not
  // matter.
  EXPECT_EQ(dev->accounting().count(device::Counted::Bitmap), before[static_cast<size_t>(device::Counted::Bitmap)]);
  EXPECT_EQ(dev->accounting().count(device::Counted::Icon), before[static_cast<size_t>(device::Counted::Icon)]);
}

}  // namespace
