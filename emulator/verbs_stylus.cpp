// Stylus verbs: taps, holds, and a stylus pressed across lines.
#include "kernel/device.h"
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

// The point as X Y of the line, refused when it lies off the screen.
bool screenPoint(const Args& args, POINT* point, std::string* error) {
  const auto& settings = device::current().settings();
  *point = POINT{args.integer("X"), args.integer("Y")};
  if (point->x >= 0 && point->y >= 0 && point->x < settings.screenWidth && point->y < settings.screenHeight) return true;
  *error = "point " + std::to_string(point->x) + " " + std::to_string(point->y) + " is off the " +
           std::to_string(settings.screenWidth) + "x" + std::to_string(settings.screenHeight) + " screen";
  return false;
}

bool stylusIsUp(Script& script, std::string* error) {
  if (!script.pressedAt()) return true;
  *error = "the stylus is still pressed at " + std::to_string(script.pressedAt()->x) + " " +
           std::to_string(script.pressedAt()->y) + " (release it first)";
  return false;
}

}  // namespace

bool verbTap(Script& script, const Args& args, std::string* error) {
  POINT at;
  if (!screenPoint(args, &at, error) || !stylusIsUp(script, error)) return false;
  stylus(user::InputEvent::Kind::StylusDown, at.x, at.y);
  stylus(user::InputEvent::Kind::StylusUp, at.x, at.y);
  return true;
}

bool verbHold(Script& script, const Args& args, std::string* error) {
  POINT at;
  if (!screenPoint(args, &at, error) || !stylusIsUp(script, error)) return false;
  int64_t ms = args.has("DURATION") ? args.duration("DURATION") : defaultHoldMs;
  // Down now; the clock moves and the stylus lifts on the following requests, after the down was handled.
  stylus(user::InputEvent::Kind::StylusDown, at.x, at.y);
  script.then([ms](std::string*) {
    user::advanceClock(ms);
    return true;
  });
  script.then([at](std::string*) {
    stylus(user::InputEvent::Kind::StylusUp, at.x, at.y);
    return true;
  });
  return true;
}

bool verbPress(Script& script, const Args& args, std::string* error) {
  POINT at;
  if (!screenPoint(args, &at, error) || !stylusIsUp(script, error)) return false;
  stylus(user::InputEvent::Kind::StylusDown, at.x, at.y);
  script.pressedAt() = at;
  return true;
}

bool verbRelease(Script& script, const Args& args, std::string* error) {
  if (!script.pressedAt()) {
    *error = "the stylus is not pressed";
    return false;
  }
  POINT at;
  if (!screenPoint(args, &at, error)) return false;
  if (script.pressedAt()->x != at.x || script.pressedAt()->y != at.y)
    stylus(user::InputEvent::Kind::StylusMove, at.x, at.y);
  stylus(user::InputEvent::Kind::StylusUp, at.x, at.y);
  script.pressedAt().reset();
  return true;
}

}  // namespace emulator
