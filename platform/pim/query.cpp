// The query engine. Appointments of up to a day are indexed by start with the longest duration kept, so a
// range query visits about log n + k records; longer ones are few and visited by every query; recurring ones
// are expanded within the range the restriction bounds.
#include "pim/query.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "objstore/service.h"
#include "pim/ole_date.h"
#include "pim/recurrence.h"

namespace pim {
namespace {

// The times a recurring series can occupy, worked out once when it is indexed: a query range outside them
// skips the series without expanding it.
struct SeriesSpan {
  double earliestStart = 0;
  std::optional<double> latestEnd;  // none: the rule has no end
  std::optional<double> ruleLast;   // the rule's own last start, so a rule with COUNT expands from the range
};

// The starts of a series within one range, as expandStarts gave them: the Today screen asks the same days
// at each of its loads.
struct Expansion {
  double from = 0;
  double until = 0;
  std::vector<double> starts;
  bool cut = false;
};
constexpr size_t kExpansionsKept = 16;  // ranges kept per series, the oldest going first

// Start order, ties in identifier order: how a query hands out appointments.
constexpr auto placedBefore = [](const Found& a, const Found& b) {
  return a.start != b.start ? a.start < b.start : a.oid < b.oid;
};

struct AppointmentIndex {
  uint64_t generation = ~uint64_t(0);
  CEOID database = 0;
  std::multimap<double, CEOID> byStart;  // single appointments of at most a day
  double longest = 0;                    // longest duration among them, in days (only grows: a bound)
  std::vector<CEOID> longer;             // single appointments of more than a day (few), visited by every query
  std::vector<CEOID> recurring;
  std::unordered_map<CEOID, SeriesSpan> spanOf;  // of each recurring series
  std::unordered_map<CEOID, double> startOf;  // where each appointment of byStart sits
  std::unordered_map<CEOID, std::deque<Expansion>> expansions;  // of recurring series, dropped when one changes
  // Every appointment as an unbounded query yields it, in start order with ties in identifier order. The records
  // are the database's own: the index follows every change of one, and a new generation of the whole database
  // (a reload) rebuilds it.
  std::vector<Found> inOrder;
};

class IndexCache : public device::Component {
 public:
  AppointmentIndex appointments;
  // A list given back, filled again by the next query: a pass over a folder of ten thousand items would
  // otherwise fill a hundred pages the process never touched.
  std::vector<Found> spare;
};

// An empty list for up to WANTED items, the one given back when there is one. A list made anew has room for a
// quarter more, so that the next folder's fits in it too.
std::vector<Found> reusedList(size_t wanted) {
  std::vector<Found> list;
  list.swap(device::current().component<IndexCache>().spare);
  list.clear();
  if (list.capacity() < wanted) {
    std::vector<Found>().swap(list);
    list.reserve(wanted + wanted / 4);
  }
  return list;
}

// A record written through the database API may hold any double; what is not a date reads as the fallback.
double asDate(double value, double fallback) {
  return std::isfinite(value) && std::fabs(value) < kNoDate * 4 ? value : fallback;
}

double propertyDate(const objstore::StoredRecord& r, CEPROPID id, double fallback) {
  auto p = r.property(id);
  return p ? asDate(p->real, fallback) : fallback;
}

bool propertyFlag(const objstore::StoredRecord& r, CEPROPID id) {
  auto p = r.property(id);
  return p && p->number != 0;
}

RecurrenceSet recurrenceOf(const objstore::StoredRecord& r) {
  RecurrenceSet set;
  if (auto p = r.property(kRecurrenceRule)) set.rule = device::narrow(p->text);
  if (auto p = r.property(kExceptionDates)) set.exceptions = parseDateList(p->text);
  if (auto p = r.property(kExtraDates)) set.extras = parseDateList(p->text);
  if (auto p = r.property(kRecurrenceZone)) set.zone = device::narrow(p->text);
  return set;
}

// What every query and the index need of an appointment, read in one pass over its stored form.
struct AppointmentShape {
  double start = 0;
  double end = 0;
  bool recurring = false;
};

AppointmentShape shapeOf(const objstore::StoredRecord& record) {
  std::optional<double> start, end;
  std::optional<bool> rule;
  bool extraDates = false;
  const uint8_t* at = record.data();
  const uint8_t* last = at + record.encodedSize();
  objstore::EncodedProperty p;
  while (at < last && nextEncodedProperty(at, last, &p)) {
    if (p.id == kStart && !start) start = p.real();
    else if (p.id == kEnd && !end) end = p.real();
    else if (p.id == kRecurrenceRule && !rule) rule = p.size > 0;
    else if (p.id == kExtraDates) extraDates = true;
  }
  AppointmentShape shape;
  shape.start = start ? asDate(*start, 0) : 0;
  shape.end = end ? asDate(*end, shape.start) : shape.start;
  shape.recurring = rule.value_or(false) || extraDates;
  return shape;
}

// A day of slack on each side covers all-day occurrences (which start at midnight) and other zones' clocks.
SeriesSpan seriesSpan(const objstore::StoredRecord& record) {
  double start = propertyDate(record, kStart, 0), end = propertyDate(record, kEnd, start);
  RecurrenceSet set = recurrenceOf(record);
  SeriesSpan span;
  span.earliestStart = start;
  for (double extra : set.extras) span.earliestStart = std::min(span.earliestStart, extra);
  span.earliestStart -= 1;
  span.ruleLast = set.rule.empty() ? std::optional(start) : ruleLastStart(start, set, propertyFlag(record, kAllDay));
  if (span.ruleLast) {
    double last = *span.ruleLast;
    for (double extra : set.extras) last = std::max(last, extra);
    span.latestEnd = last + std::max(0.0, end - start) + 1;
  }
  return span;
}

// Puts PLACED in its place in the ordered list, where it moves from FROM (the end: a new one). Only the entries
// between the two places move: a change moves an appointment by a little, not past the whole list.
void placeInOrder(std::vector<Found>& list, std::vector<Found>::iterator from, const Found& placed) {
  auto to = std::upper_bound(list.begin(), list.end(), placed, placedBefore);
  if (from == list.end()) {
    list.insert(to, placed);
  } else if (to > from) {
    std::rotate(from, from + 1, to);
    *(to - 1) = placed;
  } else {
    std::rotate(to, from, from + 1);
    *to = placed;
  }
}

// Indexing an appointment reads its times, whether it recurs, and how (a series only). A rebuild puts the
// appointments in order once all are in (FROM nullopt); a change puts it in its place, moved from *FROM.
void indexAppointment(AppointmentIndex& index, CEOID oid, const objstore::StoredRecord& record,
                      std::optional<std::vector<Found>::iterator> from) {
  const AppointmentShape shape = shapeOf(record);
  const Found placed{oid, shape.recurring, false, shape.start, shape.end, &record};
  if (from)
    placeInOrder(index.inOrder, *from, placed);
  else
    index.inOrder.push_back(placed);
  if (shape.recurring) {
    index.recurring.push_back(oid);
    index.spanOf[oid] = seriesSpan(record);
    return;
  }
  const double start = shape.start, end = shape.end;
  if (end - start > 1) {
    index.longer.push_back(oid);
    return;
  }
  index.byStart.emplace(start, oid);
  index.startOf[oid] = start;
  index.longest = std::max(index.longest, end - start);
}

// Where OID is in the ordered list (the end: not there). An appointment of up to a day is found by its start,
// the others (few) are looked for.
std::vector<Found>::iterator orderedEntry(AppointmentIndex& index, CEOID oid) {
  auto at = index.startOf.find(oid);
  auto entry = index.inOrder.end();
  if (at != index.startOf.end()) {
    Found key;
    key.oid = oid;
    key.start = at->second;
    entry = std::lower_bound(index.inOrder.begin(), index.inOrder.end(), key, placedBefore);
  } else {
    entry = std::find_if(index.inOrder.begin(), index.inOrder.end(), [&](const Found& p) { return p.oid == oid; });
  }
  return entry != index.inOrder.end() && entry->oid == oid ? entry : index.inOrder.end();
}

// Takes OID out of every list but the ordered one.
void unindexAppointment(AppointmentIndex& index, CEOID oid) {
  auto at = index.startOf.find(oid);
  if (at != index.startOf.end()) {
    auto [first, last] = index.byStart.equal_range(at->second);
    for (auto it = first; it != last; ++it)
      if (it->second == oid) {
        index.byStart.erase(it);
        break;
      }
    index.startOf.erase(at);
    return;
  }
  std::erase(index.longer, oid);
  if (index.spanOf.erase(oid)) std::erase(index.recurring, oid);
  index.expansions.erase(oid);
}

// The starts of a series in [FROM, UNTIL), expanded once per range while the series is unchanged.
const Expansion& expansionOf(AppointmentIndex& index, CEOID oid, const objstore::StoredRecord& record, double start,
                             double from, double until, const SeriesSpan& span) {
  std::deque<Expansion>& kept = index.expansions[oid];
  for (const Expansion& e : kept)
    if (e.from == from && e.until == until) return e;
  if (kept.size() == kExpansionsKept) kept.pop_front();
  Expansion& e = kept.emplace_back();
  e.from = from;
  e.until = until;
  e.starts = expandStarts(start, recurrenceOf(record), from, until, propertyFlag(record, kAllDay), kExpansionLimit,
                          &e.cut, span.ruleLast);
  return e;
}

// The index as of the database's last change: a few changed records are moved, anything more rebuilds it.
AppointmentIndex& appointmentIndex(const objstore::Database& db) {
  AppointmentIndex& index = device::current().component<IndexCache>().appointments;
  std::vector<CEOID> changed;
  if (index.database == db.oid && db.changesSince(index.generation, &changed)) {
    for (CEOID oid : changed) {
      auto entry = orderedEntry(index, oid);
      unindexAppointment(index, oid);
      auto record = db.records.find(oid);
      if (record != db.records.end()) indexAppointment(index, oid, record->second, entry);
      else if (entry != index.inOrder.end()) index.inOrder.erase(entry);
    }
    index.generation = db.generation;
    return index;
  }
  index = AppointmentIndex{};
  index.database = db.oid;
  index.generation = db.generation;
  index.inOrder.reserve(db.records.size());
  for (const auto& [oid, record] : db.inOrder()) indexAppointment(index, oid, *record, std::nullopt);
  std::sort(index.inOrder.begin(), index.inOrder.end(), placedBefore);
  return index;
}

// The index when it can follow the database without a rebuild; nullptr otherwise.
AppointmentIndex* followingIndex(const objstore::Database& db) {
  const AppointmentIndex& index = device::current().component<IndexCache>().appointments;
  std::vector<CEOID> changed;
  if (index.database != db.oid || !db.changesSince(index.generation, &changed)) return nullptr;
  return &appointmentIndex(db);
}

double today() {
  SYSTEMTIME now = device::clock().localTime();
  return makeDate({now.wYear, now.wMonth, now.wDay});
}

// SPAN, when known, lets a series outside the expansion range go without expanding it. *CUT is set when a
// series had more occurrences in the range than one expansion yields.
void addAppointment(std::vector<Found>& out, const Restriction* restriction, CEOID oid,
                    const objstore::StoredRecord& record, bool includeRecurrences, const TimeBounds& bounds,
                    AppointmentIndex* index, const SeriesSpan* span, bool* cut) {
  const AppointmentShape shape = shapeOf(record);
  const double start = shape.start, end = shape.end;
  const bool recurring = shape.recurring;
  if (!recurring || !includeRecurrences) {
    Candidate c{&record, oid, recurring, std::nullopt, std::nullopt};
    if (!restriction || restriction->matches(c)) out.push_back({oid, recurring, false, start, end, &record});
    return;
  }
  double duration = std::max(0.0, end - start);
  double from = bounds.endFrom ? *bounds.endFrom - duration - kSecond : today() - kHorizonDaysBack;
  double until = bounds.startBefore ? *bounds.startBefore : today() + kHorizonDaysAhead;
  if (span && (span->earliestStart >= until || (span->latestEnd && *span->latestEnd < from + duration))) return;
  bool seriesCut = false;
  std::vector<double> expanded;
  const std::vector<double>* starts = &expanded;
  if (index && span) {
    const Expansion& e = expansionOf(*index, oid, record, start, from, until, *span);
    starts = &e.starts;
    seriesCut = e.cut;
  } else {
    expanded = expandStarts(start, recurrenceOf(record), from, until, propertyFlag(record, kAllDay), kExpansionLimit,
                            &seriesCut, span ? span->ruleLast : std::nullopt);
  }
  if (seriesCut && cut) *cut = true;
  for (double s : *starts) {
    Candidate c{&record, oid, true, s, s + duration};
    if (!restriction || restriction->matches(c)) out.push_back({oid, true, true, s, s + duration, &record});
  }
}

// ITEMS, in identifier order, put in start order (ties stay in identifier order). The sort moves small keys,
// not whole items: a folder of ten thousand appointments is sorted at every pass over it.
void sortByStart(std::vector<Found>& items) {
  struct Key {
    double start;
    uint32_t at;
  };
  std::vector<Key> keys(items.size());
  for (size_t i = 0; i < items.size(); ++i) keys[i] = {items[i].start, static_cast<uint32_t>(i)};
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.start < b.start; });
  std::vector<Found> sorted;
  sorted.reserve(items.size());
  for (const Key& key : keys) sorted.push_back(items[key.at]);
  items.swap(sorted);
}

}  // namespace

