// Matching a query against texts and contacts, every text cut to the search's 255 characters.
#include "search/text_match.h"

#include <cwchar>
#include <cwctype>

#include "pim_connection.h"

namespace {

// The search's letter case of one character: ASCII letters directly (as towupper converts them), others by towupper.
inline WCHAR folded(WCHAR c) {
  if (c < 0x80) return c >= L'a' && c <= L'z' ? static_cast<WCHAR>(c - (L'a' - L'A')) : c;
  return static_cast<WCHAR>(towupper(static_cast<wint_t>(c)));
}

// Writes TEXT, cut to fit, converted to the search's letter case, at BUFFER + LENGTH; returns the new length.
size_t appendFolded(WCHAR (&buffer)[kSearchTextChars], size_t length, const WCHAR* text) {
  for (; *text && length + 1 < kSearchTextChars; ++text) buffer[length++] = folded(*text);
  buffer[length] = 0;
  return length;
}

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
  appendFolded(folding, 0, text);
  return wcsstr(folding, foldedQuery) != NULL;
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
  // Anywhere: one text of the chosen fields, each after a space, so a query can span two neighbours; it is
  // built in the search's letter case at once.
  WCHAR all[kSearchTextChars];
  size_t length = 0;
  all[0] = 0;
  const struct {
    bool on;
    const WCHAR* text;
  } fields[] = {{options.firstName, contact.firstName}, {options.lastName, contact.lastName},
                {options.mobilePhone, contact.mobile},  {options.company, contact.company},
                {options.homePhone, contact.homePhone}, {options.homePhone, contact.home2Phone},
                {options.email, contact.email1},        {options.email, contact.email2},
                {options.email, contact.email3}};
  for (const auto& field : fields) {
    if (!field.on || length + 1 >= kSearchTextChars) continue;
    all[length++] = L' ';
    length = appendFolded(all, length, field.text);
  }
  return length > 0 && wcsstr(all, foldedQuery) != NULL;
}
