// iCalendar: VEVENT to appointments, VTODO to tasks; times in other zones brought into the device's local time.
#include <libical/ical.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "kernel/clock.h"
#include "kernel/wide_text.h"
#include "pim/content_lines.h"
#include "pim/import.h"
#include "pim/ole_date.h"
#include "pim/recurrence.h"

namespace pim {
namespace {

// A rule some producers write with escaped separators (FREQ=DAILY\\;COUNT=10) read as meant.
std::string unescapeSeparators(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == ';' || value[i + 1] == ',')) continue;
    out += value[i];
  }
  return out;
}

struct CalendarDeleter {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

struct Component {
  std::string name;
  int line = 0;
  std::vector<ContentLine> lines;
  std::vector<Component> alarms;
  const ContentLine* find(const std::string& property) const {
    for (const auto& l : lines)
      if (l.name == property) return &l;
    return nullptr;
  }
};

class CalendarReader {
 public:
  CalendarReader(const std::string& text, const std::string& file, ReadNotes* notes)
      : text_(text), file_(file), notes_(notes) {}

  // Components are converted as they end, so only one is held at a time. A fault of form anywhere in the file
  // comes before one of structure, and that before an item the device cannot hold (strict).
  bool read(std::vector<ImportedItem>* items, std::string* error) {
    readZones();
    ContentLineReader reader(text_, file_);
    std::vector<std::pair<std::string, int>> open;
    bool sawCalendar = false;
    std::optional<Component> current;
    std::string firstFault;  // of an item a strict import refuses
    std::map<std::string, std::vector<double>> overridden;  // UID -> starts replaced by RECURRENCE-ID items
    auto refuse = [&](std::string reason) {
      std::string form;
      if (!reader.checkRest(&form)) reason = form;
      *error = std::move(reason);
      return false;
    };
    auto structureError = [&](const std::string& reason) { return refuse(reason); };
    ContentLine l;
    std::string lineError;
    while (reader.next(&l, &lineError)) {
      if (l.name == "BEGIN") {
        std::string what = upper(l.value);
        if (open.empty() && what != "VCALENDAR")
          return structureError(file_ + ":" + std::to_string(l.line) + ": expected BEGIN:VCALENDAR");
        sawCalendar = true;
        open.emplace_back(what, l.line);
        if (open.size() == 2 && (what == "VEVENT" || what == "VTODO")) current = Component{what, l.line, {}, {}};
        if (open.size() == 3 && what == "VALARM" && current && open[1].first == current->name &&
            open[1].second == current->line)
          current->alarms.push_back({what, l.line, {}, {}});
        continue;
      }
      if (l.name == "END") {
        std::string what = upper(l.value);
        if (open.empty() || open.back().first != what)
          return structureError(file_ + ":" + std::to_string(l.line) + ": END:" + device::excerpt(l.value) +
                                (open.empty() ? " outside any component" : " where END:" + open.back().first + " was expected"));
        open.pop_back();
        if (open.size() == 1 && current) {
          if (firstFault.empty() && !convert(*current, items, &overridden)) firstFault = error_;
          current.reset();
        }
        continue;
      }
      if (open.empty())
        return structureError(file_ + ":" + std::to_string(l.line) + ": " + device::excerpt(l.name) +
                              " outside BEGIN:VCALENDAR");
      bool inItem = open.size() >= 2 && current && open[1].second == current->line;
      if (inItem && open.size() == 2) current->lines.push_back(std::move(l));
      else if (inItem && open.size() == 3 && open[2].first == "VALARM") current->alarms.back().lines.push_back(std::move(l));
    }
    if (!lineError.empty()) {
      *error = lineError;
      return false;
    }
    if (!open.empty()) {
      *error = file_ + ":" + std::to_string(open.back().second) + ": BEGIN:" + device::excerpt(open.back().first) +
               " is never ended";
      return false;
    }
    if (!sawCalendar) {
      *error = file_ + ":1: not an iCalendar file (no BEGIN:VCALENDAR)";
      return false;
    }
    if (!firstFault.empty()) {
      *error = firstFault;
      return false;
    }
    for (auto& item : *items) {
      auto it = overridden.find(item.uid);
      if (it == overridden.end() || item.kind != Kind::Appointment) continue;
      objstore::Record properties = objstore::decodeRecord(item.fields.data(), item.fields.size()).value_or(objstore::Record{});
      const auto* existing = objstore::findProperty(properties, kExceptionDates);
      std::vector<double> dates = existing ? parseDateList(existing->text) : std::vector<double>{};
      dates.insert(dates.end(), it->second.begin(), it->second.end());
      objstore::setProperty(properties, objstore::textProperty(kExceptionDates, formatDateList(dates)));
      item.fields = objstore::encodeRecord(properties);
    }
    return true;
  }

