// The registry of idle hooks that message loops run when they find nothing to deliver.
#include "user/idle_hooks.h"

#include <vector>

namespace user {
namespace {
std::vector<IdleHook>& hooks() {
  static std::vector<IdleHook> registered;
  return registered;
}
}  // namespace

void registerIdleHook(IdleHook hook) { hooks().push_back(hook); }

void runIdleHooks() {
  for (IdleHook hook : hooks()) hook();
}

}  // namespace user
