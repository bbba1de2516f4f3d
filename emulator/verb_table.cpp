// The verb table and the matching of a line against the verbs' argument shapes.
#include "verb_table.h"

#include <iterator>

#include "kernel/wide_text.h"
#include "verbs.h"

namespace emulator {
namespace {

constexpr Verb verbs[] = {
    {"clock", "DATE TIME", "set the device's local time (YYYY-MM-DD HH:MM[:SS])", verbClock},
    {"advance", "DURATION", "move the clock forward (70ms, 2s, 5min, 1h, 1d); due timers fire in order",
     verbAdvance},
    {"expect clock", "DATE TIME", "the device's local time is DATE TIME, to the second", verbExpectClock},
    {"stopwatch", "", "print the host's milliseconds since the last stopwatch line (0 for the first)", verbStopwatch},
    {"tap", "X Y", "stylus down and up at the point", verbTap},
    {"hold", "X Y [DURATION]", "stylus down, the clock advances by DURATION (default 1s), stylus up", verbHold},
    {"press", "X Y", "stylus down at the point; it stays down while other lines run", verbPress},
    {"release", "X Y", "stylus up at the point (moving there first if it was pressed elsewhere)", verbRelease},
    {"shot", "FILE", "save the 240x320 screen as a PNG file", verbShot},
    {"text", "", "print the visible texts: X Y W H \"text\", top to bottom, then left to right", verbText},
    {"expect text", "SUBSTRING [in X Y W H]",
     "some visible text contains SUBSTRING; with in, one whose rectangle lies wholly inside the area",
     verbExpectText},
    {"expect no-text", "SUBSTRING", "no visible text contains SUBSTRING", verbExpectNoText},
    {"counts", "[NAME]",
     "print the device's live windows, GDI objects, menus, handles, database handles, pending notifications, COM "
     "objects and BSTRs; with NAME keep them under that name (start holds those of the scenario's beginning)",
     verbCounts},
    {"expect counts same as", "NAME", "every live count equals the one kept under NAME", verbExpectCountsSame},
    {"log", "", "print the event log lines since the last log", verbLog},
    {"expect log", "SUBSTRING", "some line of the whole event log contains SUBSTRING", verbExpectLog},
    {"reg set", "KEY NAME dword N", "write a REG_DWORD value (decimal or 0x hexadecimal)", verbRegSet},
    {"reg set", "KEY NAME sz TEXT", "write a REG_SZ value", verbRegSet},
    {"reg get", "KEY NAME", "print NAME dword N or NAME sz \"TEXT\"; a missing value fails", verbRegGet},
    {"reg delete", "KEY [NAME]", "delete the value NAME, or the key with its subkeys", verbRegDelete},
    {"reg dump", "KEY", "print every value of the key, one a line", verbRegDump},
    {"expect reg", "KEY NAME dword N", "the value is a REG_DWORD equal to N", verbExpectReg},
    {"expect reg", "KEY NAME sz TEXT", "the value is a REG_SZ equal to TEXT", verbExpectReg},
    {"expect no-reg", "KEY [NAME]", "the key (or its value NAME) does not exist", verbExpectNoReg},
    {"import", "FILES...",
     "import .ics and .vcf files in one transaction: items the device cannot hold are skipped with a warning, a "
     "file of broken structure changes nothing; --strict before the files refuses a file for any fault",
     verbImport},
    {"pim find", "FOLDER RESTRICTION [FLAG]",
     "print the calendar|tasks|contacts items a restriction finds, tab-separated; FLAG --recurrences lists "
     "every occurrence",
     verbPimFind},
    {"expect pim", "FOLDER RESTRICTION N [FLAG]", "the restriction finds N items (as pim find counts them)",
     verbExpectPim},
    {"pim add", "KIND FIELDS...", "add an appointment|task|contact from FIELD=VALUE arguments; prints its oid",
     verbPimAdd},
    {"pim set", "OID FIELDS...", "change fields of an item (FIELD= clears one)", verbPimSet},
    {"pim delete", "OID", "delete an item", verbPimDelete},
    {"pim show", "OID", "print an item's fields as FIELD=VALUE lines", verbPimShow},
};

struct ShapeItem {
  std::string_view word;
  bool optional;
  bool literal() const { return !word.empty() && word[0] >= 'a' && word[0] <= 'z'; }
};

std::vector<ShapeItem> parseShape(std::string_view shape) {
  std::vector<ShapeItem> items;
  bool optional = false;
  size_t i = 0;
  while (i < shape.size()) {
    if (shape[i] == ' ' || shape[i] == ']') {
      ++i;
      continue;
    }
    if (shape[i] == '[') {
      optional = true;
      ++i;
      continue;
    }
    size_t end = shape.find_first_of(" ]", i);
    if (end == std::string_view::npos) end = shape.size();
    items.push_back({shape.substr(i, end - i), optional});
    i = end;
  }
  return items;
}

bool nameMatches(std::string_view name, const std::vector<Token>& tokens, size_t* length) {
  size_t count = 0, start = 0;
  while (start <= name.size()) {
    size_t end = name.find(' ', start);
    if (end == std::string_view::npos) end = name.size();
    if (count >= tokens.size() || tokens[count].quoted || tokens[count].text != name.substr(start, end - start))
      return false;
    ++count;
    start = end + 1;
  }
  *length = count;
  return true;
}

// Lays the arguments over the shape; false when their number or a literal does not fit.
bool fitShape(const std::vector<ShapeItem>& shape, std::span<const Token> args, Args* out) {
  // A last placeholder ending in "..." takes every remaining argument (at least one).
  if (!shape.empty() && shape.back().word.ends_with("...")) {
    if (args.size() < shape.size()) return false;
    std::vector<ShapeItem> head(shape.begin(), shape.end() - 1);
    if (!fitShape(head, args.first(head.size()), out)) return false;
    for (const Token& token : args.subspan(head.size())) out->append(std::string(shape.back().word), token.text);
    return true;
  }
  size_t required = 0;
  for (const auto& item : shape) required += !item.optional;
  if (args.size() != required && args.size() != shape.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const ShapeItem& item = shape[i];
    if (item.literal()) {
      if (args[i].quoted || args[i].text != item.word) return false;
      out->set(std::string(item.word), "");
    } else {
      out->set(std::string(item.word), args[i].text);
      if (args[i].quoted) out->setQuoted(std::string(item.word));
    }
  }
  return true;
}

bool checkValues(const std::vector<ShapeItem>& shape, Args* args, std::string* error) {
  for (const auto& item : shape) {
    if (item.literal() || !args->has(item.word)) continue;
    std::string name(item.word);
    const std::string& value = args->text(name);
    if (name == "X" || name == "Y" || name == "W" || name == "H") {
      auto number = parseInteger(value, error);
      if (!number) return false;
      args->setNumber(name, *number);
    } else if (name == "DURATION") {
      auto ms = parseDuration(value, error);
      if (!ms) return false;
      args->setNumber(name, *ms);
    } else if (name == "N") {
      auto number = parseDword(value, error);
      if (!number) return false;
      args->setNumber(name, *number);
    }
  }
  return true;
}

}  // namespace

const std::string& Args::text(std::string_view name) const {
  auto it = values_.find(name);
  static const std::string none;
  return it == values_.end() ? none : it->second;
}

const std::vector<std::string>& Args::list(std::string_view name) const {
  auto it = lists_.find(name);
  static const std::vector<std::string> none;
  return it == lists_.end() ? none : it->second;
}

std::span<const Verb> verbTable() {
  // The core verbs, then those of the menus and message boxes, the dialogs, the shell, the Today screen and the
  // scenario's own flow.
  static const std::vector<Verb> all = [] {
    std::vector<Verb> table(std::begin(verbs), std::end(verbs));
    for (auto extra : {menuVerbs(), dialogVerbs(), shellVerbs(), todayVerbs(), flowVerbs()}) table.insert(table.end(), extra.begin(), extra.end());
    return table;
  }();
  return all;
}

std::string usage(const Verb& verb) {
  std::string line(verb.name);
  if (!verb.shape.empty()) line += " " + std::string(verb.shape);
  return line;
}

const Verb* matchVerb(std::span<const Verb> table, const std::vector<Token>& tokens, Args* args, std::string* error) {
  // The longest verb name that begins the line wins ("expect text" over a shorter one).
  size_t nameLength = 0;
  for (const Verb& verb : table) {
    size_t length = 0;
    if (nameMatches(verb.name, tokens, &length) && length > nameLength) nameLength = length;
  }
  if (nameLength == 0) {
    std::string first = tokens.empty() ? "" : tokens[0].text;
    std::string related;
    for (const Verb& verb : table) {
      if (verb.name.substr(0, verb.name.find(' ')) != first || verb.name == first) continue;
      if (related.find(std::string(verb.name) + ",") == std::string::npos) related += std::string(verb.name) + ", ";
    }
    std::string shown = first;
    if (tokens.size() > 1 && !related.empty()) shown += " " + tokens[1].text;
    *error = "unknown verb '" + device::excerpt(shown) + "'";
    if (!related.empty()) *error += " (known: " + related.substr(0, related.size() - 2) + ")";
    return nullptr;
  }
  std::span<const Token> rest(tokens.begin() + static_cast<long>(nameLength), tokens.end());
  std::string forms;
  bool countFits = false;
  for (const Verb& verb : table) {
    size_t length = 0;
    if (!nameMatches(verb.name, tokens, &length) || length != nameLength) continue;
    auto shape = parseShape(verb.shape);
    Args candidate;
    if (fitShape(shape, rest, &candidate)) {
      if (!checkValues(shape, &candidate, error)) return nullptr;
      *args = std::move(candidate);
      return &verb;
    }
    size_t required = 0;
    for (const auto& item : shape) required += !item.optional;
    countFits = countFits || rest.size() == required || rest.size() == shape.size();
    forms += (forms.empty() ? "" : " | ") + usage(verb);
  }
  *error = std::string(countFits ? "unexpected argument" : "wrong number of arguments") + "; usage: " + forms;
  return nullptr;
}

}  // namespace emulator
