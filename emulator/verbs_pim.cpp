// The import and pim verbs: Pocket Outlook data changed and queried from scenarios and the command line.
#include <iostream>

#include "kernel/wide_text.h"
#include "pim/import.h"
#include "pim/ole_date.h"
#include "pim/query.h"
#include "pim/recurrence.h"
#include "pim/restriction.h"
#include "pim/writer.h"
#include "pim_fields.h"
#include "script.h"
#include "verbs.h"

namespace emulator {
namespace {

std::optional<pim::Kind> folderKind(const std::string& folder) {
  if (folder == "calendar") return pim::Kind::Appointment;
  if (folder == "tasks") return pim::Kind::Task;
  if (folder == "contacts") return pim::Kind::Contact;
  return std::nullopt;
}

bool readOid(const std::string& text, CEOID* oid, pim::Kind* kind, std::string* error) {
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end || value == 0 || value > 0xFFFFFFFFUL) {
    *error = "'" + device::excerpt(text) + "' is not an item identifier";
    return false;
  }
  for (pim::Kind k : {pim::Kind::Appointment, pim::Kind::Task, pim::Kind::Contact}) {
    const objstore::Database* db = pim::itemDatabase(k);
    if (db && db->records.count(CEOID(value))) {
      *oid = CEOID(value);
      *kind = k;
      return true;
    }
  }
  *error = "no appointment, task or contact has the identifier " + text;
  return false;
}

std::string text(const objstore::Record& r, CEPROPID id) {
  const auto* p = objstore::findProperty(r, id);
  return p ? device::narrow(p->text) : "";
}

std::string day(const objstore::Record& r, CEPROPID id) {
  const auto* p = objstore::findProperty(r, id);
  return p ? pim::formatDay(p->real) : "";
}

// One line of pim find: oid, title, then the kind's dates.
std::string foundLine(pim::Kind kind, const pim::Found& found, const objstore::Record& r) {
  std::string line = std::to_string(found.oid) + "\t";
  switch (kind) {
    case pim::Kind::Appointment:
      line += text(r, pim::kSubject) + "\t" + pim::formatDateTime(found.start) + "\t" + pim::formatDateTime(found.end);
      break;
    case pim::Kind::Task: {
      const auto* complete = objstore::findProperty(r, pim::kComplete);
      line += text(r, pim::kSubject) + "\t" + day(r, pim::kDueDate) + "\t" + (complete && complete->number ? "1" : "0");
      break;
    }
    case pim::Kind::Contact: {
      std::string first = text(r, pim::kFirstName), last = text(r, pim::kLastName);
      line += first + (first.empty() || last.empty() ? "" : " ") + last + "\t" + day(r, pim::kBirthday) + "\t" +
              day(r, pim::kAnniversary);
      break;
    }
  }
  return line;
}

bool runFind(const Args& args, std::vector<std::string>* lines, std::string* error) {
  auto kind = folderKind(args.text("FOLDER"));
  if (!kind) {
    *error = "unknown folder '" + device::excerpt(args.text("FOLDER")) + "' (calendar, tasks or contacts)";
    return false;
  }
  bool recurrences = false;
  if (args.has("FLAG")) {
    if (args.text("FLAG") != "--recurrences") {
      *error = "unknown option '" + device::excerpt(args.text("FLAG")) + "' (--recurrences)";
      return false;
    }
    recurrences = true;
  }
  auto restriction = pim::Restriction::parse(*kind, device::widen(args.text("RESTRICTION")), error);
  if (!restriction) {
    *error = "bad restriction: " + *error;
    return false;
  }
  objstore::Store* store = pim::openStore();
  if (!store) {
    *error = "the object store cannot be opened";
    return false;
  }
  bool cut = false;
  for (const pim::Found& f : pim::query(*kind, &*restriction, recurrences && *kind == pim::Kind::Appointment, &cut))
    lines->push_back(foundLine(*kind, f, *store->record(f.oid)));
  if (cut) {
    *error = "the result is incomplete: a series has more than " + std::to_string(pim::kExpansionLimit) +
             " occurrences in the range; bound [Start] and [End] more narrowly";
    return false;
  }
  return true;
}

}  // namespace

