// Restrictions of Find and Restrict: "[Property] op value" joined by AND (binding tighter) and OR, with parentheses.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objstore/store.h"
#include "pim/schema.h"

namespace pim {

// What a restriction is tested against: a record, or one occurrence of a recurring record.
struct Candidate {
  const objstore::StoredRecord* record = nullptr;
  CEOID oid = 0;
  bool isRecurring = false;
  std::optional<double> start;  // an occurrence's own times, over the record's
  std::optional<double> end;
};

// The range of appointment times a restriction can hold for, so a query visits only that part of the index.
struct TimeBounds {
  std::optional<double> startBefore;  // every match starts before this
  std::optional<double> endFrom;      // every match ends at or after this
  std::optional<CEOID> oid;           // every match has this identifier
};

struct RestrictionNode;

class Restriction {
 public:
  // nullopt with the reason when the text is malformed or names what KIND lacks.
  static std::optional<Restriction> parse(Kind kind, std::wstring_view text, std::string* error);
  Restriction(Restriction&&) noexcept;
  Restriction& operator=(Restriction&&) noexcept;
  ~Restriction();

  bool matches(const Candidate& candidate) const;
  TimeBounds bounds() const;
  // Whether it holds for every item whatever its properties: it compares only [Oid] and [IsRecurring], and
  // holds for each of their values ("[Oid] <> 0 OR [Oid] = 0"). A query then tests no item.
  bool holdsForEvery() const { return holdsForEvery_; }

 private:
  Restriction();
  std::unique_ptr<RestrictionNode> root_;
  bool holdsForEvery_ = false;
};

}  // namespace pim
