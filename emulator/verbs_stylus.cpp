// Stylus verbs: taps, holds, and a stylus pressed across lines.
#include "script.h"
#include "user/input.h"
#include "verbs.h"

namespace emulator {
namespace {

constexpr int64_t defaultHoldMs = 1000;

void stylus(user::InputEvent::Kind kind, int x, int y) {
  user::InputEvent event{};
  event.kind = kind;
  event.x = x;
  event.y = y;
  user::queueInput(event);
}

bool stylusIsUp(Script& script, std::string* error) {
  if (!script.pressedAt()) return true;
  *error = "the stylus is still pressed at " + std::to_string(script.pressedAt()->x) + " " +
           std::to_string(script.pressedAt()->y) + " (release it first)";
  return false;
}

}  // namespace

bool verbTap(Script& script, const Args& args, std::string* error) {
  if (!stylusIsUp(script, error)) return false;
  stylus(user::InputEvent::Kind::StylusDown, args.integer("X"), args.integer("Y"));
  stylus(user::InputEvent::Kind::StylusUp, args.integer("X"), args.integer("Y"));
  return true;
}

bool verbHold(Script& script, const Args& args, std::string* error) {
  if (!stylusIsUp(script, error)) return false;
  int x = args.integer("X"), y = args.integer("Y");
  int64_t ms = args.has("DURATION") ? args.duration("DURATION") : defaultHoldMs;
  // Down now; the clock moves and the stylus lifts on the following requests, after the down was handled.
  stylus(user::InputEvent::Kind::StylusDown, x, y);
  script.then([ms](std::string*) {
    user::advanceClock(ms);
    return true;
  });
  script.then([x, y](std::string*) {
    stylus(user::InputEvent::Kind::StylusUp, x, y);
    return true;
  });
  return true;
}

bool verbPress(Script& script, const Args& args, std::string* error) {
  if (!stylusIsUp(script, error)) return false;
  POINT at{args.integer("X"), args.integer("Y")};
  stylus(user::InputEvent::Kind::StylusDown, at.x, at.y);
  script.pressedAt() = at;
  return true;
}

bool verbRelease(Script& script, const Args& args, std::string* error) {
  if (!script.pressedAt()) {
    *error = "the stylus is not pressed";
    return false;
  }
  int x = args.integer("X"), y = args.integer("Y");
  if (script.pressedAt()->x != x || script.pressedAt()->y != y) stylus(user::InputEvent::Kind::StylusMove, x, y);
  stylus(user::InputEvent::Kind::StylusUp, x, y);
  script.pressedAt().reset();
  return true;
}

}  // namespace emulator
