// Import of iCalendar (.ics) and vCard (.vcf) files into the store, all files in one transaction.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "objstore/record.h"
#include "pim/schema.h"

namespace pim {

// One item read from a file; its UID (or a digest of its fields when it has none) finds it again on re-import.
struct ImportedItem {
  Kind kind = Kind::Appointment;
  objstore::Record properties;
  std::wstring uid;
  std::vector<std::wstring> categories;  // joined into the item's categories text when it is written
};

// Each reader returns false with "FILE:LINE: reason" when the text is malformed.
bool readCalendar(const std::string& text, const std::string& file, std::vector<ImportedItem>* items,
                  std::string* error);
bool readContacts(const std::string& text, const std::string& file, std::vector<ImportedItem>* items,
                  std::string* error);

struct ImportSummary {
  size_t appointments = 0, tasks = 0, contacts = 0;
  size_t created = 0, updated = 0;
};

// Called with a line for a progress display when large files begin, are read and are written.
using ImportProgress = std::function<void(const std::string& line)>;

// Reads every file (by extension: .ics, .ical, .vcf, .vcard) and commits all items at once; on any error
// nothing is written.
bool importFiles(const std::vector<std::filesystem::path>& files, ImportSummary* summary, std::string* error,
                 const ImportProgress& progress = nullptr);

}  // namespace pim
