// Recurring appointments: an RFC 5545 rule with exception and extra dates, expanded within a range.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pim {

struct RecurrenceSet {
  std::string rule;                  // RRULE value, e.g. "FREQ=DAILY;COUNT=10"
  std::vector<double> exceptions;    // EXDATE starts (local); an all-day series matches them by day
  std::vector<double> extras;        // RDATE starts (local)
  std::string zone;                  // the rule repeats in this zone's wall clock (an imported TZID); empty: local
};

// Whether RULE is a rule libical accepts; the reason otherwise.
bool validRule(const std::string& rule, std::string* error);

// The starts of the occurrences of a series beginning at FIRST whose start lies in [from, until), in order.
// At most `limit` starts are produced.
std::vector<double> expandStarts(double first, const RecurrenceSet& set, double from, double until,
                                 bool allDay, size_t limit = 20000);

// The latest start a series beginning at FIRST can have (extra dates included, exceptions ignored, so an upper
// bound); nullopt when its rule has no end (neither UNTIL nor COUNT) or runs past `limit` occurrences.
std::optional<double> lastStart(double first, const RecurrenceSet& set, bool allDay, size_t limit = 1000000);

// "YYYY-MM-DD HH:MM" lists as the store keeps them.
std::vector<double> parseDateList(const std::wstring& text);
std::wstring formatDateList(const std::vector<double>& dates);

}  // namespace pim
