// Field names and value forms of the pim verbs: dates as YYYY-MM-DD [HH:MM], flags as 0/1.
#include "pim_fields.h"

#include "kernel/wide_text.h"
#include "pim/ole_date.h"
#include "pim/recurrence.h"

namespace emulator {
namespace {

// Converts between FIELD=VALUE words and stored properties in both directions. readFields finds
// each name among the fields of the kind, checks the form of its value and puts it into the set or
// the removed part of the changes. fieldLines walks the same field table and writes a record's
// properties back as such words. Sensitivity is 0 or 1 in the words but 0 or kPrivate in the
// store, so both functions translate it.
constexpr int kPrivate = 2;

bool readFlag(const std::string& value, int64_t* out) {
  if (value != "0" && value != "1") return false;
  *out = value == "1";
  return true;
}

}  // namespace

bool readFields(pim::Kind kind, const std::vector<std::string>& arguments, FieldChanges* changes, std::string* error) {
  for (const std::string& argument : arguments) {
    size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    // Null both for a word without "=" and for an unknown name; the message below tells the two
    // apart.
    const pim::Field* field = equals == std::string::npos ? nullptr : pim::findCommandField(kind, name);
    if (!field) {
      std::string known;
      for (const pim::Field& f : pim::fields())
        if (f.kind == kind && !f.commandName.empty()) known += (known.empty() ? "" : ", ") + std::string(f.commandName);
      *error = equals == std::string::npos
                   ? "expected FIELD=VALUE, got '" + device::excerpt(argument) + "'"
                   : "unknown " + std::string(pim::kindName(kind)) + " field '" + device::excerpt(name) + "'";
      *error += " (fields: " + known + ")";
      // Fields read before the faulty one are already in changes, so a caller must not apply them
      // after false.
      return false;
    }
    std::string value = argument.substr(equals + 1);
    auto bad = [&](const std::string& form) {
      *error = name + ": '" + device::excerpt(value) + "' is not " + form;
      return false;
    };
    // An empty value removes the property. Start and end are kept out of this, so an empty one
    // goes on to the checks below.
    if (value.empty() && field->property != pim::kStart && field->property != pim::kEnd) {
      changes->removed.push_back(field->property);
      continue;
    }
    objstore::Property p;
    p.id = field->property;
    // Properties with a form of their own are matched before the general branches, which look only
    // at the field's type.
    if (field->property == pim::kSensitivity) {
      if (!readFlag(value, &p.number)) return bad("0 or 1");
      p.number = p.number ? kPrivate : 0;
    } else if (field->property == pim::kRecurrenceRule) {
      if (!pim::validRule(value, error)) return false;
      std::string unsupported = pim::unsupportedRule(value);
      if (!unsupported.empty()) {
        *error = "rrule: " + unsupported + "; a series repeats at most once a day";
        return false;
      }
      p.text = device::widen(value);
    } else if (field->property == pim::kExceptionDates) {
      auto dates = pim::parseDateList(device::widen(value));
      // One more than the commas: a value with one comma must give two dates, and any other count
      // means that a part was not read.
      size_t items = 1;
      for (char c : value) items += c == ',';
      if (dates.size() != items) return bad("a list of YYYY-MM-DD HH:MM");
      p.text = pim::formatDateList(dates);
    } else if (field->type == pim::FieldType::Text) {
      p.text = device::widen(value);
    } else if (field->type == pim::FieldType::Date) {
      bool timed = false;
      auto date = pim::parseIsoDate(value, &timed);
      bool wantsTime = kind == pim::Kind::Appointment;
      // An appointment must have a time and other kinds must not: 2026-05-04 alone is refused for
      // the first, 2026-05-04 09:00 for a task.
      if (!date || timed != wantsTime) return bad(wantsTime ? "YYYY-MM-DD HH:MM" : "YYYY-MM-DD");
      p.real = *date;
    } else if (field->type == pim::FieldType::Bool) {
      if (!readFlag(value, &p.number)) return bad("0 or 1");
    } else if (field->property == pim::kImportance) {
      // The length is tested first, so value[0] exists and "12" is refused.
      if (value.size() != 1 || value[0] < '0' || value[0] > '2') return bad("0, 1 or 2");
      p.number = value[0] - '0';
    } else {
      // A field of any other type can be shown by fieldLines but not set.
      return bad("settable");
    }
    objstore::setProperty(changes->set, std::move(p));
  }
  return true;
}

std::vector<std::string> fieldLines(pim::Kind kind, const objstore::Record& record) {
  std::vector<std::string> lines;
  for (const pim::Field& field : pim::fields()) {
    if (field.kind != kind || field.commandName.empty()) continue;
    const objstore::Property* p = objstore::findProperty(record, field.property);
    // A property the record lacks gives no line, rather than an empty value.
    if (!p) continue;
    std::string value;
    // Any stored number other than kPrivate is shown as 0.
    if (field.property == pim::kSensitivity) value.assign(1, p->number == kPrivate ? '1' : '0');
    else if (field.type == pim::FieldType::Text) value = device::narrow(p->text);
    else if (field.type == pim::FieldType::Date)
      value = kind == pim::Kind::Appointment ? pim::formatDateTime(p->real) : pim::formatDay(p->real);
    else value = std::to_string(p->number);
    lines.push_back(std::string(field.commandName) + "=" + value);
  }
  return lines;
}

}  // namespace emulator
