// The work the web screen's requests do on the device thread: stylus and keys, the clock, Pocket Outlook
// changes and imports (as the scenario lines they are recorded as), listings and the recording.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "live_device.h"
#include "recorder.h"
#include "windef.h"
#include "winbase.h"

namespace emulator::web {

// The live device's state beyond the device itself; touched on the device thread only.
struct Session {
  Recorder recorder;
  std::filesystem::path uploads;  // a private folder for uploaded files
};

enum class Stylus { Down, Move, Up };

Outcome stylusInput(Session& session, Stylus kind, POINT at);
// A key by its scenario name (ENTER, ESCAPE, A...) with its modifiers, or typed characters (UTF-8).
Outcome keyInput(Session& session, const std::string& name, bool shift, bool control);
Outcome typeInput(Session& session, const std::string& characters);

Outcome setClock(Session& session, const SYSTEMTIME& local);
Outcome advanceClock(Session& session, int64_t ms);
Outcome clockToNextMidnight(Session& session);

// A Pocket Outlook change written as its scenario words ("pim", "add", "task", "subject=Pay rent"): only
// pim add, pim set and pim delete are taken. The output is what the verb prints (the new oid).
Outcome pimChange(Session& session, const std::vector<std::string>& words);
// Imports an uploaded .ics or .vcf file given its name (only the last path component counts) and bytes.
Outcome importUpload(Session& session, const std::string& name, const std::string& bytes);
// Every item of calendar, tasks or contacts as a JSON array of {"oid": N, "fields": {FIELD: VALUE}}.
Outcome listItems(const std::string& folder);

// Recording restarts the Today screen, so it needs the outermost loop.
Outcome startRecording(Session& session, bool atTopLevel);
Outcome stopRecording(Session& session);
Outcome recordingText(Session& session);

}  // namespace emulator::web
