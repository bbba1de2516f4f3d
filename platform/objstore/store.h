// The object store volume: property databases and their records, kept in memory over one SQLite file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "objstore/record.h"
#include "windbase.h"

struct sqlite3;
struct sqlite3_stmt;

namespace objstore {

// A record's bytes as the file holds them, and what keeps them: an allocation of their own, or a block that a
// load filled with many records one after another.
using RecordBytes = std::shared_ptr<const uint8_t[]>;

// A record as the file holds it: decoded the first time it is read whole, so opening the store costs a copy of
// its bytes; its encoded size (what CeOidGetInfo reports) is known without encoding it again. The bytes never
// change (a changed record is a new StoredRecord), so item objects share them and read single properties.
class StoredRecord {
 public:
  StoredRecord() = default;
  // Bytes that isWellFormedRecord accepted.
  static StoredRecord encoded(const uint8_t* data, size_t size);
  static StoredRecord encoded(const std::vector<uint8_t>& bytes) { return encoded(bytes.data(), bytes.size()); }
  // SIZE bytes at BYTES, kept by BYTES' owner, who wrote their index (kIndexBytes) just before them.
  static StoredRecord encoded(RecordBytes bytes, size_t size);

  const Record& value() const;
  operator const Record&() const { return value(); }
  // Calls READ with the record, decoded for the call only unless it was read before, and then only the properties
  // WANTED lists: a pass over every record (an index, a query) leaves them in their compact form and decodes
  // only what it looks at.
  template <typename Read>
  void read(std::span<const CEPROPID> wanted, Read&& read) const {
    if (decoded_) {
      read(*decoded_);
      return;
    }
    const Record passing = decodeProperties(data(), size_, wanted);
    read(passing);
  }
  // One property, decoded alone unless the record was read whole before.
  std::optional<Property> property(CEPROPID id) const;
  // The stored form, for reading properties from it as long as the holder keeps it.
  const RecordBytes& bytes() const { return encoded_; }
  const uint8_t* data() const { return encoded_.get(); }
  size_t encodedSize() const { return size_; }
  // The index of the stored form: it lies just before the bytes, so a look at a record brings both in at once.
  PropertyIndex index() const {
    PropertyIndex index;
    if (encoded_) std::memcpy(&index, encoded_.get() - sizeof(PropertyIndex), sizeof(PropertyIndex));
    return index;
  }
  // Whether the store keeps the record decoded (read whole through value()) beside its bytes.
  bool isDecoded() const { return decoded_ != nullptr; }

 private:
  RecordBytes encoded_;
  mutable std::shared_ptr<const Record> decoded_;  // none until first read whole
  size_t size_ = 0;
};

// The bytes a record's index takes before its stored form (copied in and out: they need no alignment).
inline constexpr size_t kIndexBytes = sizeof(PropertyIndex);

// A generation no database of the process had before.
uint64_t newGeneration();
// The generation handed out last: as long as it stays, no database of the process changed.
uint64_t lastGeneration();

// Memory for the entries of one database's record map, taken in turn from blocks, so that entries made one
// after another (a load, in identifier order) lie one after another and a pass in that order reads them in
// line. Entries given back are taken again first; the blocks go with the map.
class EntryPool {
 public:
  EntryPool() = default;
  EntryPool(const EntryPool&) = delete;
  EntryPool& operator=(const EntryPool&) = delete;
  // SIZE bytes: the size of the first entry taken is served from the blocks, any other by operator new.
  void* take(size_t size);
  void give(void* entry, size_t size);

 private:
  static constexpr size_t kLargestBlock = 1024;  // entries; the first block holds 16, each next one twice as many
  size_t size_ = 0;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  size_t used_ = 0;  // entries taken from the newest block
  size_t capacity_ = 0;  // entries the newest block holds
  void* given_ = nullptr;  // entries given back, each holding the address of the next
};

// A map's allocator over one EntryPool, which the map's copies and moves take along. Moved, it is copied: an
// allocator moved from still serves (a map moved from takes new entries from the same pool).
template <class T>
struct PoolAllocator {
  using value_type = T;
  using propagate_on_container_copy_assignment = std::true_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  PoolAllocator() : pool(std::make_shared<EntryPool>()) {}
  PoolAllocator(const PoolAllocator&) noexcept = default;
  PoolAllocator& operator=(const PoolAllocator&) noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>& other) noexcept : pool(other.pool) {}
  T* allocate(size_t n) {
    return n == 1 ? static_cast<T*>(pool->take(sizeof(T))) : std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) {
    if (n == 1) pool->give(p, sizeof(T));
    else std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const PoolAllocator<U>& other) const { return pool == other.pool; }

  std::shared_ptr<EntryPool> pool;
};

using RecordMap = std::map<CEOID, StoredRecord, std::less<CEOID>, PoolAllocator<std::pair<const CEOID, StoredRecord>>>;

struct Database {
  CEOID oid = 0;
  std::wstring name;
  DWORD type = 0;
  int64_t modified = 0;  // FILETIME ticks (UTC) of the last change
  RecordMap records;  // in identifier order, which is creation order; changed by the two below
  // Moves on every change, so derived indexes know when to rebuild. Never repeats, not even across reloads of
  // the store: an index (or a found record's address) made before one is never taken for current after it.
  uint64_t generation = newGeneration();

