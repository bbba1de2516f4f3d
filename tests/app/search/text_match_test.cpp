// The search's matching: case folding, match at start and anywhere, and the contact fields each switch selects.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "search/text_match.h"

namespace {

const SearchOptions kAll = {true, true, true, true, true, true};
const SearchOptions kNone = {false, false, false, false, false, false};
const SearchOptions kLastOnly = {false, true, false, false, false, false};
const SearchOptions kNamesOff = {false, false, true, true, true, true};
const SearchOptions kFirstOnly = {true, false, false, false, false, false};

const ContactFields kJohnSmith = {L"John", L"Smith", L"555-0101", L"Acme", L"555-0202", L"555-0303",
                                  L"js@example.com", L"", L"john@work.example.com"};
const ContactFields kJones = {L"Mary", L"Jones", L"", L"", L"", L"", L"", L"", L""};

bool matches(const ContactFields& contact, const SearchOptions& options, const wchar_t* query, bool start) {
  wchar_t folded[kSearchTextChars];
  wcsncpy(folded, query, kSearchTextChars - 1);
  folded[kSearchTextChars - 1] = 0;
  foldCase(folded);
  return contactMatches(contact, options, folded, start);
}

TEST(ContactMatch, FieldsModesAndSwitches) {
  const struct {
    const ContactFields* contact;
    const SearchOptions* options;
    const wchar_t* query;
    bool matchStart;
    bool found;
  } rows[] = {
      {&kJohnSmith, &kAll, L"smith j", true, true},      // the reversed name
      {&kJohnSmith, &kAll, L"john s", true, true},       // first name, space, last name
      {&kJohnSmith, &kLastOnly, L"smith j", true, false},  // the reversed name needs both names
      {&kJohnSmith, &kAll, L"n sm", false, true},        // across the two names
      {&kJohnSmith, &kAll, L"n sm", true, false},
      {&kJohnSmith, &kFirstOnly, L"n sm", false, false},
      {&kJohnSmith, &kAll, L"SMITH", false, true},       // letter case does not matter
      {&kJohnSmith, &kAll, L"mith", true, false},
      {&kJohnSmith, &kAll, L"555-03", true, true},       // second home number
      {&kJohnSmith, &kAll, L"john@", true, true},        // third e-mail address
      {&kJohnSmith, &kNamesOff, L"john", true, true},    // through john@work...
      {&kJohnSmith, &kNamesOff, L"smith", false, false},
      {&kJohnSmith, &kNone, L"j", false, false},         // every switch off: no contact
      {&kJohnSmith, &kNone, L" ", false, false},
      {&kJones, &kLastOnly, L"jo", true, true},
      {&kJones, &kFirstOnly, L"jo", true, false},
      {&kJones, &kAll, L"y j", false, true},
      {&kJones, &kAll, L"   ", false, true},           // a query of spaces is searched for (empty fields)
  };
  for (const auto& row : rows)
    EXPECT_EQ(matches(*row.contact, *row.options, row.query, row.matchStart), row.found)
        << std::wstring(row.query).size() << " characters, start " << row.matchStart;
}

// Fields given from a list, noting which were asked for.
class CountingFields : public ContactFieldSource {
 public:
  explicit CountingFields(const ContactFields& fields) : fields_(fields) {}
  const WCHAR* field(ContactField which) override {
    asked += std::to_wstring(which);
    const WCHAR* const all[kContactFieldCount] = {fields_.firstName, fields_.lastName, fields_.mobile,
                                                  fields_.company,   fields_.homePhone, fields_.home2Phone,
                                                  fields_.email1,    fields_.email2,   fields_.email3};
    return all[which];
  }
  std::wstring asked;

