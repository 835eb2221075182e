#include "host/sdl/guarded_run.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace host::sdl {
namespace {

TEST(GuardedRun, GivesTheProgramsExitCodeWhenItReturns) {
  const GuardedEnd end = RunGuarded([] { return 3; });
  EXPECT_EQ(end.exitCode, 3);
  EXPECT_FALSE(end.failure);
}

TEST(GuardedRun, AnExceptionBecomesAFailureWithItsWords) {
  const GuardedEnd end = RunGuarded([]() -> int { throw std::runtime_error("out of order"); });
  EXPECT_EQ(end.exitCode, kFailureExitCode);
  EXPECT_EQ(end.failure, "out of order");

  const GuardedEnd memory = RunGuarded([]() -> int { throw std::bad_alloc(); });
  EXPECT_EQ(memory.exitCode, kFailureExitCode);
  EXPECT_EQ(memory.failure, std::bad_alloc().what());
}

TEST(GuardedRun, AnythingElseThrownIsAFailureToo) {
  const GuardedEnd end = RunGuarded([]() -> int { throw 42; });
  EXPECT_EQ(end.exitCode, kFailureExitCode);
  EXPECT_EQ(end.failure, "an exception of unknown type");
}

}  // namespace
}  // namespace host::sdl
