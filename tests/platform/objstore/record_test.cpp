// Records in their file form: the check made when the store is opened accepts exactly what decoding reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objstore/record.h"

namespace {

constexpr CEPROPID kName = (1u << 16) | CEVT_LPWSTR;
constexpr CEPROPID kCount = (2u << 16) | CEVT_I4;
constexpr CEPROPID kWhen = (3u << 16) | CEVT_R8;
constexpr CEPROPID kData = (4u << 16) | CEVT_BLOB;
constexpr CEPROPID kMissing = (5u << 16) | CEVT_I4;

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
      // At the eight bytes every property takes at least.
      {"empty text", {0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0}, true},
      {"size cut", {0x1F, 0x00, 0x01, 0x00, 0, 0}, false},
      {"number of four bytes", {0x03, 0x00, 0x02, 0x00, 7, 0, 0, 0}, false},
      {"largest size", {0x41, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(objstore::isWellFormedRecord(c.bytes.data(), c.bytes.size()), c.wellFormed) << c.what;
    EXPECT_EQ(objstore::decodeRecord(c.bytes.data(), c.bytes.size()).has_value(), c.wellFormed) << c.what;
  }
}

TEST(RecordTest, PartialDecodingReadsTheWantedPropertiesInRecordOrder) {
  objstore::Property data;
  data.id = kData;
  data.bytes = {1, 2, 3};
  objstore::Record all = {objstore::textProperty(kName, L"Åsa"), objstore::numberProperty(kCount, 7),
                          objstore::realProperty(kWhen, 46000.5), data};
  std::vector<uint8_t> bytes = objstore::encodeRecord(all);
  struct Case {
    std::vector<CEPROPID> wanted;
    objstore::Record expected;
  } cases[] = {
      {{}, {}},
      {{kWhen}, {all[2]}},
      {{kData, kName}, {all[0], all[3]}},
      {{kCount, (9u << 16) | CEVT_I4}, {all[1]}},
      {{kName, kCount, kWhen, kData}, all},
  };
  for (const auto& c : cases)
    EXPECT_EQ(objstore::decodeProperties(bytes.data(), bytes.size(), c.wanted), c.expected) << c.wanted.size();
}

TEST(RecordTest, AppendedPropertiesAndRepeatedIdentifiers) {
  std::vector<uint8_t> bytes = objstore::encodeRecord({objstore::textProperty(kName, L"a")});
  EXPECT_FALSE(objstore::hasRepeatedProperty(bytes.data(), bytes.size()));
  objstore::appendEncoded(bytes, objstore::numberProperty(kCount, 1));
  EXPECT_EQ(bytes, objstore::encodeRecord({objstore::textProperty(kName, L"a"), objstore::numberProperty(kCount, 1)}));
  EXPECT_FALSE(objstore::hasRepeatedProperty(bytes.data(), bytes.size()));
  objstore::appendEncoded(bytes, objstore::textProperty(kName, L"b"));
  EXPECT_TRUE(objstore::hasRepeatedProperty(bytes.data(), bytes.size()));
}

TEST(RecordTest, OnePropertyReadFromTheBytesIsTheDecodedOne) {
  const objstore::Record record = {objstore::textProperty(kName, L"Åsa \u4e2d"), objstore::numberProperty(kCount, -7),
                                   objstore::realProperty(kWhen, 46000.25), objstore::textProperty(kName, L"second")};
  objstore::Property blob;
  blob.id = kData;
  blob.bytes = {1, 2, 3};
  objstore::Record withBlob = record;
  withBlob.push_back(blob);
  const std::vector<uint8_t> bytes = objstore::encodeRecord(withBlob);
  for (CEPROPID id : {kName, kCount, kWhen, kData, kMissing}) {
    auto encoded = objstore::findEncodedProperty(bytes.data(), bytes.size(), id);
    const objstore::Property* decoded = objstore::findProperty(withBlob, id);
    ASSERT_EQ(encoded.has_value(), decoded != nullptr) << id;
    if (decoded) {
      EXPECT_EQ(objstore::decodeProperty(*encoded), *decoded) << id;  // of two names, the first
    }
  }
  auto when = objstore::findEncodedProperty(bytes.data(), bytes.size(), kWhen);
  EXPECT_EQ(when->real(), 46000.25);
  EXPECT_EQ(objstore::findEncodedProperty(bytes.data(), bytes.size(), kCount)->number(), -7);
  // Past a fault of form nothing is found.
  EXPECT_FALSE(objstore::findEncodedProperty(bytes.data(), 6, kCount).has_value());
}

}  // namespace