 private:
  const ContactFields& fields_;
};

TEST(ContactMatch, FieldsAreAskedForInOrderOnlyUntilATestSucceeds) {
  const struct {
    const SearchOptions* options;
    const wchar_t* query;
    bool matchStart;
    const wchar_t* asked;
  } rows[] = {
      {&kAll, L"N SM", false, L"01"},          // found across the names: nothing further is read
      {&kAll, L"ACME", false, L"0123"},
      {&kAll, L"SMITH ", false, L"012"},       // ends on the space before the mobile number, read first
      {&kAll, L"NOBODY", false, L"012345678"},
      {&kNamesOff, L"555-02", true, L"234"},   // only the switched-on fields
      {&kAll, L"SMITH J", true, L"0101"},      // the names, then both joined orders
  };
  for (const auto& row : rows) {
    CountingFields fields(kJohnSmith);
    contactMatches(fields, *row.options, row.query, row.matchStart);
    EXPECT_EQ(fields.asked, row.asked) << std::wstring(row.query).size() << " characters";
  }
}

TEST(ContactMatch, OneTextOfAllFieldsCutAt255AndFoldedAlikeOnBothSides) {
  const std::wstring longFirst(250, L'a');  // " " + 250 + " " + "Smi": the text's 255 characters end there
  const ContactFields longName = {longFirst.c_str(), L"Smith", L"555-0101", L"", L"", L"", L"", L"", L""};
  const ContactFields wide = {L"Zo\u00EB", L"\u00C5berg", L"", L"", L"", L"", L"", L"", L""};
  const ContactFields repeats = {L"Aaab", L"Nash", L"", L"", L"", L"", L"", L"", L""};
  const struct {
    const ContactFields* contact;
    const wchar_t* query;
    bool found;
    const wchar_t* asked;
  } rows[] = {
      {&longName, L"a smi", true, L"01"},
      {&longName, L"smit", false, L"01"},        // cut off, and the full text reads no further field
      {&wide, L"\u00EB \u00C5B", true, L"01"},   // beyond ASCII (towupper on both sides), across two fields
      {&wide, L"zo\u00EB", true, L"0"},
      {&repeats, L"aab", true, L"0"},             // an occurrence inside a false start
      {&repeats, L"b n", true, L"01"},
      {&repeats, L"aaaa", false, L"012345678"},
  };
  for (const auto& row : rows) {
    CountingFields fields(*row.contact);
    wchar_t folded[kSearchTextChars];
    wcsncpy(folded, row.query, kSearchTextChars - 1);
    folded[kSearchTextChars - 1] = 0;
    foldCase(folded);
    EXPECT_EQ(contactMatches(fields, kAll, folded, false), row.found) << std::wstring(row.query).size();
    EXPECT_EQ(fields.asked, row.asked) << std::wstring(row.query).size();
  }
}

TEST(TextMatch, StartsWithOrContainsAndAnEmptyTextNeverMatches) {
  EXPECT_TRUE(textMatches(L"No Subject", L"NO S", true));
  EXPECT_TRUE(textMatches(L"Lunch with John", L"JOHN", false));
  EXPECT_FALSE(textMatches(L"Lunch with John", L"JOHN", true));
  EXPECT_FALSE(textMatches(L"", L" ", false));
  // Only the first 255 characters of a longer text take part.
  const std::wstring longText = std::wstring(251, L'x') + L"lunch";  // 256: the h is cut off
  EXPECT_TRUE(textMatches(longText.c_str(), L"XLUNC", false));
  EXPECT_FALSE(textMatches(longText.c_str(), L"LUNCH", false));
}

TEST(JoinNames, AMissingPartLeavesTheSpaceAndLongNamesAreCut) {
  wchar_t joined[kSearchTextChars];
  joinNames(joined, L"", L"Smith");
  EXPECT_EQ(std::wstring(joined), L" Smith");
  joinNames(joined, L"John", L"");
  EXPECT_EQ(std::wstring(joined), L"John ");
  std::wstring longName(300, L'a');
  joinNames(joined, longName.c_str(), L"Smith");
  EXPECT_EQ(std::wstring(joined), std::wstring(255, L'a'));
}

}  // namespace
