// The verb matching and the runner: reasons for bad lines, failure line numbers, steps and nested loops.
#include <gtest/gtest.h>

#include <sstream>

#include "script.h"

namespace emulator {
namespace {

// A small verb table standing in for the device verbs, so these tests need no device.
bool verbSay(Script& script, const Args& args, std::string*) {
  script.out() << args.text("TEXT") << (args.has("DURATION") ? " after " + std::to_string(args.duration("DURATION")) : "")
               << '\n';
  return true;
}
bool verbAt(Script& script, const Args& args, std::string*) {
  script.out() << "at " << args.integer("X") << "," << args.integer("Y") << (args.has("in") ? " in " + args.text("NAME") : "")
               << '\n';
  return true;
}
bool verbFail(Script&, const Args&, std::string* error) {
  *error = "it failed";
  return false;
}
// Leaves two steps, the second failing when asked to, like hold's down / advance / up.
bool verbSteps(Script& script, const Args& args, std::string*) {
  bool failSecond = args.has("failing");
  script.out() << "step 0\n";
  script.then([&script](std::string*) {
    script.out() << "step 1\n";
    return true;
  });
  script.then([&script, failSecond](std::string* error) {
    script.out() << "step 2\n";
    if (failSecond) *error = "step 2 failed";
    return !failSecond;
  });
  return true;
}
// A program's message loop running inside the verb: it pulls the following lines until it is told to quit.
bool verbLoop(Script& script, const Args&, std::string*) {
  script.out() << "loop begins\n";
  while (script.next()) script.out() << "loop idle\n";
  script.out() << "loop ends\n";
  return true;
}
bool verbDword(Script& script, const Args& args, std::string*) {
  script.out() << "dword " << args.dword("N") << '\n';
  return true;
}

constexpr Verb testVerbs[] = {
    {"say", "TEXT [DURATION]", "", verbSay},
    {"at", "X Y [in NAME]", "", verbAt},
    {"fail", "", "", verbFail},
    {"steps", "[failing]", "", verbSteps},
    {"loop", "", "", verbLoop},
    {"value set", "NAME dword N", "", verbDword},
    {"value set", "NAME sz TEXT", "", verbSay},
};

struct RunResult {
  std::string out;
  bool ok;
  int line;
  std::string reason;
};

RunResult runAll(const char* text) {
  std::ostringstream out;
  Script script(text, out, testVerbs);
  while (script.next()) {
  }
  return {out.str(), !script.failed(), script.failureLine(), script.failureReason()};
}

TEST(ScriptTest, BadLinesFailWithTheirLineNumberAndReason) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  } cases[] = {
      {"say a\n\n# note\nbogus 1 2\nsay never", 4, "unknown verb 'bogus'"},
      {"value frobnicate x", 1, "unknown verb 'value frobnicate' (known: value set)"},
      {"say", 1, "wrong number of arguments; usage: say TEXT [DURATION]"},
      {"say a 1s extra", 1, "wrong number of arguments"},
      {"at 1 2 on NAME", 1, "unexpected argument; usage: at X Y [in NAME]"},
      {"at 1 two", 1, "bad number 'two'"},
      {"say hi 3x", 1, "unknown unit 'x'"},
      {"value set n dword -1", 1, "bad dword '-1'"},
      {"value set n qword 1", 1, "usage: value set NAME dword N | value set NAME sz TEXT"},
      {"\"say\" quoted-verb", 1, "unknown verb 'say'"},
      {"say ok\n  say \"unterminated", 2, "unterminated string"},
      {"say ok\nfail\nsay never", 2, "it failed"},
  };
  for (const auto& c : cases) {
    RunResult r = runAll(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.text << " -> " << r.reason;
    EXPECT_EQ(r.out.find("never"), std::string::npos) << "ran past the failure: " << c.text;
  }
}

TEST(ScriptTest, OptionalGroupsLiteralsAndTypedValues) {
  RunResult r = runAll("say \"two words\" 5min\nat 3 -4\nat 3 4 in \"Norvane item\"\nvalue set n dword 0x10\n"
                       "value set n sz \"t\"\nsay \"in\"");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.out, "two words after 300000\nat 3,-4\nat 3,4 in Norvane item\ndword 16\nt\nin\n");
}

TEST(ScriptTest, StepsRunOnTheFollowingRequestsAndFailOnTheirVerbsLine) {
  std::ostringstream out;
  Script script("steps\nsay after", out, testVerbs);
  std::vector<std::string> seen;
  while (script.next()) seen.push_back(out.str()), out.str("");
  EXPECT_EQ(seen, (std::vector<std::string>{"step 0\n", "step 1\n", "step 2\n", "after\n"}));
  EXPECT_FALSE(script.failed());

  RunResult failing = runAll("say a\nsteps failing\nsay never");
  EXPECT_EQ(failing.line, 2);
  EXPECT_EQ(failing.reason, "step 2 failed");
}

TEST(ScriptTest, LoopNestedInAVerbPullsTheFollowingLinesAndUnwindsAtTheEnd) {
  RunResult r = runAll("loop\nsay inside\nsay also");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.out, "loop begins\ninside\nloop idle\nalso\nloop idle\nloop ends\n");

  // A failure inside the nested loop ends it, and the script reports the failing line.
  RunResult failed = runAll("loop\nsay inside\nfail\nsay never");
  EXPECT_EQ(failed.line, 3);
  EXPECT_EQ(failed.out, "loop begins\ninside\nloop idle\nloop ends\n");
}

TEST(ScriptTest, RepeatRunsItsBlockTheGivenTimesNestedOrInsideALoop) {
  std::vector<Verb> verbs(std::begin(testVerbs), std::end(testVerbs));
  for (const Verb& verb : flowVerbs()) verbs.push_back(verb);
  auto run = [&](const char* text) {
    std::ostringstream out;
    Script script(text, out, verbs);
    while (script.next()) {
    }
    return RunResult{out.str(), !script.failed(), script.failureLine(), script.failureReason()};
  };
  const struct {
    const char* text;
    const char* out;
    int failureLine;  // 0: runs through
    const char* reason;
  } cases[] = {
      {"repeat 3\nsay a\nend\nsay b", "a\na\na\nb\n", 0, ""},
      {"repeat 2\nsay x\nrepeat 2\nsay y\nend\nend", "x\ny\ny\nx\ny\ny\n", 0, ""},
      {"loop\nrepeat 2\nsay in\nend", "loop begins\nloop idle\nin\nloop idle\nloop idle\nin\nloop idle\nloop idle\nloop ends\n",
       0, ""},
      {"repeat 2\nsay a\nfail\nend", "a\n", 3, "it failed"},
      {"say a\nend", "a\n", 2, "end without a repeat"},
      {"repeat 2\nsay a", "a\n", 1, "repeat without its end"},
      {"repeat 0\nend", "", 1, "repeat needs 1 or more times"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RunResult r = run(c.text);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.ok, c.failureLine == 0);
    EXPECT_EQ(r.line, c.failureLine);
    EXPECT_EQ(r.reason, c.reason);
  }
}

}  // namespace
}  // namespace emulator
