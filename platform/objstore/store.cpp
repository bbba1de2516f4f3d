// The store over SQLite: every batch is one IMMEDIATE transaction that also logs its changes, so other
// connections (other processes on the same device directory) can take them in by sequence number.
#include "objstore/store.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <sqlite3.h>

#include "kernel/wide_text.h"
#include "winerror.h"

namespace objstore {
namespace {

constexpr CEOID kFirstOid = 0x00010000;
constexpr size_t kLoadBlock = 64 * 1024;  // bytes of the blocks a load puts records into

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& bindText(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bindBlob(int index, const std::vector<uint8_t>& bytes) {
    sqlite3_bind_blob(stmt_, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  bool step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
  bool run() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
  int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string text(int column) const {
    const auto* t = sqlite3_column_text(stmt_, column);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(stmt_, column))) : "";
  }
  const uint8_t* blob(int column, size_t* size) const {
    *size = size_t(sqlite3_column_bytes(stmt_, column));
    return static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS databases(oid INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL,"
    " modified INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS records(oid INTEGER PRIMARY KEY, db INTEGER NOT NULL, props BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS changes(seq INTEGER PRIMARY KEY AUTOINCREMENT, db INTEGER NOT NULL,"
    " oid INTEGER NOT NULL, kind INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO meta(key, value) VALUES('next_oid', 65536);";

// The databases every new device carries.
const wchar_t* const kStandardDatabases[] = {L"Appointments Database", L"Tasks Database", L"Contacts Database",
                                             L"\\Categories Database"};

// The write transaction begun before it: rolled back unless committed, so neither a refused batch nor an
// exception inside one leaves the store's write lock taken.
class OpenTransaction {
 public:
  explicit OpenTransaction(sqlite3* db) : db_(db) {}
  ~OpenTransaction() {
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  OpenTransaction(const OpenTransaction&) = delete;
  OpenTransaction& operator=(const OpenTransaction&) = delete;
  void committed() { db_ = nullptr; }

 private:
  sqlite3* db_;
};

}  // namespace

StoredRecord StoredRecord::encoded(const uint8_t* data, size_t size) {
  // The index, the bytes and their count in one allocation.
  std::shared_ptr<uint8_t[]> block = std::make_shared_for_overwrite<uint8_t[]>(kIndexBytes + size);
  const PropertyIndex index = indexProperties(data, size).value_or(PropertyIndex{});
  std::memcpy(block.get(), &index, kIndexBytes);
  uint8_t* bytes = block.get() + kIndexBytes;
  std::copy_n(data, size, bytes);
  return encoded(RecordBytes(std::move(block), bytes), size);
}

StoredRecord StoredRecord::encoded(RecordBytes bytes, size_t size) {
  StoredRecord stored;
  stored.size_ = size;
  stored.encoded_ = std::move(bytes);
  return stored;
}

const Record& StoredRecord::value() const {
  // The bytes were checked when read from the file, so this decoding succeeds.
  if (!decoded_) decoded_ = std::make_shared<const Record>(decodeRecord(data(), size_).value_or(Record{}));
  return *decoded_;
}

std::optional<Property> StoredRecord::property(CEPROPID id) const {
  if (decoded_) {
    const Property* p = findProperty(*decoded_, id);
    return p ? std::optional(*p) : std::nullopt;
  }
  auto encoded = findEncodedProperty(data(), size_, id);
  return encoded ? std::optional(decodeProperty(*encoded)) : std::nullopt;
}

void Database::putRecord(CEOID oid, StoredRecord record) {
  size_t before = records.size();
  auto it = records.try_emplace(records.end(), oid);  // loading goes in identifier order, to the end
  if (records.size() == before) encodedBytes_ -= it->second.encodedSize();
  encodedBytes_ += record.encodedSize();
  it->second = std::move(record);
  if (records.size() == before) return;  // a record replaced keeps its place and its entry
  // A new record: added to the list when it goes at its end (an empty map's list is empty, whatever was listed).
  const bool listed = inOrderOf_ == &records || before == 0;
  inOrderOf_ = nullptr;
  if (!listed || (before > 0 && inOrder_.back().first > oid)) return;
  try {
    if (before == 0) inOrder_.clear();
    inOrder_.emplace_back(oid, &it->second);
    inOrderOf_ = &records;
  } catch (const std::bad_alloc&) {
    // The record is in; the list is made again when next asked for.
  }
}

void Database::eraseRecord(CEOID oid) {
  auto it = records.find(oid);
  if (it == records.end()) return;
  encodedBytes_ -= it->second.encodedSize();
  inOrderOf_ = nullptr;
  records.erase(it);
}

const std::vector<Database::Listed>& Database::inOrder() const {
  if (inOrderOf_ != &records) {
    inOrder_.clear();
    inOrder_.reserve(records.size());
    for (const auto& [oid, record] : records) inOrder_.emplace_back(oid, &record);
    inOrderOf_ = &records;
  }
  return inOrder_;
}

void* EntryPool::take(size_t size) {
  if (size_ == 0) size_ = size;
  if (size != size_ || size < sizeof(void*)) return ::operator new(size);
  if (given_) {
    void* entry = given_;
    given_ = *static_cast<void**>(entry);
    return entry;
  }
  if (used_ == capacity_) {
    const size_t capacity = std::min(kLargestBlock, capacity_ ? capacity_ * 2 : 16);
    // Entries are maps' nodes: operator new's alignment suits them.
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(capacity * size_));
    capacity_ = capacity;
    used_ = 0;
  }
  return blocks_.back().get() + size_ * used_++;
}

void EntryPool::give(void* entry, size_t size) {
  if (size != size_ || size < sizeof(void*)) {
    ::operator delete(entry);
    return;
  }
  *static_cast<void**>(entry) = given_;
  given_ = entry;
}

namespace {
std::atomic<uint64_t> handedOut{0};
}  // namespace

uint64_t newGeneration() { return ++handedOut; }

uint64_t lastGeneration() { return handedOut.load(std::memory_order_relaxed); }

void Database::recordChanged(CEOID record) {
  generation = newGeneration();
  recent_.emplace_back(generation, record);
  if (recent_.size() > kRecentChanges) {
    forgotten_ = recent_.front().first;
    recent_.pop_front();
  }
}

void Database::changedWhole() {
  generation = whole_ = newGeneration();
  recent_.clear();
}

bool Database::changesSince(uint64_t since, std::vector<CEOID>* changed) const {
  // SINCE must lie after the last change of the whole database, and every record change after it be remembered.
  if (since == generation) return true;
  if (since < whole_ || since < forgotten_ || since > generation) return false;
  auto first = std::upper_bound(recent_.begin(), recent_.end(), since,
                                [](uint64_t at, const std::pair<uint64_t, CEOID>& change) { return at < change.first; });
  for (auto it = first; it != recent_.end(); ++it) changed->push_back(it->second);
  return true;
}

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, std::string* error, int64_t keptChanges) {
  sqlite3* db = nullptr;
  // One connection per device, used by the device's thread alone: it needs none of SQLite's own locking.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    *error = "cannot open the object store " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  std::unique_ptr<Store> store(new Store(db, keptChanges));
  if (!store->layOut(error) || !store->loadAll(error)) {
    *error = "the object store " + file.string() + " cannot be used: " + *error;
    return nullptr;
  }
  return store;
}

Store::~Store() {
  sqlite3_finalize(versionQuery_);
  sqlite3_close(db_);
}

bool Store::exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = message ? message : "object store error";
  sqlite3_free(message);
  return false;
}

bool Store::layOut(std::string* error) {
  // WAL with full sync: a commit is on disk when it returns, and readers in other processes never block.
  if (!exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", error)) return false;
  if (!exec("BEGIN IMMEDIATE", error)) return false;
  if (!exec(kSchema, error)) {
    exec("ROLLBACK");
    return false;
  }
  Statement count(db_, "SELECT COUNT(*) FROM databases");
  bool fresh = count.step() && count.integer(0) == 0;
  if (fresh) {
    for (const wchar_t* name : kStandardDatabases) {
      CEOID oid;
      Statement insert(db_, "INSERT INTO databases(oid, name, type, modified) VALUES(?, ?, 0, 0)");
      if (!allocateOid(&oid) || !insert.bind(1, oid).bindText(2, device::narrow(name)).run()) {
        *error = "cannot lay out the object store";
        exec("ROLLBACK");
        return false;
      }
    }
  }
  return exec("COMMIT", error);
}

bool Store::loadAll(std::string* error) {
  databases_.clear();
  recordOwner_.clear();
  newGeneration();  // the records are gone, even if the load finds no database
  Statement seq(db_, "SELECT COALESCE(MAX(seq), 0) FROM changes");
  if (seq.step()) lastSeq_ = seq.integer(0);
  Statement dbs(db_, "SELECT oid, name, type, modified FROM databases ORDER BY oid");
  while (dbs.step()) {
    Database d;
    d.oid = CEOID(dbs.integer(0));
    d.name = device::widen(dbs.text(1));
    d.type = DWORD(dbs.integer(2));
    d.modified = dbs.integer(3);
    databases_[d.oid] = std::move(d);
  }
  // In identifier order, so each record goes to the end of its database's map. A database's bytes go one after
  // another into blocks of its own, so a pass over its records in identifier order reads memory in line; each
  // record keeps its block.
  struct Filling {
    std::shared_ptr<uint8_t[]> block;
    size_t used = 0;
    size_t size = 0;
  };
  std::map<CEOID, Filling> filling;
  Statement records(db_, "SELECT oid, db, props FROM records ORDER BY oid");
  while (records.step()) {
    size_t size;
    const uint8_t* data = records.blob(2, &size);
    auto owner = databases_.find(CEOID(records.integer(1)));
    // One walk over the bytes checks their form and indexes them.
    const std::optional<PropertyIndex> index = indexProperties(data, size);
    if (!index || owner == databases_.end()) {
      *error = "the object store holds a damaged record " + std::to_string(records.integer(0));
      return false;
    }
    CEOID oid = CEOID(records.integer(0));
    Filling& into = filling[owner->first];
    // Each record's index, then its bytes.
    const size_t taken = kIndexBytes + size;
    if (into.size - into.used < taken) {
      into.size = std::max(kLoadBlock, taken);
      into.block = std::make_shared_for_overwrite<uint8_t[]>(into.size);
      into.used = 0;
    }
    uint8_t* at = into.block.get() + into.used;
    std::memcpy(at, &*index, kIndexBytes);
    std::copy_n(data, size, at + kIndexBytes);
    into.used += taken;
    owner->second.putRecord(oid, StoredRecord::encoded(RecordBytes(into.block, at + kIndexBytes), size));
    recordOwner_.emplace_hint(recordOwner_.end(), oid, owner->first);
  }
  dataVersion_ = dataVersion();
  return true;
}

int64_t Store::dataVersion() {
  // The idle check asks between messages: the pragma is parsed once, and reset after each answer so that
  // it holds no read transaction open.
  if (!versionQuery_ && sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &versionQuery_, nullptr) != SQLITE_OK)
    return -1;
  const int64_t version = sqlite3_step(versionQuery_) == SQLITE_ROW ? sqlite3_column_int64(versionQuery_, 0) : -1;
  sqlite3_reset(versionQuery_);
  return version;
}

std::vector<ChangeEvent> Store::refresh() {
  std::vector<ChangeEvent> events;
  // data_version moves only when another connection committed, so an idle check costs one pragma.
  int64_t version = dataVersion();
  if (version == dataVersion_) return events;
  dataVersion_ = version;
  catchUp(&events);
  return events;
}

void Store::resync(std::vector<ChangeEvent>* events) {
  std::map<CEOID, std::pair<CEOID, StoredRecord>> before;
  for (const auto& [dbOid, d] : databases_)
    for (const auto& [oid, r] : d.records) before[oid] = {dbOid, r};
  std::string error;
  // The databases loaded (also those of a load that fails part way) have generations of their own.
  if (!loadAll(&error)) return;
  for (auto& [dbOid, d] : databases_) {
    for (const auto& [oid, r] : d.records) {
      auto old = before.find(oid);
      if (old == before.end()) events->push_back({dbOid, DB_CEOID_CREATED, oid});
      else if (old->second.second.value() != r.value()) events->push_back({dbOid, DB_CEOID_CHANGED, oid});
      if (old != before.end()) before.erase(old);
    }
  }
  for (const auto& [oid, entry] : before) events->push_back({entry.first, DB_CEOID_RECORD_DELETED, oid});
}

void Store::catchUp(std::vector<ChangeEvent>* events) {
  // The log keeps the newest changes only; a reader that fell behind them compares everything instead.
  Statement oldest(db_, "SELECT MIN(seq) FROM changes");
  if (oldest.step() && oldest.integer(0) > lastSeq_ + 1) {
    resync(events);
    return;
  }
  Statement changes(db_, "SELECT seq, db, oid, kind FROM changes WHERE seq > ? ORDER BY seq");
  changes.bind(1, lastSeq_);
  while (changes.step()) {
    lastSeq_ = changes.integer(0);
    ChangeEvent event{CEOID(changes.integer(1)), UINT(changes.integer(3)), CEOID(changes.integer(2))};
    if (event.oid == event.database) {
      reloadDatabase(event.database);
      continue;
    }
    if (event.kind == DB_CEOID_RECORD_DELETED) {
      auto owner = recordOwner_.find(event.oid);
      if (owner != recordOwner_.end()) {
        auto& d = databases_[owner->second];
        d.eraseRecord(event.oid);
        d.recordChanged(event.oid);
        recordOwner_.erase(owner);
      }
    } else if (!reloadRecord(event.oid)) {
      continue;  // gone again by a later change of the same batch
    }
    events->push_back(event);
  }
}

bool Store::reloadDatabase(CEOID oid) {
  Statement row(db_, "SELECT name, type, modified FROM databases WHERE oid = ?");
  row.bind(1, oid);
  if (!row.step()) return false;
  Database& d = databases_[oid];
  d.oid = oid;
  d.name = device::widen(row.text(0));
  d.type = DWORD(row.integer(1));
  d.modified = row.integer(2);
  d.changedWhole();
  return true;
}

bool Store::reloadRecord(CEOID oid) {
  Statement row(db_, "SELECT db, props FROM records WHERE oid = ?");
  row.bind(1, oid);
  if (!row.step()) return false;
  size_t size;
  const uint8_t* data = row.blob(1, &size);
  auto owner = databases_.find(CEOID(row.integer(0)));
  if (!isWellFormedRecord(data, size) || owner == databases_.end()) return false;
  owner->second.putRecord(oid, StoredRecord::encoded(data, size));
  owner->second.recordChanged(oid);
  recordOwner_[oid] = owner->first;
  return true;
}

const Database* Store::database(CEOID oid) const {
  auto it = databases_.find(oid);
  return it == databases_.end() ? nullptr : &it->second;
}

const Database* Store::findDatabase(std::wstring_view name) const {
  for (const auto& [oid, d] : databases_)
    if (device::equalsIgnoreCase(d.name, name)) return &d;
  return nullptr;
}

std::vector<CEOID> Store::databaseOids() const {
  std::vector<CEOID> oids;
  for (const auto& [oid, d] : databases_) oids.push_back(oid);
  return oids;
}

const Database* Store::databaseOfRecord(CEOID record) const {
  auto it = recordOwner_.find(record);
  return it == recordOwner_.end() ? nullptr : database(it->second);
}

const Record* Store::record(CEOID oid) const {
  const StoredRecord* stored = storedRecord(oid);
  return stored ? &stored->value() : nullptr;
}

const StoredRecord* Store::storedRecord(CEOID oid) const {
  const Database* d = databaseOfRecord(oid);
  if (!d) return nullptr;
  auto it = d->records.find(oid);
  return it == d->records.end() ? nullptr : &it->second;
}

bool Store::allocateOid(CEOID* oid) {
  // Identifiers are handed out once per volume, never again, whichever connection asks.
  Statement next(db_, "SELECT value FROM meta WHERE key = 'next_oid'");
  if (!next.step()) return false;
  int64_t value = next.integer(0);
  if (value < kFirstOid || value >= 0xFFFFFFFFLL) return false;
  Statement bump(db_, "UPDATE meta SET value = ? WHERE key = 'next_oid'");
  if (!bump.bind(1, value + 1).run()) return false;
  *oid = CEOID(value);
  return true;
}

bool Store::logChange(const ChangeEvent& event) {
  Statement log(db_, "INSERT INTO changes(db, oid, kind) VALUES(?, ?, ?)");
  return log.bind(1, event.database).bind(2, event.oid).bind(3, event.kind).run();
}

CEOID Store::createDatabase(const std::wstring& name, DWORD type, DWORD* error) {
  std::string reason;
  if (!exec("BEGIN IMMEDIATE", &reason)) {
    *error = ERROR_WRITE_FAULT;
    return 0;
  }
  OpenTransaction open(db_);
  std::vector<ChangeEvent> ignored;
  catchUp(&ignored);
  if (findDatabase(name)) {
    *error = ERROR_DUP_NAME;
    return 0;
  }
  CEOID oid = 0;
  Statement insert(db_, "INSERT INTO databases(oid, name, type, modified) VALUES(?, ?, ?, 0)");
  if (!allocateOid(&oid) || !insert.bind(1, oid).bindText(2, device::narrow(name)).bind(3, type).run() ||
      !logChange({oid, DB_CEOID_CREATED, oid}) || !exec("COMMIT")) {
    *error = ERROR_WRITE_FAULT;
    return 0;
  }
  open.committed();
  int64_t sequence = sqlite3_last_insert_rowid(db_);
  keepInStep([&] {
    Database& d = databases_[oid];
    d.oid = oid;
    d.name = name;
    d.type = type;
  });
  lastSeq_ = sequence;
  dataVersion_ = dataVersion();
  return oid;
}

bool Store::apply(std::vector<Change> changes, std::vector<CEOID>* oids, std::vector<ChangeEvent>* events,
                  std::string* error) {
  if (!exec("BEGIN IMMEDIATE", error)) return false;
  OpenTransaction open(db_);
  // Others' commits first, so merges build on the newest records and their events come before ours.
  catchUp(events);
  size_t firstOwn = events->size();
  // The batch works on copies; memory takes them only once the transaction is durable.
  // Kept as written to the file, so a large batch holds its records in their compact form.
  struct Touched {
    CEOID database = 0;
    std::optional<StoredRecord> value;  // none: deleted
  };
  std::map<CEOID, Touched> touched;
  auto current = [&](CEOID oid) -> const Record* {
    auto it = touched.find(oid);
    if (it != touched.end()) return it->second.value ? &it->second.value->value() : nullptr;
    return record(oid);
  };
  auto fail = [&](std::string why) {
    events->resize(firstOwn);
    *error = std::move(why);
    return false;
  };
  std::vector<CEOID> made;
  for (Change& change : changes) {
    const Database* d = database(change.database);
    if (!d) return fail("no database " + std::to_string(change.database));
    CEOID oid = change.record;
    UINT kind = DB_CEOID_CHANGED;
    Record value;
    if (change.kind == Change::Kind::Delete) {
      const Database* owner = oid ? databaseOfRecord(oid) : nullptr;
      bool madeHere = touched.count(oid) && touched[oid].database == change.database;
      if (!current(oid) || (!madeHere && owner != d)) return fail("no record " + std::to_string(oid));
      Statement del(db_, "DELETE FROM records WHERE oid = ?");
      if (!del.bind(1, oid).run()) return fail(sqlite3_errmsg(db_));
      touched[oid] = {change.database, std::nullopt};
      kind = DB_CEOID_RECORD_DELETED;
    } else {
      if (oid == 0) {
        if (!allocateOid(&oid)) return fail("the object store has run out of identifiers");
        kind = DB_CEOID_CREATED;
      } else {
        const Record* existing = current(oid);
        const Database* owner = databaseOfRecord(oid);
        bool madeHere = touched.count(oid) && touched[oid].database == change.database;
        if (!existing || (!madeHere && owner != d)) return fail("no record " + std::to_string(oid));
        if (change.kind == Change::Kind::Write) value = *existing;
      }
      std::vector<uint8_t> encoded;
      if (change.kind == Change::Kind::Replace && !change.encoded.empty()) {
        if (!isWellFormedRecord(change.encoded.data(), change.encoded.size()))
          return fail("a damaged record for " + std::to_string(oid));
        if (hasRepeatedProperty(change.encoded.data(), change.encoded.size())) {
          Record given = decodeRecord(change.encoded.data(), change.encoded.size()).value_or(Record{});
          for (Property& p : given) setProperty(value, std::move(p));
          encoded = encodeRecord(value);
        } else {
          encoded = std::move(change.encoded);
        }
      } else {
        for (CEPROPID id : change.removed) removeProperty(value, id);
        for (const Property& p : change.properties) setProperty(value, p);
        encoded = encodeRecord(value);
      }
      Statement put(db_, "INSERT OR REPLACE INTO records(oid, db, props) VALUES(?, ?, ?)");
      if (!put.bind(1, oid).bind(2, change.database).bindBlob(3, encoded).run()) return fail(sqlite3_errmsg(db_));
      touched[oid] = {change.database, StoredRecord::encoded(std::move(encoded))};
      made.push_back(oid);
    }
    ChangeEvent event{change.database, kind, oid};
    if (!logChange(event)) return fail(sqlite3_errmsg(db_));
    events->push_back(event);
  }
  std::vector<Change>().swap(changes);  // what the batch holds now is in `touched`
  Statement trim(db_, "DELETE FROM changes WHERE seq <= (SELECT MAX(seq) FROM changes) - ?");
  if (!trim.bind(1, keptChanges_).run()) return fail(sqlite3_errmsg(db_));
  if (!exec("COMMIT", error)) return fail(*error);
  open.committed();
  keepInStep([&] {
    // Each taken over as it goes, so a large batch is not held twice.
    while (!touched.empty()) {
      auto node = touched.extract(touched.begin());
      CEOID oid = node.key();
      Touched& entry = node.mapped();
      Database& d = databases_[entry.database];
      d.recordChanged(oid);
      if (entry.value) {
        d.putRecord(oid, std::move(*entry.value));
        recordOwner_[oid] = entry.database;
      } else {
        d.eraseRecord(oid);
        recordOwner_.erase(oid);
      }
    }
  });
  Statement seq(db_, "SELECT COALESCE(MAX(seq), 0) FROM changes");
  if (seq.step()) lastSeq_ = seq.integer(0);
  dataVersion_ = dataVersion();
  *oids = std::move(made);
  return true;
}

}  // namespace objstore
