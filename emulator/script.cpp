// Running a scenario line by line, as the top-level loop or as the input source of a nested program loop.
#include "script.h"

#include "kernel/device.h"

namespace emulator {

Script::Script(std::string_view text, std::ostream& out, std::span<const Verb> verbs) : out_(out), verbs_(verbs) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines_.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool Script::fail(int line, std::string reason) {
  failureLine_ = line;
  failureReason_ = std::move(reason);
  pending_.clear();
  return false;
}

std::string Script::failureMessage() const {
  return "line " + std::to_string(failureLine_) + ": " + failureReason_;
}

bool Script::finish(bool ok, int line, const std::string& error) {
  // A line run by a loop nested inside this one may have failed already; its failure stands.
  if (failed()) return false;
  return ok || fail(line, error);
}

bool Script::next() {
  if (failed()) return false;
  std::string error;
  if (!pending_.empty()) {
    // Taken off first: a loop nested inside the step asks for the step after it.
    Step step = std::move(pending_.front());
    pending_.pop_front();
    int line = pendingLine_;
    return finish(step(&error), line, error);
  }
  while (cursor_ < lines_.size()) {
    int line = static_cast<int>(++cursor_);
    std::vector<Token> tokens;
    if (!tokenize(lines_[cursor_ - 1], &tokens, &error)) return fail(line, error);
    if (tokens.empty()) continue;
    Args args;
    const Verb* verb = matchVerb(verbs_, tokens, &args, &error);
    if (!verb) return fail(line, error);
    pendingLine_ = line;
    bool ok = verb->handler(*this, args, &error);
    out_.flush();  // what a line printed is out before the next one runs (a reader sees each write acknowledged)
    return finish(ok, line, error);
  }
  if (!repeats_.empty()) return fail(repeats_.back().openedOnLine, "repeat without its end");
  return false;
}

void Script::beginRepeat(int times) { repeats_.push_back({cursor_, static_cast<int>(cursor_), times}); }

bool Script::endRepeat(std::string* error) {
  if (repeats_.empty()) {
    *error = "end without a repeat";
    return false;
  }
  Repeat& repeat = repeats_.back();
  if (--repeat.timesLeft > 0)
    cursor_ = repeat.firstLine;
  else
    repeats_.pop_back();
  return true;
}

bool Script::run() {
  // Settled before the first line too, so a first shot or text sees what the device has painted.
  user::pumpUntilIdle();
  snapshots_.emplace("start", device::accounting().snapshot());
  while (next()) user::pumpUntilIdle();
  return !failed();
}

}  // namespace emulator
