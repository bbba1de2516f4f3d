// Requests of the web screen carried out on the device thread.
#include "device_work.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "install.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "pim/query.h"
#include "pim_fields.h"
#include "script.h"
#include "today/today_screen.h"
#include "user/input.h"
#include "verb_table.h"
#include "verbs.h"

namespace emulator::web {
namespace {

constexpr int64_t kDayMs = 86'400'000;

Outcome failure(std::string reason) { return Outcome{false, "", std::move(reason)}; }

int64_t now() { return device::clock().nowUtcMs(); }

std::optional<RECT> itemRect() {
  std::string ignored;
  return today::itemRect(L"Norvane", &ignored);
}

// The verbs the web screen may run as lines: nothing that reads or writes the host's files or the registry.
std::vector<Verb> allowedVerbs(std::initializer_list<std::string_view> names) {
  std::vector<Verb> verbs;
  for (const Verb& verb : verbTable())
    for (std::string_view name : names)
      if (verb.name == name) verbs.push_back(verb);
  return verbs;
}

// Runs LINE through the scenario verbs of ALLOWED; records it when it held.
Outcome runLine(Session& session, const std::string& line, std::span<const Verb> allowed, bool record = true) {
  std::ostringstream out;
  Script script(line, out, allowed);
  script.next();
  if (script.failed()) return failure(script.failureReason());
  if (record) session.recorder.line(line, now());
  return Outcome{true, out.str(), ""};
}

std::string joinWords(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& word : words) line += (line.empty() ? "" : " ") + bareOrQuoted(word);
  return line;
}

std::string clockLine() { return "clock " + deviceClockText(); }

// A name safe to create in the uploads folder: its last component, of plain characters.
std::string uploadName(const std::string& name) {
  std::string base = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
  std::string safe;
  for (char c : base)
    safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ' ') ? c : '_';
  if (safe.empty() || safe[0] == '.') safe = "upload" + safe;
  return safe;
}

}  // namespace

Outcome stylusInput(Session& session, Stylus kind, POINT at) {
  const auto& settings = device::current().settings();
  if (at.x < 0 || at.y < 0 || at.x >= settings.screenWidth || at.y >= settings.screenHeight)
    return failure("the point is off the screen");
  user::InputEvent event{};
  event.kind = kind == Stylus::Down ? user::InputEvent::Kind::StylusDown
               : kind == Stylus::Move ? user::InputEvent::Kind::StylusMove
                                      : user::InputEvent::Kind::StylusUp;
  event.x = at.x;
  event.y = at.y;
  user::queueInput(event);
  if (kind == Stylus::Down) session.recorder.stylusDown(at, itemRect(), now());
  if (kind == Stylus::Up) session.recorder.stylusUp(at, itemRect(), now());
  return Outcome{};
}

Outcome keyInput(Session& session, const std::string& name, bool shift, bool control) {
  std::string line = std::string("key ") + (control ? "ctrl+" : "") + (shift ? "shift+" : "") + name;
  static const auto verbs = allowedVerbs({"key"});
  return runLine(session, line, verbs);
}

Outcome typeInput(Session& session, const std::string& characters) {
  static const auto verbs = allowedVerbs({"type"});
  Outcome outcome = runLine(session, "type " + quote(characters), verbs, false);
  if (outcome.ok) session.recorder.typed(characters, now());
  return outcome;
}

Outcome setClock(Session& session, const SYSTEMTIME& local) {
  user::setClockLocal(local);
  session.recorder.clockChanged(clockLine(), now());
  return Outcome{};
}

Outcome advanceClock(Session& session, int64_t ms) {
  if (ms <= 0 || ms > 366 * kDayMs) return failure("the clock moves forward by up to a year");
  session.recorder.line("advance " + durationText(ms), now());
  user::setClockLocal(device::utcMsToLocal(now() + ms));
  session.recorder.timeMoved(now());
  return Outcome{};
}

Outcome clockToNextMidnight(Session& session) {
  SYSTEMTIME midnight = device::clock().localTime();
  midnight.wHour = midnight.wMinute = midnight.wSecond = midnight.wMilliseconds = 0;
  // Noon of the next day, then back to its midnight: a day with a daylight-saving change stays right.
  SYSTEMTIME next = device::utcMsToLocal(device::localToUtcMs(midnight) + kDayMs + kDayMs / 2);
  next.wHour = next.wMinute = next.wSecond = next.wMilliseconds = 0;
  return setClock(session, next);
}

Outcome pimChange(Session& session, const std::vector<std::string>& words) {
  static const auto verbs = allowedVerbs({"pim add", "pim set", "pim delete"});
  if (words.size() < 2 || words[0] != "pim") return failure("expected pim add, pim set or pim delete");
  return runLine(session, joinWords(words), verbs);
}

Outcome importUpload(Session& session, const std::string& name, const std::string& bytes) {
  std::string safe = uploadName(name);
  std::filesystem::path file = session.uploads / safe;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return failure("cannot keep the uploaded file");
  }
  Outcome outcome;
  std::vector<std::string> warnings;
  outcome.ok = importWithSummary({file}, false, &outcome.output, &warnings, &outcome.error);
  // Skipped items are told with their FILE:LINE: reasons, whether or not anything else came in.
  for (const std::string& warning : warnings) (outcome.ok ? outcome.output : outcome.error) += "\n" + warning;
  std::error_code ec;
  std::filesystem::remove(file, ec);
  // The person knows the file by its own name, not by the folder it was kept in.
  std::string folder = session.uploads.string() + "/";
  for (std::string* text : {&outcome.error, &outcome.output})
    for (size_t at; (at = text->find(folder)) != std::string::npos;) text->erase(at, folder.size());
  if (outcome.ok)
    session.recorder.line("import " + quote(safe) + "  # the uploaded file, in the folder the replay runs in", now());
  return outcome;
}

Outcome listItems(const std::string& folder) {
  pim::Kind kind;
  if (folder == "calendar") kind = pim::Kind::Appointment;
  else if (folder == "tasks") kind = pim::Kind::Task;
  else if (folder == "contacts") kind = pim::Kind::Contact;
  else return failure("unknown folder '" + folder + "' (calendar, tasks or contacts)");
  objstore::Store* store = pim::openStore();
  if (!store) return failure("the object store cannot be opened");
  nlohmann::json items = nlohmann::json::array();
  for (const pim::Found& found : pim::query(kind, nullptr, false)) {
    const objstore::Record* record = store->record(found.oid);
    if (!record) continue;
    nlohmann::json fields = nlohmann::json::object();
    for (const std::string& line : fieldLines(kind, *record)) {
      size_t equals = line.find('=');
      if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    items.push_back({{"oid", found.oid}, {"fields", fields}});
  }
  return Outcome{true, items.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), ""};
}

Outcome startRecording(Session& session, bool atTopLevel) {
  if (!atTopLevel) return failure("close the open menu, box or program first: recording starts at the Today screen");
  // The replay boots in no device time: gaps count from the boot's start, so the first line waits what the
  // live boot took too (the item is laid out by a timer set during it).
  const std::string bootClock = clockLine();
  const int64_t bootStart = now();
  std::string error;
  if (!bootToday(&error)) return failure(error);
  session.recorder.start(bootClock, bootStart);
  return Outcome{};
}

Outcome stopRecording(Session& session) {
  session.recorder.stop();
  return Outcome{};
}

Outcome recordingText(Session& session) { return Outcome{true, session.recorder.text(), ""}; }

}  // namespace emulator::web
