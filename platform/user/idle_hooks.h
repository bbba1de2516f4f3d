// Work other families run whenever a message loop has nothing left to do (e.g. watching a file for changes).
#pragma once

namespace user {

using IdleHook = void (*)();
// Registered once per process, typically by a static object of the family that needs it.
void registerIdleHook(IdleHook hook);
// Taken out again; a family that can be unloaded takes its hook out as it goes.
void unregisterIdleHook(IdleHook hook);

// A hook registered for as long as the object lives (a family's static object, gone at its unload).
class IdleHookRegistration {
 public:
  explicit IdleHookRegistration(IdleHook hook) : hook_(hook) { registerIdleHook(hook_); }
  ~IdleHookRegistration() { unregisterIdleHook(hook_); }
  IdleHookRegistration(const IdleHookRegistration&) = delete;
  IdleHookRegistration& operator=(const IdleHookRegistration&) = delete;

 private:
  IdleHook hook_;
};
// Runs every hook; a hook may post messages, which the loop then delivers.
void runIdleHooks();

}  // namespace user
