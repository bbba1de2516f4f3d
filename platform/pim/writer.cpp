// Item writes through the object store service, with new category names recorded alongside.
#include "pim/writer.h"

#include <set>

#include "kernel/wide_text.h"
#include "objstore/service.h"
#include "pim/query.h"

namespace pim {

std::vector<std::wstring> splitCategories(const std::wstring& text) {
  std::vector<std::wstring> names;
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = text.find(L',', at);
    if (comma == std::wstring::npos) comma = text.size();
    std::wstring name = text.substr(at, comma - at);
    size_t b = name.find_first_not_of(L" \t"), e = name.find_last_not_of(L" \t");
    if (b != std::wstring::npos) names.push_back(name.substr(b, e - b + 1));
    at = comma + 1;
  }
  return names;
}

void addMissingCategories(const std::vector<std::wstring>& names, std::vector<objstore::Change>* changes) {
  objstore::Store* store = openStore();
  const objstore::Database* db = store ? store->findDatabase(L"\\Categories Database") : nullptr;
  if (!db) return;
  std::set<std::wstring> known;
  for (const auto& [oid, record] : db->records)
    for (const auto& p : record.value())
      if (p.type() == CEVT_LPWSTR) known.insert(device::foldCase(p.text));
  for (const auto& change : *changes)
    if (change.database == db->oid)
      for (const auto& p : change.properties) known.insert(device::foldCase(p.text));
  for (const auto& name : names) {
    if (!known.insert(device::foldCase(name)).second) continue;
    objstore::Change add;
    add.database = db->oid;
    add.properties.push_back(objstore::textProperty(kCategoryName, name));
    changes->push_back(std::move(add));
  }
}

CEOID saveItem(Kind kind, CEOID oid, const objstore::Record& set, const std::vector<CEPROPID>& removed,
               std::string* error) {
  const objstore::Database* db = itemDatabase(kind);
  if (!db) {
    *error = "the object store cannot be opened";
    return 0;
  }
  std::vector<objstore::Change> changes(1);
  changes[0].database = db->oid;
  changes[0].record = oid;
  changes[0].properties = set;
  changes[0].removed = removed;
  if (const auto* categories = objstore::findProperty(set, kCategories))
    addMissingCategories(splitCategories(categories->text), &changes);
  std::vector<CEOID> oids;
  if (!objstore::service().commit(changes, &oids, error) || oids.empty()) return 0;
  return oids.front();
}

bool deleteItem(Kind kind, CEOID oid, std::string* error) {
  const objstore::Database* db = itemDatabase(kind);
  if (!db || !db->records.count(oid)) {
    *error = "no " + std::string(kindName(kind)) + " " + std::to_string(oid);
    return false;
  }
  objstore::Change change;
  change.kind = objstore::Change::Kind::Delete;
  change.database = db->oid;
  change.record = oid;
  std::vector<CEOID> oids;
  return objstore::service().commit({change}, &oids, error);
}

}  // namespace pim
