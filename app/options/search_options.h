// The six contact-field switches of the search, kept as REG_DWORD values that repair themselves when read.
#pragma once
#include <windows.h>

// A snapshot of the six switches, in the order the search reads them.
struct SearchOptions {
  bool firstName;
  bool lastName;
  bool homePhone;
  bool mobilePhone;
  bool company;
  bool email;
};

// Where the switches live, under HKEY_LOCAL_MACHINE.
extern const WCHAR kSearchOptionsKey[];

// Each reader opens (creating) the key; a missing value or one other than 0 and 1 is written back as 1.
bool readSearchFirstName();
bool readSearchLastName();
bool readSearchHomePhone();
bool readSearchMobile();
bool readSearchCompany();
bool readSearchEmail();

// Each writer stores 0 or 1.
void writeSearchFirstName(bool on);
void writeSearchLastName(bool on);
void writeSearchHomePhone(bool on);
void writeSearchMobile(bool on);
void writeSearchCompany(bool on);
void writeSearchEmail(bool on);

// The six readers in snapshot order.
SearchOptions readSearchOptions();
