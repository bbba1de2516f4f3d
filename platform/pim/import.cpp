// The import transaction: read every file, match items to earlier imports by UID, commit once.
#include "pim/import.h"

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
std::wstring digestOf(const ImportedItem& item) {
  std::vector<uint8_t> bytes = objstore::encodeRecord(item.properties);
  uint64_t hash = 1469598103934665603ULL;
  for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ULL;
  hash ^= uint64_t(item.kind);
  wchar_t text[32];
  std::swprintf(text, 32, L"digest:%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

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
  // Earlier imports by kind and UID.
  std::map<std::pair<Kind, std::wstring>, CEOID> known;
  std::map<Kind, CEOID> databases;
  for (Kind kind : {Kind::Appointment, Kind::Task, Kind::Contact}) {
    const objstore::Database* db = itemDatabase(kind);
    if (!db) {
      *error = "the object store lacks the " + std::string(kindName(kind)) + " database";
      return false;
    }
    databases[kind] = db->oid;
    for (const auto& [oid, record] : db->records)
      record.read([&, oid = oid](const objstore::Record& r) {
        if (const auto* uid = objstore::findProperty(r, kUid)) known[{kind, uid->text}] = oid;
      });
  }
  std::vector<objstore::Change> changes;
  std::map<std::pair<Kind, std::wstring>, size_t> inThisImport;
  std::vector<std::wstring> categories;
  ImportSummary counts;
  for (ImportedItem& item : items) {
    if (!item.categories.empty()) {
      std::wstring joined;
      for (const auto& name : item.categories) joined += (joined.empty() ? L"" : L", ") + name;
      item.properties.push_back(objstore::textProperty(kCategories, joined));
    }
    if (item.uid.empty()) item.uid = digestOf(item);
    item.properties.push_back(objstore::textProperty(kUid, item.uid));
    categories.insert(categories.end(), item.categories.begin(), item.categories.end());
    auto key = std::make_pair(item.kind, item.uid);
    auto again = inThisImport.find(key);
    if (again != inThisImport.end()) {  // the same item twice in this import: the later one wins
      changes[again->second].properties = item.properties;
      continue;
    }
    objstore::Change change;
    change.kind = objstore::Change::Kind::Replace;
    change.database = databases[item.kind];
    auto existing = known.find(key);
    change.record = existing == known.end() ? 0 : existing->second;
    change.properties = std::move(item.properties);
    change.properties.shrink_to_fit();  // a large import holds every item until its commit
    item = ImportedItem();
    (change.record ? counts.updated : counts.created)++;
    (item.kind == Kind::Appointment ? counts.appointments : item.kind == Kind::Task ? counts.tasks : counts.contacts)++;
    inThisImport[key] = changes.size();
    changes.push_back(std::move(change));
  }
  std::vector<ImportedItem>().swap(items);
  addMissingCategories(categories, &changes);
  if (progress && changes.size() >= kProgressStep) progress("writing " + std::to_string(changes.size()) + " records");
  std::vector<CEOID> oids;
  if (!objstore::service().commit(changes, &oids, error)) {
    *error = "the import was not written: " + *error;
    return false;
  }
  counts.skipped = notes.skipped;
  counts.warnings = std::move(notes.warnings);
  *summary = std::move(counts);
  return true;
}

}  // namespace pim
