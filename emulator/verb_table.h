// The scenario verbs: each is one table entry (name, argument shape, summary, handler).
#pragma once
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script_syntax.h"

namespace emulator {

class Script;

// A line's arguments, checked against the verb's shape: placeholders by name, literals by presence.
class Args {
 public:
  bool has(std::string_view name) const { return values_.count(std::string(name)) != 0; }
  const std::string& text(std::string_view name) const;
  int integer(std::string_view name) const { return static_cast<int>(numbers_.at(std::string(name))); }
  int64_t duration(std::string_view name) const { return numbers_.at(std::string(name)); }
  DWORD dword(std::string_view name) const { return static_cast<DWORD>(numbers_.at(std::string(name))); }

  void set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }
  // The arguments a trailing NAME... placeholder took, in order.
  const std::vector<std::string>& list(std::string_view name) const;
  void append(const std::string& name, std::string value) { lists_[name].push_back(std::move(value)); }
  void setNumber(const std::string& name, int64_t value) { numbers_[name] = value; }
  // Whether the argument was written in quotes (a text rather than a number, for verbs that take either).
  bool quoted(std::string_view name) const { return quoted_.count(std::string(name)) != 0; }
  void setQuoted(std::string name) { quoted_.insert(std::move(name)); }

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::map<std::string, int64_t, std::less<>> numbers_;
  std::map<std::string, std::vector<std::string>, std::less<>> lists_;
  std::set<std::string, std::less<>> quoted_;
};

// Returns false with the reason when the line fails.
using VerbHandler = bool (*)(Script& script, const Args& args, std::string* error);

// SHAPE lists the arguments: UPPERCASE words are placeholders, lowercase words literals, and a trailing
// [group] is optional. The placeholder's name gives its type: X Y W H are integers, DURATION a
// duration, N a dword; any other is text. A last placeholder NAME... takes every remaining argument (one or more).
struct Verb {
  std::string_view name;
  std::string_view shape;
  std::string_view summary;
  VerbHandler handler;
};

std::span<const Verb> verbTable();

// The verbs of popup menus and message boxes, of dialogs and their controls, of the shell (launching, keys).
std::span<const Verb> menuVerbs();
std::span<const Verb> dialogVerbs();
std::span<const Verb> shellVerbs();
// The verbs of the Today screen: boot, item, stylus input inside an item, reload.
std::span<const Verb> todayVerbs();
// Repeated blocks of lines.
std::span<const Verb> flowVerbs();

// Finds the verb of TOKENS and checks its arguments; nullptr with the reason when none fits.
const Verb* matchVerb(std::span<const Verb> table, const std::vector<Token>& tokens, Args* args, std::string* error);

// "name shape" of a verb, as --help and usage errors print it.
std::string usage(const Verb& verb);

}  // namespace emulator
