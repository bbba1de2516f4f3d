// Matching a query against texts and contacts, every text cut to the search's 255 characters.
#include "search/text_match.h"

#include <cwchar>
#include <cwctype>

#include "pim_connection.h"
#include "search/contact_reader.h"

namespace {

// ASCII in the search's letter case, as towupper converts it: a table, since every character tested passes here.
struct AsciiFolding {
  WCHAR upper[0x80];
  constexpr AsciiFolding() : upper() {
    for (int c = 0; c < 0x80; ++c) upper[c] = static_cast<WCHAR>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  }
};
constexpr AsciiFolding kAsciiFolding;

// The search's letter case of a character beyond ASCII.
WCHAR foldedWide(WCHAR c) { return static_cast<WCHAR>(towupper(static_cast<wint_t>(c))); }

// The search's letter case of one character: ASCII from the table, others by towupper.
inline WCHAR folded(WCHAR c) {
  if (static_cast<unsigned>(c) < 0x80) return kAsciiFolding.upper[c];
  return foldedWide(c);
}

// A text built in the search's letter case, a character at a time, that notices the query as soon as its last
// character arrives: the text is read once, and an occurrence is looked for only where the query's last
// character stands.
class FoldedText {
 public:
  // FOLDED_QUERY has at least one character.
  FoldedText(const WCHAR* foldedQuery, size_t queryLength)
      : query_(foldedQuery), queryLength_(queryLength), last_(foldedQuery[queryLength - 1]), length_(0) {}

  bool full() const { return length_ + 1 >= kSearchTextChars; }

  // Adds C; true when the query ends with it.
  bool add(WCHAR c) {
    const WCHAR f = folded(c);
    text_[length_++] = f;
    return f == last_ && endsWithQuery();
  }

  // Adds a space and TEXT, cut to fit; true as soon as an occurrence of the query ends in them. An empty text
  // adds only the space.
  bool addField(const WCHAR* text) { return add(L' ') || (*text && add(text)); }

  // Adds TEXT, cut to fit; true as soon as an occurrence of the query ends in it.
  bool add(const WCHAR* text) {
    // Runs of ASCII go through a loop with no call, which would cost it its registers; other characters one at a
    // time.
    for (;;) {
      text = addAscii(text);
      if (!text) return true;
      if (full() || !*text) return false;
      if (add(*text++)) return true;
    }
  }

 private:
  // Adds the ASCII run at the start of TEXT, cut to fit; null when an occurrence of the query ends in it, else
  // where it stopped.
  const WCHAR* addAscii(const WCHAR* text);

  bool endsWithQuery() const { return endsWithQuery(length_); }
  // Whether the first LENGTH characters end with the query (its last character is known to match).
  bool endsWithQuery(size_t length) const {
    if (length < queryLength_) return false;
    const WCHAR* start = text_ + (length - queryLength_);
    for (size_t i = 0; i + 1 < queryLength_; ++i)
      if (start[i] != query_[i]) return false;
    return true;
  }

  const WCHAR* query_;
  size_t queryLength_;
  WCHAR last_;
  size_t length_;
  WCHAR text_[kSearchTextChars];
};

const WCHAR* FoldedText::addAscii(const WCHAR* text) {
  // The loop keeps its state in locals: this is where a search spends its time.
  WCHAR* const out = text_;
  const WCHAR last = last_;
  size_t length = length_;
  for (; length + 1 < kSearchTextChars; ++text) {
    const unsigned c = static_cast<unsigned>(*text);
    if (c - 1 >= 0x7F) break;  // the end, or beyond ASCII
    const WCHAR f = kAsciiFolding.upper[c];
    out[length++] = f;
    if (f == last && endsWithQuery(length)) {
      length_ = length;
      return nullptr;
    }
  }
  length_ = length;
  return text;
}

// The length of a query, counted here: a query is short, and the same for every text of a search.
size_t lengthOf(const WCHAR* query) {
  size_t length = 0;
  while (query[length]) ++length;
  return length;
}

}  // namespace

void joinNames(WCHAR (&buffer)[kSearchTextChars], const WCHAR* first, const WCHAR* second) {
  size_t length = copyCut(first, buffer, kSearchTextChars);
  if (length + 1 >= kSearchTextChars) return;
  buffer[length++] = L' ';
  copyCut(second, buffer + length, kSearchTextChars - length);
}

void foldCase(WCHAR* text) {
  for (; *text; ++text) *text = folded(*text);
}

bool textMatches(const WCHAR* text, const WCHAR* foldedQuery, bool matchStart) {
  if (!text || !*text) return false;
  if (matchStart) {
    // The first occurrence is at the start exactly when the text (cut to 255) begins with the query.
    size_t i = 0;
    for (; foldedQuery[i]; ++i)
      if (i + 1 >= kSearchTextChars || folded(text[i]) != foldedQuery[i]) return false;
    return true;
  }
  if (!foldedQuery[0]) return true;
  FoldedText folding(foldedQuery, lengthOf(foldedQuery));
  return folding.add(text);
}

