// Records in their file form: the check made when the store is opened accepts exactly what decoding reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objstore/record.h"

namespace {

constexpr CEPROPID kName = (1u << 16) | CEVT_LPWSTR;
constexpr CEPROPID kCount = (2u << 16) | CEVT_I4;

TEST(RecordTest, WellFormedCheckAgreesWithDecoding) {
  std::vector<uint8_t> good = objstore::encodeRecord({objstore::textProperty(kName, L"Åsa"),
                                                       objstore::numberProperty(kCount, 7)});
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
  std::vector<uint8_t> unknownType = {0x99, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> longText = {0x1F, 0x00, 0x01, 0x00, 0xFF, 0, 0, 0, 'a'};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool wellFormed;
  } cases[] = {
      {"empty record", {}, true},
      {"text and number", good, true},
      {"identifier cut", cut(2), false},
      {"text cut", cut(9), false},
      {"number cut", cut(good.size() - 3), false},
      {"unknown type", unknownType, false},
      {"length past the end", longText, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(objstore::isWellFormedRecord(c.bytes.data(), c.bytes.size()), c.wellFormed) << c.what;
    EXPECT_EQ(objstore::decodeRecord(c.bytes.data(), c.bytes.size()).has_value(), c.wellFormed) << c.what;
  }
}

}  // namespace
