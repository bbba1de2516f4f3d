// Import of iCalendar (.ics) and vCard (.vcf) files into the store, all files in one transaction.
#pragma once
#include <cstddef>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "objstore/record.h"
#include "pim/schema.h"

namespace pim {

// One item read from a file, held in the compact form it is written in until the import commits; its UID (or a
// digest of its fields when it has none) finds it again on re-import.
struct ImportedItem {
  Kind kind = Kind::Appointment;
  std::vector<uint8_t> fields;  // its properties in their stored form (objstore::encodeRecord)
  std::string uid;              // UTF-8
  std::vector<std::wstring> categories;  // joined into the item's categories text when it is written
};

// An item while a reader builds it.
struct ItemDraft {
  Kind kind = Kind::Appointment;
  objstore::Record properties;
  std::wstring uid;
  std::vector<std::wstring> categories;

  ImportedItem packed() &&;
};

// How a reader treats a component the device cannot hold (no start, an unreadable date, an end before its
// start): skipped with a warning, or (strict) refusing the whole file. Errors of the file's structure always
// refuse it.
struct ReadNotes {
  bool strict = false;
  std::vector<std::string> warnings;  // "FILE:LINE: reason; skipped" and other notes, in file order
  size_t skipped = 0;
};

// Each reader returns false with "FILE:LINE: reason" when the file is refused.
bool readCalendar(const std::string& text, const std::string& file, std::vector<ImportedItem>* items,
                  ReadNotes* notes, std::string* error);
bool readContacts(const std::string& text, const std::string& file, std::vector<ImportedItem>* items,
                  ReadNotes* notes, std::string* error);

struct ImportSummary {
  size_t appointments = 0, tasks = 0, contacts = 0;
  size_t created = 0, updated = 0;
  size_t skipped = 0;                 // components left out, each with a warning
  std::vector<std::string> warnings;
};

// Called with a line for a progress display when large files begin, are read and are written.
using ImportProgress = std::function<void(const std::string& line)>;

// Reads every file (by extension: .ics, .ical, .vcf, .vcard) and commits all items at once; on any error
// nothing is written. STRICT refuses a file for any fault of one of its components too.
bool importFiles(const std::vector<std::filesystem::path>& files, ImportSummary* summary, std::string* error,
                 const ImportProgress& progress = nullptr, bool strict = false);

}  // namespace pim