objstore::Store* openStore() { return objstore::service().freshStore(); }

const objstore::Database* itemDatabase(Kind kind) {
  objstore::Store* store = openStore();
  return store ? store->findDatabase(databaseName(kind)) : nullptr;
}

void recycle(std::vector<Found> list) {
  // Allocates nothing (a collection gives its list back as it goes): a device without the cache keeps none.
  IndexCache* cache = device::Device::isOpen() ? device::current().findComponent<IndexCache>() : nullptr;
  if (cache && list.capacity() > cache->spare.capacity()) cache->spare.swap(list);
}

std::vector<Found> query(Kind kind, const Restriction* restriction, bool includeRecurrences, bool* cut) {
  std::vector<Found> out;
  if (cut) *cut = false;
  const objstore::Database* db = itemDatabase(kind);
  if (!db) return out;
  TimeBounds bounds = restriction ? restriction->bounds() : TimeBounds{};
  // One that holds for every item is not tested item by item.
  if (restriction && restriction->holdsForEvery()) restriction = nullptr;

  if (bounds.oid) {
    auto it = db->records.find(*bounds.oid);
    if (it == db->records.end()) return out;
    if (kind == Kind::Appointment) {
      AppointmentIndex& index = appointmentIndex(*db);
      auto span = index.spanOf.find(it->first);
      addAppointment(out, restriction, it->first, it->second, includeRecurrences, bounds, &index,
                     span == index.spanOf.end() ? nullptr : &span->second, cut);
    } else if (!restriction || restriction->matches({&it->second, it->first, false, std::nullopt, std::nullopt})) {
      out.push_back({it->first, false, false, 0, 0, &it->second});
    }
    return out;
  }

  // A restriction reads the properties it compares, one at a time from the stored form.
  if (kind != Kind::Appointment) {
    const std::vector<objstore::Database::Listed>& records = db->inOrder();
    out = reusedList(records.size());
    for (const auto& [oid, record] : records)
      if (!restriction || restriction->matches({record, oid, false, std::nullopt, std::nullopt}))
        out.push_back({oid, false, false, 0, 0, record});
    return out;
  }

  if (!includeRecurrences && !bounds.startBefore && !bounds.endFrom) {
    // Every appointment, as the index (when there is one to follow) keeps them in order.
    if (const AppointmentIndex* index = restriction ? nullptr : followingIndex(*db)) {
      out = reusedList(index->inOrder.size());
      out.assign(index->inOrder.begin(), index->inOrder.end());
      return out;
    }
    // Nothing to expand and no range to look up: every record in turn, then in the order of the index.
    out.reserve(db->records.size());
    for (const auto& [oid, record] : db->records)
      addAppointment(out, restriction, oid, record, false, bounds, nullptr, nullptr, cut);
    sortByStart(out);
    return out;
  }

  AppointmentIndex& index = appointmentIndex(*db);
  auto first = bounds.endFrom ? index.byStart.lower_bound(*bounds.endFrom - index.longest - kSecond)
                              : index.byStart.begin();
  auto last = bounds.startBefore ? index.byStart.lower_bound(*bounds.startBefore) : index.byStart.end();
  if (bounds.startBefore && first != index.byStart.end() && first->first >= *bounds.startBefore) first = last;
  for (auto it = first; it != last; ++it) {
    auto record = db->records.find(it->second);
    if (record != db->records.end())
      addAppointment(out, restriction, it->second, record->second, includeRecurrences, bounds, nullptr, nullptr, cut);
  }
  for (CEOID oid : index.longer) {
    auto record = db->records.find(oid);
    if (record != db->records.end())
      addAppointment(out, restriction, oid, record->second, includeRecurrences, bounds, nullptr, nullptr, cut);
  }
  for (CEOID oid : index.recurring) {
    auto record = db->records.find(oid);
    if (record != db->records.end())
      addAppointment(out, restriction, oid, record->second, includeRecurrences, bounds, &index, &index.spanOf.at(oid),
                     cut);
  }
  std::stable_sort(out.begin(), out.end(), placedBefore);
  return out;
}

}  // namespace pim
