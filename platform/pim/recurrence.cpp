// Expansion of recurrence rules with libical in floating local time (the device's wall clock).
#include "pim/recurrence.h"

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kernel/clock.h"
#include "kernel/wide_text.h"
#include "pim/content_lines.h"
#include "pim/ole_date.h"

namespace pim {
namespace {

icaltimetype toIcal(double date, bool allDay) {
  DateParts p = splitDate(date);
  icaltimetype t = icaltime_null_time();
  t.year = p.year;
  t.month = p.month;
  t.day = p.day;
  t.hour = allDay ? 0 : p.hour;
  t.minute = allDay ? 0 : p.minute;
  t.second = allDay ? 0 : p.second;
  t.is_date = allDay ? 1 : 0;
  return t;
}

double fromIcal(const icaltimetype& t) {
  return makeDate({t.year, t.month, t.day, t.is_date ? 0 : t.hour, t.is_date ? 0 : t.minute,
                   t.is_date ? 0 : t.second});
}

struct RuleGuard {
  icalrecur_iterator* iterator;
  ~RuleGuard() {
    if (iterator) icalrecur_iterator_free(iterator);
  }
};

// A parsed rule; owns the RSCALE text libical allocates for it (outliving any iterator made from it).
struct ParsedRule {
  icalrecurrencetype rule;
  bool valid = false;
  explicit ParsedRule(const std::string& text) {
    icalerror_clear_errno();
    rule = icalrecurrencetype_from_string(text.c_str());
    valid = !text.empty() && rule.freq != ICAL_NO_RECURRENCE && icalerrno == ICAL_NO_ERROR;
    icalerror_clear_errno();
  }
  ParsedRule(const ParsedRule&) = delete;
  ParsedRule& operator=(const ParsedRule&) = delete;
  ~ParsedRule() { std::free(rule.rscale); }
};

size_t listed(const short* values, size_t capacity) {
  size_t n = 0;
  while (n < capacity && values[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
  return n;
}

icaltimezone* ruleZone(const RecurrenceSet& set, bool allDay) {
  if (allDay || set.zone.empty()) return nullptr;
  return set.zone == "UTC" ? icaltimezone_get_utc_timezone() : icaltimezone_get_builtin_timezone(set.zone.c_str());
}

long long secondsOf(double date) { return std::llround(date * 86400.0); }

}  // namespace

bool validRule(const std::string& rule, std::string* error) {
  if (!ParsedRule(rule).valid) {
    *error = "'" + device::excerpt(rule) + "' is not a recurrence rule";
    return false;
  }
  return true;
}

namespace {

std::string unsupported(const ParsedRule& parsed) {
  if (!parsed.valid) return "";
  const icalrecurrencetype& r = parsed.rule;
  if (r.freq < ICAL_DAILY_RECURRENCE)
    return std::string("FREQ=") + icalrecur_freq_to_string(r.freq) + " is finer than daily";
  if (listed(r.by_hour, ICAL_BY_HOUR_SIZE) > 1 || listed(r.by_minute, ICAL_BY_MINUTE_SIZE) > 1 ||
      listed(r.by_second, ICAL_BY_SECOND_SIZE) > 1)
    return "a rule with several BYHOUR, BYMINUTE or BYSECOND values is finer than daily";
  if (r.rscale && upper(r.rscale) != "GREGORIAN")
    return "RSCALE=" + device::excerpt(std::string(r.rscale)) + " is not the Gregorian calendar";
  return "";
}

}  // namespace

std::string unsupportedRule(const std::string& rule) { return unsupported(ParsedRule(rule)); }

namespace {

// Local wall-clock dates and another zone's, through UTC.
double localToZone(double local, icaltimezone* zone) {
  DateParts p = splitDate(local);
  SYSTEMTIME st{};
  st.wYear = WORD(p.year);
  st.wMonth = WORD(p.month);
  st.wDay = WORD(p.day);
  st.wHour = WORD(p.hour);
  st.wMinute = WORD(p.minute);
  st.wSecond = WORD(p.second);
  icaltimetype t = icaltime_from_timet_with_zone(time_t(device::localToUtcMs(st) / 1000), 0, zone);
  return fromIcal(t);
}

double zoneToLocal(const icaltimetype& t, icaltimezone* zone) {
  SYSTEMTIME local = device::utcMsToLocal(int64_t(icaltime_as_timet_with_zone(t, zone)) * 1000);
  return makeDate({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
}

}  // namespace

std::vector<double> expandStarts(double first, const RecurrenceSet& set, double from, double until, bool allDay,
                                 size_t limit, bool* cut, std::optional<double> ruleLast) {
  std::vector<double> starts;
  bool more = false;
  ParsedRule parsed(set.rule);
  if (parsed.valid && unsupported(parsed).empty()) {
    icalrecurrencetype rule = parsed.rule;
    // A rule with COUNT whose last start is known is the same rule without COUNT, ended there, and so can
    // start anywhere.
    if (rule.count != 0 && ruleLast) {
      rule.count = 0;
      until = std::min(until, *ruleLast + kSecond);
    }
    // A rule from another zone repeats on that zone's clock (its summer time included), then comes back here.
    icaltimezone* zone = ruleZone(set, allDay);
    double ruleFirst = zone ? localToZone(first, zone) : first;
    RuleGuard guard{icalrecur_iterator_new(rule, toIcal(ruleFirst, allDay))};
    if (guard.iterator) {
      // Jump ahead when the rule allows it (not with COUNT, whose numbering starts at the first occurrence);
      // a day early, since the zones may differ by up to a day.
      if (rule.count == 0 && from - 1 > first)
        icalrecur_iterator_set_start(guard.iterator, toIcal(zone ? localToZone(from, zone) - 1 : from, allDay));
      more = true;  // until the rule ends or passes UNTIL within the walk
      for (size_t produced = 0; produced < limit * 4; ++produced) {
        icaltimetype t = icalrecur_iterator_next(guard.iterator);
        if (icaltime_is_null_time(t)) {
          more = false;
          break;
        }
        double start = zone ? zoneToLocal(t, zone) : fromIcal(t);
        if (start >= until + (zone ? 1 : 0)) {
          more = false;
          break;
        }
        if (start >= from && start < until) {
          if (starts.size() == limit) break;
          starts.push_back(start);
        }
      }
    }
    icalerror_clear_errno();
  } else if (first >= from && first < until) {
    starts.push_back(first);
  }
  for (double extra : set.extras)
    if (extra >= from && extra < until) starts.push_back(extra);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end(),
                           [](double a, double b) { return secondsOf(a) == secondsOf(b); }),
               starts.end());
  // Exceptions by day (all-day series) or to the second, sorted once: a long list costs log n per start.
  auto keyOf = [allDay](double date) { return allDay ? static_cast<long long>(dayOf(date)) : secondsOf(date); };
  std::vector<long long> excluded;
  excluded.reserve(set.exceptions.size());
  for (double ex : set.exceptions) excluded.push_back(keyOf(ex));
  std::sort(excluded.begin(), excluded.end());
  starts.erase(std::remove_if(starts.begin(), starts.end(),
                              [&](double start) { return std::binary_search(excluded.begin(), excluded.end(), keyOf(start)); }),
               starts.end());
  if (cut) *cut = more;
  return starts;
}

std::optional<double> ruleLastStart(double first, const RecurrenceSet& set, bool allDay, size_t limit) {
  ParsedRule parsed(set.rule);
  if (!parsed.valid || !unsupported(parsed).empty()) return first;  // held as its first occurrence
  const icalrecurrencetype& rule = parsed.rule;
  icaltimezone* zone = ruleZone(set, allDay);
  if (rule.count == 0) {
    if (icaltime_is_null_time(rule.until)) return std::nullopt;
    // UNTIL in UTC, as a date (its whole day) or on the rule's clock; a day later covers every reading.
    icaltimetype until = rule.until;
    double last = until.is_date ? makeDate({until.year, until.month, until.day}) + 1
                  : icaltime_is_utc(until) ? zoneToLocal(until, icaltimezone_get_utc_timezone())
                  : zone                   ? zoneToLocal(until, zone)
                                           : fromIcal(until);
    return std::max(first, last + 1);
  }
  RuleGuard guard{icalrecur_iterator_new(rule, toIcal(zone ? localToZone(first, zone) : first, allDay))};
  double last = first;
  for (size_t produced = 0; guard.iterator; ++produced) {
    if (produced == limit) {
      icalerror_clear_errno();
      return std::nullopt;
    }
    icaltimetype t = icalrecur_iterator_next(guard.iterator);
    if (icaltime_is_null_time(t)) break;
    last = std::max(last, zone ? zoneToLocal(t, zone) : fromIcal(t));
  }
  icalerror_clear_errno();
  return last;
}

std::vector<double> parseDateList(const std::wstring& text) {
  std::vector<double> dates;
  std::string all = device::narrow(text);
  size_t at = 0;
  while (at <= all.size()) {
    size_t comma = all.find(',', at);
    if (comma == std::string::npos) comma = all.size();
    std::string item = all.substr(at, comma - at);
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (auto date = parseIsoDate(item)) dates.push_back(*date);
    at = comma + 1;
  }
  return dates;
}

std::wstring formatDateList(const std::vector<double>& dates) {
  std::string text;
  for (double d : dates) {
    if (!text.empty()) text += ',';
    text += formatDateTime(d);
  }
  return device::widen(text);
}

}  // namespace pim
