// The sanitizer test runner's one retry: a run whose only fault is LeakSanitizer's tracer
// dying runs once more; a leak or another report next to it, any other failure, or a
// second tracer fault fails.
#include <gtest/gtest.h>

#include <string>

#include "tools/Shell.h"

namespace stomp {
namespace sanitizer_run_test {
namespace {

TEST(SanitizerRun, OnlyATracerFaultAloneRunsOnceMore) {
  const struct {
    const char* what;
    int failingRuns;     // the fake test fails this many times, then passes
    const char* prints;  // what a failing run prints
    int exit;
    int runs;
  } cases[] = {
      {"passes", 0, "", 0, 1},
      {"the tracer once", 1, "Tracer caught signal 11: addr=0x0 pc=0x1 sp=0x2", 0, 2},
      {"the tracer twice", 2, "Tracer caught signal 11: addr=0x0 pc=0x1 sp=0x2", 1, 2},
      {"a leak too", 1, "ERROR: LeakSanitizer: detected memory leaks\nTracer caught signal 11", 1, 1},
      {"an ASan report too", 1, "ERROR: AddressSanitizer: heap-use-after-free\nTracer caught signal 11", 1, 1},
      {"another failure", 1, "[  FAILED  ] Some.Test", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir tmp;
    const std::string count = (tmp.path() / "runs").string();
    const std::string fake = "n=$(cat " + count + " 2>/dev/null || echo 0); echo $((n + 1)) > " + count +
                             "; if [ $n -lt " + std::to_string(c.failingRuns) + " ]; then printf '%s\\n' '" + c.prints +
                             "'; exit 1; fi";
    test::WriteFile(tmp.path() / "fake.sh", fake + "\n");
    auto run = test::RunCommand(test::RepoDir() + "/tools/sanitizer_run.py -- sh " + (tmp.path() / "fake.sh").string());
    EXPECT_EQ(run.code, c.exit) << run.out;
    EXPECT_EQ(std::stoi(test::ReadFile(count)), c.runs) << run.out;
  }
}

}  // namespace
}  // namespace sanitizer_run_test
}  // namespace stomp
