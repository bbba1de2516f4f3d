// A contact's strings for the search, each read from the object model when the test first asks for it.
#pragma once
#include <windows.h>

#include "pim_connection.h"
#include "search/text_match.h"

// Holds every string it read until the contact is done. A type of its own (not a ContactFieldSource), so that
// the test calls it directly.
class ContactReader {
 public:
  explicit ContactReader(IContact* contact) : contact_(contact), read_() {}
  ContactReader(const ContactReader&) = delete;
  ContactReader& operator=(const ContactReader&) = delete;

  const WCHAR* field(ContactField which) {
    static HRESULT (STDMETHODCALLTYPE IContact::*const getters[kContactFieldCount])(BSTR*) = {
        &IContact::get_FirstName,          &IContact::get_LastName,         &IContact::get_MobileTelephoneNumber,
        &IContact::get_CompanyName,        &IContact::get_HomeTelephoneNumber, &IContact::get_Home2TelephoneNumber,
        &IContact::get_Email1Address,      &IContact::get_Email2Address,    &IContact::get_Email3Address};
    if (!read_[which]) {
      if (FAILED((contact_->*getters[which])(texts_[which].put()))) texts_[which].reset();
      read_[which] = true;
    }
    return textOf(texts_[which]);
  }

 private:
  IContact* contact_;
  UniqueBstr texts_[kContactFieldCount];
  bool read_[kContactFieldCount];
};
