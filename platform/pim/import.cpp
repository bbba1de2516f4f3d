// The import transaction: read every file, match items to earlier imports by UID, commit once.
#include "pim/import.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "kernel/wide_text.h"
#include "objstore/service.h"
#include "pim/query.h"
#include "pim/writer.h"

namespace pim {
namespace {

constexpr size_t kProgressStep = 500;        // items: a file this large reports what it read
constexpr size_t kLargeFileBytes = 256 * 1024;  // a file this large reports that its reading begins

// A stable digest of an item's fields, the key of items that carry no UID.
std::string digestOf(const ImportedItem& item) {
  uint64_t hash = 1469598103934665603ULL;
  for (uint8_t b : item.fields) hash = (hash ^ b) * 1099511628211ULL;
  hash ^= uint64_t(item.kind);
  char text[32];
  std::snprintf(text, sizeof text, "digest:%016llx", static_cast<unsigned long long>(hash));
  return text;
}

using UidIndex = std::vector<std::pair<std::string, CEOID>>;  // sorted by UID

// The items of earlier imports of one database by UID; of one UID the newest record.
UidIndex uidsOf(const objstore::Database& db) {
  UidIndex index;
  for (const auto& [oid, record] : db.records)
    record.read(std::span<const CEPROPID>(&kUid, 1), [&, oid = oid](const objstore::Record& r) {
      if (const auto* uid = objstore::findProperty(r, kUid)) index.emplace_back(device::narrow(uid->text), oid);
    });
  std::stable_sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return index;
}

CEOID findUid(const UidIndex& index, const std::string& uid) {
  auto after = std::upper_bound(index.begin(), index.end(), uid,
                                [](const std::string& u, const auto& entry) { return u < entry.first; });
  return after != index.begin() && std::prev(after)->first == uid ? std::prev(after)->second : 0;
}

// Where each item goes: the items of one kind and UID become one write at the first one's place, with the
// last one's fields. The index of the item whose fields a write takes, or kMerged for the later ones.
constexpr size_t kMerged = ~size_t(0);
std::vector<size_t> writesOf(const std::vector<ImportedItem>& items) {
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return items[a].kind != items[b].kind ? items[a].kind < items[b].kind : items[a].uid < items[b].uid;
  });
  std::vector<size_t> source(items.size());
  for (size_t first = 0; first < order.size();) {
    size_t last = first;
    while (last + 1 < order.size() && items[order[last + 1]].kind == items[order[first]].kind &&
           items[order[last + 1]].uid == items[order[first]].uid)
      ++last;
    source[order[first]] = order[last];
    for (size_t k = first + 1; k <= last; ++k) source[order[k]] = kMerged;
    first = last + 1;
  }
  return source;
}

}  // namespace

ImportedItem ItemDraft::packed() && {
  ImportedItem item;
  item.kind = kind;
  item.fields = objstore::encodeRecord(properties);
  item.uid = device::narrow(uid);
  item.categories = std::move(categories);
  return item;
}

bool importFiles(const std::vector<std::filesystem::path>& files, ImportSummary* summary, std::string* error,
                 const ImportProgress& progress, bool strict) {
  std::vector<ImportedItem> items;
  ReadNotes notes;
  notes.strict = strict;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      *error = file.string() + ": cannot be read";
      return false;
    }
    std::error_code sizeError;
    uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (progress && !sizeError && size >= kLargeFileBytes) progress(file.string() + ": reading");
    // Read straight into one string: the readers stream over it.
    std::string text;
    if (!sizeError) text.reserve(size_t(size));
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string extension = file.extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    size_t before = items.size();
    bool ok;
    if (extension == ".ics" || extension == ".ical" || extension == ".ifb")
      ok = readCalendar(text, file.string(), &items, &notes, error);
    else if (extension == ".vcf" || extension == ".vcard")
      ok = readContacts(text, file.string(), &items, &notes, error);
    else {
      *error = file.string() + ": not an .ics or .vcf file";
      return false;
    }
    if (!ok) return false;
    if (progress && items.size() - before >= kProgressStep)
      progress(file.string() + ": " + std::to_string(items.size() - before) + " items read");
  }

  objstore::Store* store = openStore();
  if (!store) {
    *error = "the object store cannot be opened";
    return false;
  }
  std::map<Kind, CEOID> databases;
  std::map<Kind, UidIndex> known;
  for (Kind kind : {Kind::Appointment, Kind::Task, Kind::Contact}) {
    const objstore::Database* db = itemDatabase(kind);
    if (!db) {
      *error = "the object store lacks the " + std::string(kindName(kind)) + " database";
      return false;
    }
    databases[kind] = db->oid;
    known[kind] = uidsOf(*db);
  }
  // Categories join the fields before a digest is taken of them; the names are remembered for the categories
  // database.
  std::vector<std::wstring> categories;
  for (ImportedItem& item : items) {
    if (!item.categories.empty()) {
      std::wstring joined;
      for (const auto& name : item.categories) joined += (joined.empty() ? L"" : L", ") + name;
      objstore::appendEncoded(item.fields, objstore::textProperty(kCategories, joined));
      categories.insert(categories.end(), item.categories.begin(), item.categories.end());
      std::vector<std::wstring>().swap(item.categories);
    }
    if (item.uid.empty()) item.uid = digestOf(item);
  }
  std::vector<size_t> source = writesOf(items);
  std::vector<objstore::Change> changes;
  changes.reserve(items.size() - size_t(std::count(source.begin(), source.end(), kMerged)));
  ImportSummary counts;
  for (size_t i = 0; i < items.size(); ++i) {
    if (source[i] == kMerged) continue;
    ImportedItem& item = items[i];
    objstore::Change change;
    change.kind = objstore::Change::Kind::Replace;
    change.database = databases[item.kind];
    change.record = findUid(known[item.kind], item.uid);
    // The fields of the last item of this UID, with the UID; let go of as the batch is built.
    ImportedItem& last = items[source[i]];
    change.encoded = std::move(last.fields);
    objstore::appendEncoded(change.encoded, objstore::textProperty(kUid, device::widen(last.uid)));
    (change.record ? counts.updated : counts.created)++;
    (item.kind == Kind::Appointment ? counts.appointments : item.kind == Kind::Task ? counts.tasks : counts.contacts)++;
    changes.push_back(std::move(change));
  }
  std::vector<ImportedItem>().swap(items);
  known.clear();
  addMissingCategories(categories, &changes);
  if (progress && changes.size() >= kProgressStep) progress("writing " + std::to_string(changes.size()) + " records");
  std::vector<CEOID> oids;
  if (!objstore::service().commit(std::move(changes), &oids, error)) {
    *error = "the import was not written: " + *error;
    return false;
  }
  counts.skipped = notes.skipped;
  counts.warnings = std::move(notes.warnings);
  *summary = std::move(counts);
  return true;
}

}  // namespace pim
