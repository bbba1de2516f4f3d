// Queries over the three item databases: restriction matches through indexes kept per database.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "objstore/store.h"
#include "pim/restriction.h"
#include "pim/schema.h"

namespace pim {

// One item a query yields: a record, or one occurrence of a recurring appointment with its own times.
struct Found {
  CEOID oid = 0;
  bool isRecurring = false;
  bool isOccurrence = false;
  double start = 0;  // appointments: the item's or the occurrence's times
  double end = 0;
  const objstore::StoredRecord* stored = nullptr;  // the record as the query saw it (until the database changes)
};

// Recurrences of an unbounded query are expanded this far around the device's today.
constexpr double kHorizonDaysBack = 366;
constexpr double kHorizonDaysAhead = 731;

// The store of the open device (refreshed with others' commits); nullptr when it cannot be opened.
objstore::Store* openStore();
const objstore::Database* itemDatabase(Kind kind);

// Every item of KIND that RESTRICTION (none: every item) holds for. Appointments come in start order,
// other items in creation order. *CUT (when given) tells whether a series had more occurrences in the range
// than kExpansionLimit, which were left out.
std::vector<Found> query(Kind kind, const Restriction* restriction, bool includeRecurrences, bool* cut = nullptr);
// Takes back a list a query returned once its holder is done with it: the next query fills the same memory.
// Allocates nothing and throws nothing.
void recycle(std::vector<Found> list);

}  // namespace pim