  void putRecord(CEOID oid, StoredRecord record);
  void eraseRecord(CEOID oid);
  // The size of the records as the file holds them.
  size_t encodedBytes() const { return encodedBytes_; }
  // The records in identifier order as a list, which a pass over all of them reads in line (a walk of the map
  // goes from node to node). It follows records added at the end, as a load adds them; after any other change
  // it is made again when next asked for.
  using Listed = std::pair<CEOID, const StoredRecord*>;
  const std::vector<Listed>& inOrder() const;

  // A change of one record: remembered (the newest kRecentChanges) so derived indexes can follow it.
  void recordChanged(CEOID record);
  // A change of the database itself (its name, type or time): derived indexes rebuild.
  void changedWhole();
  // The records changed after GENERATION, oldest first; false when that is too far back (or a change of the
  // whole database came between), and the index must be rebuilt.
  bool changesSince(uint64_t generation, std::vector<CEOID>* changed) const;

 private:
  static constexpr size_t kRecentChanges = 256;
  std::deque<std::pair<uint64_t, CEOID>> recent_;  // (generation after the change, record)
  uint64_t whole_ = generation;  // the generation the database had after it was made, loaded or changed whole
  uint64_t forgotten_ = 0;       // that of the newest change no longer remembered
  size_t encodedBytes_ = 0;
  mutable std::vector<Listed> inOrder_;
  mutable const RecordMap* inOrderOf_ = nullptr;  // the map inOrder_ lists; nullptr: to be made again
};

// A committed change as the notifications report it.
struct ChangeEvent {
  CEOID database = 0;
  UINT kind = 0;  // DB_CEOID_CREATED, DB_CEOID_CHANGED, DB_CEOID_RECORD_DELETED
  CEOID oid = 0;
};

// One write of a batch. A write with record 0 creates a record; otherwise it merges into the record
// (properties of the same identifier replaced, those in `removed` dropped) or replaces it whole.
struct Change {
  enum class Kind { Write, Replace, Delete } kind = Kind::Write;
  CEOID database = 0;
  CEOID record = 0;
  Record properties;
  std::vector<CEPROPID> removed;
  // A Replace may bring its properties in their stored form instead (encodeRecord's, an identifier repeated
  // counting as in `properties`), so a large batch is held compact until it is written.
  std::vector<uint8_t> encoded;
};

class Store {
 public:
  // Opens (creating and laying out when new) the store file; nullptr with the reason on failure.
  // KEPT_CHANGES rows of the change log stay for other connections to catch up from.
  static std::unique_ptr<Store> open(const std::filesystem::path& file, std::string* error,
                                     int64_t keptChanges = kDefaultKeptChanges);
  static constexpr int64_t kDefaultKeptChanges = 50000;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Takes in what other connections to the file committed since the last look; their events are returned.
  std::vector<ChangeEvent> refresh();

  const Database* database(CEOID oid) const;
  const Database* findDatabase(std::wstring_view name) const;  // case-insensitive
  std::vector<CEOID> databaseOids() const;                      // creation order
  // The database holding a record, or nullptr.
  const Database* databaseOfRecord(CEOID record) const;
  const Record* record(CEOID oid) const;
  const StoredRecord* storedRecord(CEOID oid) const;

  // Creates an empty database; 0 with a Win32 error code in *error (ERROR_DUP_NAME...).
  CEOID createDatabase(const std::wstring& name, DWORD type, DWORD* error);
  // Applies a batch in one transaction. On success the new or changed identifiers are in *oids (in order)
  // and the events (after what refresh found first) in *events; on failure nothing changed.
  bool apply(std::vector<Change> changes, std::vector<CEOID>* oids, std::vector<ChangeEvent>* events,
             std::string* error);

 private:
  Store(sqlite3* db, int64_t keptChanges) : db_(db), keptChanges_(keptChanges) {}
  bool layOut(std::string* error);
  bool loadAll(std::string* error);
  bool exec(const char* sql, std::string* error = nullptr);
  void catchUp(std::vector<ChangeEvent>* events);
  void resync(std::vector<ChangeEvent>* events);
  bool reloadRecord(CEOID oid);
  bool reloadDatabase(CEOID oid);
  int64_t dataVersion();
  bool allocateOid(CEOID* oid);
  bool logChange(const ChangeEvent& event);
  // Runs UPDATE, which brings memory in step with a committed batch. If it throws, the file has the batch and
  // the sequence is still before it, so the next refresh takes the batch in from the log.
  template <class Update>
  void keepInStep(Update&& update) {
    try {
      update();
    } catch (...) {
      dataVersion_ = -1;
      throw;
    }
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* versionQuery_ = nullptr;  // PRAGMA data_version, prepared at its first run
  int64_t keptChanges_;
  std::map<CEOID, Database> databases_;
  std::map<CEOID, CEOID> recordOwner_;  // record -> database
  int64_t lastSeq_ = 0;
  int64_t dataVersion_ = -1;
};

}  // namespace objstore