 private:
  bool fail(int line, const std::string& why) {
    error_ = file_ + ":" + std::to_string(line) + ": " + why;
    return false;
  }
  void warn(int line, const std::string& why) {
    notes_->warnings.push_back(file_ + ":" + std::to_string(line) + ": " + why);
  }

  // Converts one component; false (with error_) only when a strict import refuses the file for it.
  bool convert(const Component& c, std::vector<ImportedItem>* items, std::map<std::string, std::vector<double>>* overridden) {
    ItemDraft item;
    bool ok = c.name == "VEVENT" ? event(c, &item, overridden) : task(c, &item);
    if (ok) {
      items->push_back(std::move(item).packed());
      return true;
    }
    if (notes_->strict) return false;
    notes_->warnings.push_back(error_ + "; skipped");  // the device cannot hold this one; the rest still comes in
    ++notes_->skipped;
    return true;
  }

  // The file's time zones, parsed by libical on their own: the items' times are read in them.
  void readZones() {
    ContentLineReader reader(text_, file_);
    ContentLine l;
    std::string ignored, zones;
    size_t zoneBegin = 0;
    int depth = 0;
    while (reader.next(&l, &ignored)) {
      if (l.name == "BEGIN" && upper(l.value) == "VTIMEZONE" && depth++ == 0) zoneBegin = reader.lineBegin();
      if (l.name == "END" && upper(l.value) == "VTIMEZONE" && depth > 0 && --depth == 0)
        zones.append(text_, zoneBegin, reader.lineEnd() - zoneBegin).append("\r\n");
    }
    if (zones.empty()) return;
    calendar_.reset(icalparser_parse_string(("BEGIN:VCALENDAR\r\n" + zones + "END:VCALENDAR\r\n").c_str()));
    icalerror_clear_errno();
  }

