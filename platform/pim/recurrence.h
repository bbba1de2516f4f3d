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

// Why the device cannot hold RULE as a series ("FREQ=SECONDLY is finer than daily"): it repeats more than
// once a day or counts in another calendar than the Gregorian one. Empty when it can.
std::string unsupportedRule(const std::string& rule);

// At most this many starts of one series are expanded for one query.
constexpr size_t kExpansionLimit = 20000;

// The starts of the occurrences of a series beginning at FIRST whose start lies in [from, until), in order.
// At most `limit` starts are produced; *cut (when given) tells whether more were left out. RULE_LAST, the
// rule's own last start (ruleLastStart), lets a rule with COUNT start at FROM instead of its first occurrence.
std::vector<double> expandStarts(double first, const RecurrenceSet& set, double from, double until,
                                 bool allDay, size_t limit = kExpansionLimit, bool* cut = nullptr,
                                 std::optional<double> ruleLast = std::nullopt);

// The last start of the series' rule alone: UNTIL's time (an upper bound) or, for COUNT, the start of its
// last occurrence; nullopt when the rule has no end or counts past `limit` occurrences.
std::optional<double> ruleLastStart(double first, const RecurrenceSet& set, bool allDay, size_t limit = 200000);

// "YYYY-MM-DD HH:MM" lists as the store keeps them.
std::vector<double> parseDateList(const std::wstring& text);
std::wstring formatDateList(const std::vector<double>& dates);

}  // namespace pim
