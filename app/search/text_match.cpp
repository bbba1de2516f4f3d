// Matching a query against texts and contacts, every text cut to the search's 255 characters.
#include "search/text_match.h"

#include <cwchar>
#include <cwctype>

namespace {

// ASCII in the search's letter case, as towupper converts it: a table, since every character tested passes here.
struct AsciiFolding {
  WCHAR upper[0x80];
  constexpr AsciiFolding() : upper() {
    for (int c = 0; c < 0x80; ++c) upper[c] = static_cast<WCHAR>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  }
};
constexpr AsciiFolding kAsciiFolding;

// The search's letter case of one character: ASCII from the table, others by towupper.
inline WCHAR folded(WCHAR c) {
  if (static_cast<unsigned>(c) < 0x80) return kAsciiFolding.upper[c];
  return static_cast<WCHAR>(towupper(static_cast<wint_t>(c)));
}

// Writes TEXT, cut to fit, converted to the search's letter case, at BUFFER + LENGTH; returns the new length.
size_t appendFolded(WCHAR (&buffer)[kSearchTextChars], size_t length, const WCHAR* text) {
  for (; *text && length + 1 < kSearchTextChars; ++text) buffer[length++] = folded(*text);
  buffer[length] = 0;
  return length;
}

// Copies TEXT (none: nothing) to BUFFER from LENGTH on, cut to its capacity; returns the new length.
size_t appendCut(WCHAR (&buffer)[kSearchTextChars], size_t length, const WCHAR* text) {
  if (text)
    for (; *text && length + 1 < kSearchTextChars; ++text) buffer[length++] = *text;
  buffer[length] = 0;
  return length;
}

}  // namespace

void joinNames(WCHAR (&buffer)[kSearchTextChars], const WCHAR* first, const WCHAR* second) {
  size_t length = appendCut(buffer, 0, first);
  if (length + 1 >= kSearchTextChars) return;
  buffer[length++] = L' ';
  appendCut(buffer, length, second);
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
  WCHAR folding[kSearchTextChars];
  const size_t length = appendFolded(folding, 0, text);
  if (!foldedQuery[0]) return true;
  const WCHAR* candidate = wmemchr(folding, foldedQuery[0], length);
  return candidate && wcsstr(candidate, foldedQuery) != NULL;
}

bool contactMatches(ContactFieldSource& contact, const SearchOptions& options, const WCHAR* foldedQuery,
                    bool matchStart) {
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
  // built in the search's letter case, and after each field only an occurrence reaching into it is new.
  WCHAR all[kSearchTextChars];
  size_t length = 0;
  all[0] = 0;
  const size_t queryLength = wcslen(foldedQuery);
  const bool on[kContactFieldCount] = {options.firstName, options.lastName, options.mobilePhone,
                                       options.company,   options.homePhone, options.homePhone,
                                       options.email,     options.email,     options.email};
  for (int which = 0; which < kContactFieldCount; ++which) {
    if (!on[which]) continue;
    if (length + 1 >= kSearchTextChars) break;  // the text is full: nothing more can be added
    const size_t before = length;
    all[length++] = L' ';
    length = appendFolded(all, length, contact.field(static_cast<ContactField>(which)));
    const size_t from = before + 1 > queryLength ? before + 1 - queryLength : 0;
    // Only where the query's first character stands can it begin.
    const WCHAR* candidate = queryLength ? wmemchr(all + from, foldedQuery[0], length - from) : all + from;
    if (candidate && wcsstr(candidate, foldedQuery) != NULL) return true;
  }
  return false;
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
