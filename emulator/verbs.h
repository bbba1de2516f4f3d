// The handlers of the scenario verbs, grouped by what they drive (clock, stylus, screen, log, registry, Pocket Outlook).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace emulator {

class Script;
class Args;

bool verbClock(Script& script, const Args& args, std::string* error);
bool verbAdvance(Script& script, const Args& args, std::string* error);
bool verbExpectClock(Script& script, const Args& args, std::string* error);
bool verbStopwatch(Script& script, const Args& args, std::string* error);

bool verbTap(Script& script, const Args& args, std::string* error);
bool verbHold(Script& script, const Args& args, std::string* error);
bool verbPress(Script& script, const Args& args, std::string* error);
bool verbRelease(Script& script, const Args& args, std::string* error);

bool verbShot(Script& script, const Args& args, std::string* error);
bool verbText(Script& script, const Args& args, std::string* error);
bool verbExpectText(Script& script, const Args& args, std::string* error);
bool verbExpectNoText(Script& script, const Args& args, std::string* error);

bool verbCounts(Script& script, const Args& args, std::string* error);
bool verbExpectCountsSame(Script& script, const Args& args, std::string* error);

bool verbLog(Script& script, const Args& args, std::string* error);
bool verbExpectLog(Script& script, const Args& args, std::string* error);

bool verbRegSet(Script& script, const Args& args, std::string* error);
bool verbRegGet(Script& script, const Args& args, std::string* error);
bool verbRegDelete(Script& script, const Args& args, std::string* error);
bool verbRegDump(Script& script, const Args& args, std::string* error);
bool verbExpectReg(Script& script, const Args& args, std::string* error);
bool verbExpectNoReg(Script& script, const Args& args, std::string* error);

bool verbImport(Script& script, const Args& args, std::string* error);
// An import as the verb runs it: its SUMMARY_LINE ("imported ..."), the skipped items' "FILE:LINE: reason; skipped" in
// WARNINGS; false with the reason when a file is refused or nothing could be imported.
bool importWithSummary(const std::vector<std::filesystem::path>& files, bool strict, std::string* summaryLine,
                       std::vector<std::string>* warnings, std::string* error);
bool verbPimFind(Script& script, const Args& args, std::string* error);
bool verbExpectPim(Script& script, const Args& args, std::string* error);
bool verbPimAdd(Script& script, const Args& args, std::string* error);
bool verbPimSet(Script& script, const Args& args, std::string* error);
bool verbPimDelete(Script& script, const Args& args, std::string* error);
bool verbPimShow(Script& script, const Args& args, std::string* error);

}  // namespace emulator