namespace {

// The contact test over either reader of fields.
template <class Fields>
bool contactMatchesIn(Fields& contact, const SearchOptions& options, const WCHAR* foldedQuery, bool matchStart) {
  if (matchStart) {
    const bool bothNames = options.firstName && options.lastName;
    WCHAR joined[kSearchTextChars];
    if (options.firstName && textMatches(contact.field(FieldFirstName), foldedQuery, true)) return true;
    if (options.lastName && textMatches(contact.field(FieldLastName), foldedQuery, true)) return true;
    if (bothNames) {
      const WCHAR* first = contact.field(FieldFirstName);
      const WCHAR* last = contact.field(FieldLastName);
      joinNames(joined, first, last);
      if (textMatches(joined, foldedQuery, true)) return true;
      joinNames(joined, last, first);
      if (textMatches(joined, foldedQuery, true)) return true;
    }
    if (options.mobilePhone && textMatches(contact.field(FieldMobilePhone), foldedQuery, true)) return true;
    if (options.company && textMatches(contact.field(FieldCompany), foldedQuery, true)) return true;
    if (options.homePhone && (textMatches(contact.field(FieldHomePhone), foldedQuery, true) ||
                              textMatches(contact.field(FieldHome2Phone), foldedQuery, true)))
      return true;
    return options.email && (textMatches(contact.field(FieldEmail1), foldedQuery, true) ||
                             textMatches(contact.field(FieldEmail2), foldedQuery, true) ||
                             textMatches(contact.field(FieldEmail3), foldedQuery, true));
  }
  // Anywhere: one text of the chosen fields, each after a space, so a query can span two neighbours; it is
  // built in the search's letter case, and each new character is where an occurrence might end.
  const bool on[kContactFieldCount] = {options.firstName, options.lastName, options.mobilePhone,
                                       options.company,   options.homePhone, options.homePhone,
                                       options.email,     options.email,     options.email};
  const size_t queryLength = lengthOf(foldedQuery);
  if (!queryLength) {
    for (int which = 0; which < kContactFieldCount; ++which)
      if (on[which]) return true;
    return false;
  }
  FoldedText all(foldedQuery, queryLength);
  // Each field is read and added by code of its own, whose tests (is it empty, is the text full) go much the
  // same way from one contact to the next. Once the text is full nothing more can be added, and no further field
  // is read.
  return (on[FieldFirstName] && !all.full() && all.addField(contact.field(FieldFirstName))) ||
         (on[FieldLastName] && !all.full() && all.addField(contact.field(FieldLastName))) ||
         (on[FieldMobilePhone] && !all.full() && all.addField(contact.field(FieldMobilePhone))) ||
         (on[FieldCompany] && !all.full() && all.addField(contact.field(FieldCompany))) ||
         (on[FieldHomePhone] && !all.full() && all.addField(contact.field(FieldHomePhone))) ||
         (on[FieldHome2Phone] && !all.full() && all.addField(contact.field(FieldHome2Phone))) ||
         (on[FieldEmail1] && !all.full() && all.addField(contact.field(FieldEmail1))) ||
         (on[FieldEmail2] && !all.full() && all.addField(contact.field(FieldEmail2))) ||
         (on[FieldEmail3] && !all.full() && all.addField(contact.field(FieldEmail3)));
}

}  // namespace

bool contactMatches(ContactFieldSource& contact, const SearchOptions& options, const WCHAR* foldedQuery,
                    bool matchStart) {
  return contactMatchesIn(contact, options, foldedQuery, matchStart);
}

bool contactMatches(ContactReader& contact, const SearchOptions& options, const WCHAR* foldedQuery,
                    bool matchStart) {
  return contactMatchesIn(contact, options, foldedQuery, matchStart);
}

namespace {

// Fields already at hand.
class GivenFields : public ContactFieldSource {
 public:
  explicit GivenFields(const ContactFields& fields) : fields_(fields) {}
  const WCHAR* field(ContactField which) override {
    const WCHAR* const all[kContactFieldCount] = {fields_.firstName, fields_.lastName, fields_.mobile,
                                                  fields_.company,   fields_.homePhone, fields_.home2Phone,
                                                  fields_.email1,    fields_.email2,   fields_.email3};
    return all[which];
  }

 private:
  const ContactFields& fields_;
};

}  // namespace

bool contactMatches(const ContactFields& contact, const SearchOptions& options, const WCHAR* foldedQuery,
                    bool matchStart) {
  GivenFields source(contact);
  return contactMatches(source, options, foldedQuery, matchStart);
}
