// Matching a query against texts and contacts, every text cut to the search's 255 characters.
#include "search/text_match.h"

#include <cwchar>
#include <cwctype>

#include "pim_connection.h"

namespace {

// Appends " TEXT" to BUFFER, cut to its capacity.
void appendField(WCHAR (&buffer)[kSearchTextChars], const WCHAR* text) {
  size_t length = wcslen(buffer);
  if (length + 1 >= kSearchTextChars) return;
  buffer[length++] = L' ';
  copyCut(text, buffer + length, kSearchTextChars - length);
}

}  // namespace

void joinNames(WCHAR (&buffer)[kSearchTextChars], const WCHAR* first, const WCHAR* second) {
  copyCut(first, buffer, kSearchTextChars);
  appendField(buffer, second);
}

void foldCase(WCHAR* text) {
  for (; *text; ++text) *text = static_cast<WCHAR>(towupper(static_cast<wint_t>(*text)));
}

bool textMatches(const WCHAR* text, const WCHAR* foldedQuery, bool matchStart) {
  if (!text || !*text) return false;
  WCHAR folded[kSearchTextChars];
  copyCut(text, folded, kSearchTextChars);
  foldCase(folded);
  const WCHAR* found = wcsstr(folded, foldedQuery);
  return matchStart ? found == folded : found != NULL;
}

bool contactMatches(const ContactFields& contact, const SearchOptions& options, const WCHAR* foldedQuery,
                    bool matchStart) {
  if (matchStart) {
    const bool bothNames = options.firstName && options.lastName;
    WCHAR joined[kSearchTextChars];
    if (options.firstName && textMatches(contact.firstName, foldedQuery, true)) return true;
    if (options.lastName && textMatches(contact.lastName, foldedQuery, true)) return true;
    if (bothNames) {
      joinNames(joined, contact.firstName, contact.lastName);
      if (textMatches(joined, foldedQuery, true)) return true;
      joinNames(joined, contact.lastName, contact.firstName);
      if (textMatches(joined, foldedQuery, true)) return true;
    }
    if (options.mobilePhone && textMatches(contact.mobile, foldedQuery, true)) return true;
    if (options.company && textMatches(contact.company, foldedQuery, true)) return true;
    if (options.homePhone &&
        (textMatches(contact.homePhone, foldedQuery, true) || textMatches(contact.home2Phone, foldedQuery, true)))
      return true;
    return options.email && (textMatches(contact.email1, foldedQuery, true) ||
                             textMatches(contact.email2, foldedQuery, true) ||
                             textMatches(contact.email3, foldedQuery, true));
  }
  // Anywhere: one text of the chosen fields, each after a space, so a query can span two neighbours.
  WCHAR all[kSearchTextChars] = {0};
  const struct {
    bool on;
    const WCHAR* text;
  } fields[] = {{options.firstName, contact.firstName}, {options.lastName, contact.lastName},
                {options.mobilePhone, contact.mobile},  {options.company, contact.company},
                {options.homePhone, contact.homePhone}, {options.homePhone, contact.home2Phone},
                {options.email, contact.email1},        {options.email, contact.email2},
                {options.email, contact.email3}};
  for (const auto& field : fields)
    if (field.on) appendField(all, field.text);
  return textMatches(all, foldedQuery, false);
}
