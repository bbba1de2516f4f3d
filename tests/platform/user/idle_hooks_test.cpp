// Idle hooks: registered hooks run when a loop idles; one taken out (its family unloaded) runs no more.
#include <gtest/gtest.h>

#include "user/idle_hooks.h"

namespace {

int runs = 0;
void countRun() { ++runs; }

TEST(IdleHooksTest, RegistrationLastsAsLongAsItsObject) {
  runs = 0;
  {
    user::IdleHookRegistration registration(&countRun);
    user::runIdleHooks();
    EXPECT_EQ(runs, 1);
  }
  user::runIdleHooks();
  EXPECT_EQ(runs, 1);
}

}  // namespace
