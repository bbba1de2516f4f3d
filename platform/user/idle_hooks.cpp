// The registry of idle hooks that message loops run when they find nothing to deliver.
#include "user/idle_hooks.h"

#include <algorithm>
#include <vector>

namespace user {
namespace {
std::vector<IdleHook>& hooks() {
  static std::vector<IdleHook> registered;
  return registered;
}
}  // namespace

void registerIdleHook(IdleHook hook) { hooks().push_back(hook); }

void unregisterIdleHook(IdleHook hook) {
  auto& registered = hooks();
  registered.erase(std::remove(registered.begin(), registered.end(), hook), registered.end());
}

void runIdleHooks() {
  // A copy: a hook may load or unload a family that registers or takes out its own.
  const std::vector<IdleHook> now = hooks();
  for (IdleHook hook : now) hook();
}

}  // namespace user