// Warnings go to standard error as they are; the summary counts what was skipped, and an import that skipped
// everything it found fails.
bool importWithSummary(const std::vector<std::filesystem::path>& files, bool strict, std::string* summaryLine,
                       std::vector<std::string>* warnings, std::string* error) {
  pim::ImportSummary summary;
  auto progress = [](const std::string& line) { std::cerr << "import: " << line << "\n"; };
  if (!pim::importFiles(files, &summary, error, progress, strict)) return false;
  *warnings = summary.warnings;
  auto count = [](size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  *summaryLine = "imported " + count(summary.appointments, "appointment", "appointments") + ", " +
                 count(summary.tasks, "task", "tasks") + ", " + count(summary.contacts, "contact", "contacts") + " (" +
                 std::to_string(summary.created) + " new, " + std::to_string(summary.updated) + " updated";
  if (summary.skipped) *summaryLine += ", " + std::to_string(summary.skipped) + " skipped";
  *summaryLine += ")";
  if (summary.skipped && summary.appointments + summary.tasks + summary.contacts == 0) {
    *error = "nothing could be imported: " + count(summary.skipped, "item was", "items were") + " skipped";
    return false;
  }
  return true;
}

bool verbImport(Script& script, const Args& args, std::string* error) {
  std::vector<std::filesystem::path> files;
  bool strict = false;
  for (const std::string& file : args.list("FILES...")) {
    if (file == "--strict" && files.empty()) strict = true;
    else files.push_back(script.resolve(file));
  }
  if (files.empty()) {
    *error = "import needs at least one file";
    return false;
  }
  std::vector<std::string> warnings;
  std::string summary;
  bool ok = importWithSummary(files, strict, &summary, &warnings, error);
  for (const std::string& warning : warnings) std::cerr << warning << "\n";
  if (!summary.empty()) script.out() << summary << "\n";
  return ok;
}

// A cut result is printed as far as it goes and then fails, so it never passes as complete.
bool verbPimFind(Script& script, const Args& args, std::string* error) {
  std::vector<std::string> lines;
  bool ok = runFind(args, &lines, error);
  for (const auto& line : lines) script.out() << line << "\n";
  return ok;
}

bool verbExpectPim(Script&, const Args& args, std::string* error) {
  std::vector<std::string> lines;
  if (!runFind(args, &lines, error)) return false;
  if (lines.size() == args.dword("N")) return true;
  *error = "expected " + std::to_string(args.dword("N")) + " items, found " + std::to_string(lines.size());
  for (const auto& line : lines) *error += "\n  " + line;
  return false;
}

bool verbPimAdd(Script& script, const Args& args, std::string* error) {
  auto kind = pim::kindFromName(args.text("KIND"));
  if (!kind) {
    *error = "unknown kind '" + device::excerpt(args.text("KIND")) + "' (appointment, task or contact)";
    return false;
  }
  FieldChanges changes;
  if (!readFields(*kind, args.list("FIELDS..."), &changes, error)) return false;
  if (*kind == pim::Kind::Appointment) {
    const auto* given = objstore::findProperty(changes.set, pim::kStart);
    if (!given) {
      *error = "an appointment needs start=YYYY-MM-DD HH:MM";
      return false;
    }
    double start = given->real;  // copied: adding the end may move the properties
    if (!objstore::findProperty(changes.set, pim::kEnd))
      changes.set.push_back(objstore::realProperty(pim::kEnd, start + 1.0 / 24));
    if (objstore::findProperty(changes.set, pim::kEnd)->real < start) {
      *error = "the appointment ends before it starts";
      return false;
    }
  }
  CEOID oid = pim::saveItem(*kind, 0, changes.set, {}, error);
  if (!oid) return false;
  script.out() << oid << "\n";
  return true;
}

bool verbPimSet(Script&, const Args& args, std::string* error) {
  CEOID oid;
  pim::Kind kind;
  if (!readOid(args.text("OID"), &oid, &kind, error)) return false;
  FieldChanges changes;
  if (!readFields(kind, args.list("FIELDS..."), &changes, error)) return false;
  if (kind == pim::Kind::Appointment) {
    objstore::Record after = *pim::openStore()->record(oid);
    for (const auto& p : changes.set) objstore::setProperty(after, p);
    const auto* start = objstore::findProperty(after, pim::kStart);
    const auto* end = objstore::findProperty(after, pim::kEnd);
    if (start && end && end->real < start->real) {
      *error = "the appointment would end before it starts";
      return false;
    }
  }
  return pim::saveItem(kind, oid, changes.set, changes.removed, error) != 0;
}

bool verbPimDelete(Script&, const Args& args, std::string* error) {
  CEOID oid;
  pim::Kind kind;
  if (!readOid(args.text("OID"), &oid, &kind, error)) return false;
  return pim::deleteItem(kind, oid, error);
}

bool verbPimShow(Script& script, const Args& args, std::string* error) {
  CEOID oid;
  pim::Kind kind;
  if (!readOid(args.text("OID"), &oid, &kind, error)) return false;
  script.out() << pim::kindName(kind) << " " << oid << "\n";
  for (const auto& line : fieldLines(kind, *pim::openStore()->record(oid))) script.out() << "  " << line << "\n";
  return true;
}

}  // namespace emulator
