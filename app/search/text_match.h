// The search's matching rules: case folded alike on both sides, "starts with" and "contains", and the order in
// which a contact's fields are tried.
#pragma once
#include <windows.h>

#include "options/search_options.h"

constexpr size_t kSearchTextChars = 256;  // every text of the search keeps 255 characters

// "FIRST SECOND" (one space between) in a 256-character buffer, cut to fit.
void joinNames(WCHAR (&buffer)[kSearchTextChars], const WCHAR* first, const WCHAR* second);

// Converts TEXT to upper case in place (the query and every tested text get the same conversion).
void foldCase(WCHAR* text);

// Whether TEXT (converted in a copy) begins with, or contains, FOLDED_QUERY; an empty text never matches.
bool textMatches(const WCHAR* text, const WCHAR* foldedQuery, bool matchStart);

// A contact's fields, in the order the search tests them.
enum ContactField {
  FieldFirstName,
  FieldLastName,
  FieldMobilePhone,
  FieldCompany,
  FieldHomePhone,
  FieldHome2Phone,
  FieldEmail1,
  FieldEmail2,
  FieldEmail3,
  kContactFieldCount
};

// Gives a contact's fields as a test reaches them, so that a contact found early leaves its later fields unread.
class ContactFieldSource {
 public:
  virtual const WCHAR* field(ContactField which) = 0;

 protected:
  ~ContactFieldSource() {}
};

// A contact's fields as the object model gives them.
struct ContactFields {
  const WCHAR* firstName;
  const WCHAR* lastName;
  const WCHAR* mobile;
  const WCHAR* company;
  const WCHAR* homePhone;
  const WCHAR* home2Phone;
  const WCHAR* email1;
  const WCHAR* email2;
  const WCHAR* email3;
};

// Whether the contact matches FOLDED_QUERY through the fields OPTIONS switch on; only those fields are asked for,
// in the order of ContactField, and none after the first test that succeeds.
bool contactMatches(ContactFieldSource& contact, const SearchOptions& options, const WCHAR* foldedQuery,
                    bool matchStart);
class ContactReader;
bool contactMatches(ContactReader& contact, const SearchOptions& options, const WCHAR* foldedQuery,
                    bool matchStart);
bool contactMatches(const ContactFields& contact, const SearchOptions& options, const WCHAR* foldedQuery,
                    bool matchStart);