  // A DATE or DATE-TIME value as a local DATE; all-day values come back at 00:00 with *isDate set.
  bool time(const ContentLine& l, double* out, bool* isDate, const std::string& value) {
    int y, mo, d, h = 0, mi = 0, s = 0, n = 0;
    bool date = false, utc = false;
    if (std::sscanf(value.c_str(), "%4d%2d%2dT%2d%2d%2d%n", &y, &mo, &d, &h, &mi, &s, &n) == 6 &&
        (size_t(n) == value.size() || (size_t(n) + 1 == value.size() && (value.back() == 'Z' || value.back() == 'z')))) {
      utc = size_t(n) + 1 == value.size();
    } else if (std::sscanf(value.c_str(), "%4d%2d%2d%n", &y, &mo, &d, &n) == 3 && n == 8 && value.size() == 8) {
      date = true;
    } else {
      return fail(l.line, "'" + device::excerpt(value) + "' is not a date or date-time in " + l.name);
    }
    if (!device::isValidDate(y, mo, d) || h > 23 || mi > 59 || s > 60)
      return fail(l.line, "'" + device::excerpt(value) + "' is not a valid date in " + l.name);
    if (isDate) *isDate = date;
    std::string tzid = l.parameter("TZID");
    icaltimezone* zone = icaltimezone_get_utc_timezone();
    if (!date && !utc && !tzid.empty()) {
      zone = calendar_ ? icalcomponent_get_timezone(calendar_.get(), tzid.c_str()) : nullptr;
      if (!zone) zone = icaltimezone_get_builtin_timezone(tzid.c_str());
      if (!zone && notes_->strict) return fail(l.line, "unknown time zone '" + device::excerpt(tzid) + "'");
      // Outlook writes zone names of its own ("Western/Central Europe"): their wall clock is taken as ours.
      if (!zone && unknownZones_.insert(tzid).second)
        warn(l.line, "unknown time zone '" + device::excerpt(tzid) + "'; its times are read as the device's local time");
      if (!zone) tzid.clear();
    }
    if (date || (!utc && tzid.empty())) {  // floating: the device's own wall clock
      *out = makeDate({y, mo, d, h, mi, s});
      return true;
    }
    icaltimetype t = icaltime_null_time();
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    int64_t utcMs = int64_t(icaltime_as_timet_with_zone(t, zone)) * 1000;
    SYSTEMTIME local = device::utcMsToLocal(utcMs);
    *out = makeDate({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
    return true;
  }

  bool timeList(const ContentLine& l, std::vector<double>* out) {
    for (const std::string& value : splitEscaped(l.value, ',')) {
      if (value.empty()) continue;
      double date;
      bool isDate;
      std::string v = value.substr(0, value.find('/'));  // a PERIOD keeps its start
      if (!time(l, &date, &isDate, v)) return false;
      out->push_back(date);
    }
    return true;
  }

  void common(const Component& c, ItemDraft* item) {
    for (const auto& l : c.lines) {
      if (l.name == "CATEGORIES")
        for (const std::string& name : splitEscaped(l.value, ','))
          if (!name.empty()) item->categories.push_back(device::widen(name));
      if (l.name == "CLASS" && (upper(l.value) == "PRIVATE" || upper(l.value) == "CONFIDENTIAL"))
        item->properties.push_back(objstore::numberProperty(kSensitivity, 2));
      if (l.name == "UID") item->uid = device::widen(unescapeText(l.value));
    }
    if (const ContentLine* summary = c.find("SUMMARY"))
      item->properties.push_back(objstore::textProperty(kSubject, device::widen(unescapeText(summary->value))));
    if (const ContentLine* description = c.find("DESCRIPTION"))
      item->properties.push_back(objstore::textProperty(kNotes, device::widen(unescapeText(description->value))));
  }

  bool event(const Component& c, ItemDraft* item, std::map<std::string, std::vector<double>>* overridden) {
    item->kind = Kind::Appointment;
    const ContentLine* dtstart = c.find("DTSTART");
    if (!dtstart) return fail(c.line, "VEVENT without DTSTART");
    double start, end;
    bool allDay = false, endIsDate = false;
    if (!time(*dtstart, &start, &allDay, dtstart->value)) return false;
    if (const ContentLine* dtend = c.find("DTEND")) {
      if (!time(*dtend, &end, &endIsDate, dtend->value)) return false;
    } else if (const ContentLine* duration = c.find("DURATION")) {
      icaldurationtype d = icaldurationtype_from_string(duration->value.c_str());
      icalerror_clear_errno();
      if (icaldurationtype_is_bad_duration(d)) return fail(duration->line, "'" + device::excerpt(duration->value) + "' is not a duration");
      end = start + icaldurationtype_as_int(d) / 86400.0;
    } else {
      end = allDay ? start + 1 : start;
    }
    if (end < start) return fail(dtstart->line, "the event ends before it starts");
    // An all-day event ends at 23:59 of its last day, so a day query finds it on its own days only.
    if (allDay && end > start) end -= 1.0 / 1440;
    item->properties.push_back(objstore::realProperty(kStart, start));
    item->properties.push_back(objstore::realProperty(kEnd, end));
    if (allDay) item->properties.push_back(objstore::numberProperty(kAllDay, 1));
    if (const ContentLine* location = c.find("LOCATION"))
      item->properties.push_back(objstore::textProperty(kLocation, device::widen(unescapeText(location->value))));
    std::vector<double> exceptions, extras;
    bool single = false;  // a rule the device cannot repeat
    for (const auto& l : c.lines) {
      if (l.name == "RRULE") {
        std::string rule = unescapeSeparators(l.value), why;
        if (!validRule(rule, &why)) return fail(l.line, why);
        std::string unsupported = unsupportedRule(rule);
        if (!unsupported.empty()) {
          warn(l.line, unsupported + "; imported as a single appointment");
          single = true;
        }
        item->properties.push_back(objstore::textProperty(kRecurrenceRule, device::widen(rule)));
      }
      if (l.name == "EXDATE" && !timeList(l, &exceptions)) return false;
      if (l.name == "RDATE" && !timeList(l, &extras)) return false;
    }
    if (single) {  // its first occurrence only
      objstore::removeProperty(item->properties, kRecurrenceRule);
      exceptions.clear();
      extras.clear();
    }
    if (objstore::findProperty(item->properties, kRecurrenceRule) && !allDay) {
      // The rule repeats on its own zone's clock when the device knows that zone by name.
      std::string tzid = dtstart->parameter("TZID");
      bool utc = !dtstart->value.empty() && (dtstart->value.back() == 'Z' || dtstart->value.back() == 'z');
      if (utc) tzid = "UTC";
      if (!tzid.empty() && (utc || icaltimezone_get_builtin_timezone(tzid.c_str())))
        item->properties.push_back(objstore::textProperty(kRecurrenceZone, device::widen(tzid)));
    }
    if (!exceptions.empty()) item->properties.push_back(objstore::textProperty(kExceptionDates, formatDateList(exceptions)));
    if (!extras.empty()) item->properties.push_back(objstore::textProperty(kExtraDates, formatDateList(extras)));
    for (const Component& alarm : c.alarms) {
      const ContentLine* trigger = alarm.find("TRIGGER");
      if (!trigger) continue;
      int minutes = 15;
      if (upper(trigger->parameter("VALUE")) == "DATE-TIME") {
        double when;
        if (!time(*trigger, &when, nullptr, trigger->value)) return false;
        minutes = int(std::lround((start - when) * 1440));
      } else {
        icaldurationtype d = icaldurationtype_from_string(trigger->value.c_str());
        icalerror_clear_errno();
        if (icaldurationtype_is_bad_duration(d)) return fail(trigger->line, "'" + device::excerpt(trigger->value) + "' is not a trigger");
        minutes = -icaldurationtype_as_int(d) / 60;
      }
      item->properties.push_back(objstore::numberProperty(kReminderSet, 1));
      item->properties.push_back(objstore::numberProperty(kReminderMinutes, std::max(0, minutes)));
      break;
    }
    common(c, item);
    if (const ContentLine* recurrenceId = c.find("RECURRENCE-ID")) {
      // A moved or changed occurrence: the series skips it and it becomes an appointment of its own.
      double replaced;
      if (!time(*recurrenceId, &replaced, nullptr, recurrenceId->value)) return false;
      (*overridden)[device::narrow(item->uid)].push_back(replaced);
      item->uid += L"#" + device::widen(recurrenceId->value);
      objstore::removeProperty(item->properties, kRecurrenceRule);
      objstore::removeProperty(item->properties, kExceptionDates);
      objstore::removeProperty(item->properties, kExtraDates);
      objstore::removeProperty(item->properties, kRecurrenceZone);
    }
    return true;
  }

  bool task(const Component& c, ItemDraft* item) {
    item->kind = Kind::Task;
    if (const ContentLine* due = c.find("DUE")) {
      double date;
      if (!time(*due, &date, nullptr, due->value)) return false;
      item->properties.push_back(objstore::realProperty(kDueDate, date));
    }
    int importance = 1;
    if (const ContentLine* priority = c.find("PRIORITY")) {
      int p = 0;
      if (std::sscanf(priority->value.c_str(), "%d", &p) != 1 || p < 0 || p > 9)
        return fail(priority->line, "'" + device::excerpt(priority->value) + "' is not a priority (0 to 9)");
      importance = p == 0 || p == 5 ? 1 : p < 5 ? 2 : 0;
    }
    item->properties.push_back(objstore::numberProperty(kImportance, importance));
    const ContentLine* status = c.find("STATUS");
    const ContentLine* percent = c.find("PERCENT-COMPLETE");
    bool complete = c.find("COMPLETED") || (status && upper(status->value) == "COMPLETED") ||
                    (percent && percent->value == "100");
    item->properties.push_back(objstore::numberProperty(kComplete, complete ? 1 : 0));
    common(c, item);
    return true;
  }

  const std::string& text_;
  std::string file_;
  ReadNotes* notes_;
  std::unique_ptr<icalcomponent, CalendarDeleter> calendar_;
  std::set<std::string> unknownZones_;  // each is warned about once
  std::string error_;
};

}  // namespace

bool readCalendar(const std::string& text, const std::string& file, std::vector<ImportedItem>* items,
                  ReadNotes* notes, std::string* error) {
  CalendarReader reader(text, file, notes);
  return reader.read(items, error);
}

}  // namespace pim
