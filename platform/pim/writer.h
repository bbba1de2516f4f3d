// Writing items: every save and delete is one commit of the object store (and so notifies).
#pragma once
#include <string>
#include <vector>

#include "objstore/store.h"
#include "pim/schema.h"

namespace pim {

// The categories of a "A, B" text, trimmed, without empties.
std::vector<std::wstring> splitCategories(const std::wstring& text);
// Adds to CHANGES a record for every name the categories database lacks (and not already added).
void addMissingCategories(const std::vector<std::wstring>& names, std::vector<objstore::Change>* changes);

// Creates (oid 0) or updates an item: SET properties replaced, REMOVED dropped. Returns the identifier, 0 on failure.
CEOID saveItem(Kind kind, CEOID oid, const objstore::Record& set, const std::vector<CEPROPID>& removed,
               std::string* error);
bool deleteItem(Kind kind, CEOID oid, std::string* error);

}  // namespace pim
