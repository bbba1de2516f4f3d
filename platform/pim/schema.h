// How appointments, tasks and contacts are laid out as records: their databases, properties and field names.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objstore/record.h"
#include "windbase.h"

namespace pim {

enum class Kind { Appointment, Task, Contact };

enum class FieldType { Text, Date, Bool, Integer };

// One field: its property, its name in restrictions ([Start]) and on the command line (start).
struct Field {
  Kind kind;
  std::wstring_view restrictionName;
  std::string_view commandName;  // empty: not settable by name
  CEPROPID property;
  FieldType type;
};

constexpr CEPROPID prop(unsigned index, WORD type) { return (CEPROPID(index) << 16) | type; }

// Appointments (times are the device's local wall-clock time, as Pocket Outlook shows them).
constexpr CEPROPID kSubject = prop(0x0037, CEVT_LPWSTR);
constexpr CEPROPID kLocation = prop(0x0042, CEVT_LPWSTR);
constexpr CEPROPID kCategories = prop(0x0041, CEVT_LPWSTR);
constexpr CEPROPID kStart = prop(0x4001, CEVT_R8);
constexpr CEPROPID kEnd = prop(0x4002, CEVT_R8);
constexpr CEPROPID kAllDay = prop(0x4003, CEVT_BOOL);
constexpr CEPROPID kReminderSet = prop(0x4004, CEVT_BOOL);
constexpr CEPROPID kReminderMinutes = prop(0x4005, CEVT_I4);
constexpr CEPROPID kSensitivity = prop(0x4006, CEVT_I4);
constexpr CEPROPID kRecurrenceRule = prop(0x4007, CEVT_LPWSTR);  // RFC 5545 RRULE value
constexpr CEPROPID kExceptionDates = prop(0x4008, CEVT_LPWSTR);  // local starts, "YYYY-MM-DD HH:MM" comma-separated
constexpr CEPROPID kExtraDates = prop(0x4009, CEVT_LPWSTR);      // RDATE starts, same form
constexpr CEPROPID kUid = prop(0x400A, CEVT_LPWSTR);             // iCalendar/vCard UID, for re-imports
constexpr CEPROPID kRecurrenceZone = prop(0x400B, CEVT_LPWSTR);  // time zone the rule repeats in (empty: local)
// The notes of any item.
constexpr CEPROPID kNotes = prop(0x400C, CEVT_LPWSTR);
// Tasks.
constexpr CEPROPID kDueDate = prop(0x4101, CEVT_R8);
constexpr CEPROPID kImportance = prop(0x4102, CEVT_I4);
constexpr CEPROPID kComplete = prop(0x4103, CEVT_BOOL);
// Contacts.
constexpr CEPROPID kFirstName = prop(0x4201, CEVT_LPWSTR);
constexpr CEPROPID kLastName = prop(0x4202, CEVT_LPWSTR);
constexpr CEPROPID kCompany = prop(0x4203, CEVT_LPWSTR);
constexpr CEPROPID kMobile = prop(0x4204, CEVT_LPWSTR);
constexpr CEPROPID kHomePhone = prop(0x4205, CEVT_LPWSTR);
constexpr CEPROPID kHome2Phone = prop(0x4206, CEVT_LPWSTR);
constexpr CEPROPID kEmail1 = prop(0x4207, CEVT_LPWSTR);
constexpr CEPROPID kEmail2 = prop(0x4208, CEVT_LPWSTR);
constexpr CEPROPID kEmail3 = prop(0x4209, CEVT_LPWSTR);
constexpr CEPROPID kBirthday = prop(0x420A, CEVT_R8);
constexpr CEPROPID kAnniversary = prop(0x420B, CEVT_R8);
// Categories database: one name per record.
constexpr CEPROPID kCategoryName = prop(0x0001, CEVT_LPWSTR);

const wchar_t* databaseName(Kind kind);
const char* kindName(Kind kind);  // "appointment", "task", "contact"
std::optional<Kind> kindFromName(std::string_view name);
const std::vector<Field>& fields();
const Field* findField(Kind kind, std::wstring_view restrictionName);  // case-insensitive
const Field* findCommandField(Kind kind, std::string_view commandName);

}  // namespace pim
