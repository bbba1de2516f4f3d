// The field table of the three item kinds.
#include "pim/schema.h"

#include "kernel/wide_text.h"

namespace pim {

const wchar_t* databaseName(Kind kind) {
  switch (kind) {
    case Kind::Appointment: return L"Appointments Database";
    case Kind::Task: return L"Tasks Database";
    case Kind::Contact: return L"Contacts Database";
  }
  return L"";
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Appointment: return "appointment";
    case Kind::Task: return "task";
    case Kind::Contact: return "contact";
  }
  return "";
}

std::optional<Kind> kindFromName(std::string_view name) {
  if (name == "appointment") return Kind::Appointment;
  if (name == "task") return Kind::Task;
  if (name == "contact") return Kind::Contact;
  return std::nullopt;
}

const std::vector<Field>& fields() {
  using K = Kind;
  using T = FieldType;
  static const std::vector<Field> table = {
      {K::Appointment, L"Subject", "subject", kSubject, T::Text},
      {K::Appointment, L"Location", "location", kLocation, T::Text},
      {K::Appointment, L"Categories", "categories", kCategories, T::Text},
      {K::Appointment, L"Start", "start", kStart, T::Date},
      {K::Appointment, L"End", "end", kEnd, T::Date},
      {K::Appointment, L"AllDayEvent", "allday", kAllDay, T::Bool},
      {K::Appointment, L"ReminderSet", "reminder", kReminderSet, T::Bool},
      {K::Appointment, L"ReminderMinutesBeforeStart", "", kReminderMinutes, T::Integer},
      {K::Appointment, L"Sensitivity", "private", kSensitivity, T::Integer},
      {K::Appointment, L"RecurrencePattern", "rrule", kRecurrenceRule, T::Text},
      {K::Appointment, L"Exceptions", "exdate", kExceptionDates, T::Text},
      {K::Appointment, L"Body", "notes", kNotes, T::Text},
      {K::Task, L"Subject", "subject", kSubject, T::Text},
      {K::Task, L"Categories", "categories", kCategories, T::Text},
      {K::Task, L"DueDate", "due", kDueDate, T::Date},
      {K::Task, L"Importance", "importance", kImportance, T::Integer},
      {K::Task, L"Complete", "complete", kComplete, T::Bool},
      {K::Task, L"Sensitivity", "private", kSensitivity, T::Integer},
      {K::Task, L"Body", "notes", kNotes, T::Text},
      {K::Contact, L"FirstName", "first", kFirstName, T::Text},
      {K::Contact, L"LastName", "last", kLastName, T::Text},
      {K::Contact, L"CompanyName", "company", kCompany, T::Text},
      {K::Contact, L"MobileTelephoneNumber", "mobile", kMobile, T::Text},
      {K::Contact, L"HomeTelephoneNumber", "home", kHomePhone, T::Text},
      {K::Contact, L"Home2TelephoneNumber", "home2", kHome2Phone, T::Text},
      {K::Contact, L"Email1Address", "email1", kEmail1, T::Text},
      {K::Contact, L"Email2Address", "email2", kEmail2, T::Text},
      {K::Contact, L"Email3Address", "email3", kEmail3, T::Text},
      {K::Contact, L"Birthday", "birthday", kBirthday, T::Date},
      {K::Contact, L"Anniversary", "anniversary", kAnniversary, T::Date},
      {K::Contact, L"Categories", "categories", kCategories, T::Text},
      {K::Contact, L"Body", "notes", kNotes, T::Text},
  };
  return table;
}

const Field* findField(Kind kind, std::wstring_view restrictionName) {
  for (const Field& f : fields())
    if (f.kind == kind && device::equalsIgnoreCase(f.restrictionName, restrictionName)) return &f;
  return nullptr;
}

const Field* findCommandField(Kind kind, std::string_view commandName) {
  for (const Field& f : fields())
    if (f.kind == kind && !f.commandName.empty() && f.commandName == commandName) return &f;
  return nullptr;
}

}  // namespace pim
