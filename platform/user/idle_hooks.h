// Work other families run whenever a message loop has nothing left to do (e.g. watching a file for changes).
#pragma once

namespace user {

using IdleHook = void (*)();
// Registered once per process, typically by a static object of the family that needs it.
void registerIdleHook(IdleHook hook);
// Runs every hook; a hook may post messages, which the loop then delivers.
void runIdleHooks();

}  // namespace user
