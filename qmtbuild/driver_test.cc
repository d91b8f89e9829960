/*
 * Runs qmtbuild_main against a machine held in memory and checks its return value, the printed
 * lines, the paths read and the command lines run. A test sets the fixture's members, then calls
 * run(), which passes env_; the callbacks in env_ read those members and append to the logs. The
 * return value separates three outcomes: 0 for success, usage, unknown options and a rejected
 * configuration, 1 for a failed command, and no value when the program path is unknown. The
 * fixture does not clear its logs between calls, so a test that loops must clear what it compares.
 */
#include "driver.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Stands in for the command interpreter: records each line it is given and
// answers with the next scripted status (0 once the script runs out).
struct FakeCommandRunner {
  // The line is recorded before the status is chosen, so a failing command appears in
  // commands_ran_ too. With statuses_ {0, 1, 0} the second call gives 1, and a fourth call would
  // give 0.
  int run(const std::string& line) {
    commands_ran_.push_back(line);
    if (statuses_.empty()) return 0;
    const int status = statuses_.front();
    statuses_.erase(statuses_.begin());
    return status;
  }

  std::vector<int> statuses_;
  Lines commands_ran_;
};

// A machine of the test's own: program path, current directory and files
// in memory; what is printed and run lands in one log, in order, so that a
// test sees that each line is printed before it runs.
class DriverTest : public testing::Test {
 protected:
  DriverTest() {
    // The callbacks look at the members when they are called, not now, so a test can still change
    // program_path_ or current_directory_ after construction.
    env_.running_program_path = [this] {
      ++program_path_asked_;
      return program_path_;
    };
    env_.current_directory = [this] { return current_directory_; };
    env_.read_file = [this](const std::string& path) -> std::optional<std::string> {
      // Recorded before the lookup, so a failed read counts as a read as well.
      reads_.push_back(path);
      auto it = files_.find(path);
      if (it == files_.end()) return std::nullopt;
      return it->second;
    };
    env_.print_line = [this](std::string_view line) {
      printed_.emplace_back(line);
      log_.push_back("print " + std::string(line));
    };
    env_.run_command = [this](const std::string& line) {
      log_.push_back("run " + line);
      return runner_.run(line);
    };
  }

  // args begins with the program's own name, as argv does; it is not part of the options that an
  // error line repeats.
  std::optional<int> run(const Lines& args) { return qmtbuild_main(args, env_); }

  // The root lies two levels above this path: C:\kit\bin\qmtbuild.exe gives C:\kit, the prefix in
  // kThreeSteps.
  std::optional<std::string> program_path_ = std::string(R"(C:\kit\bin\qmtbuild.exe)");
  std::string current_directory_ = R"(C:\work)";
  std::map<std::string, std::string> files_;
  FakeCommandRunner runner_;
  DriverEnvironment env_;

  int program_path_asked_ = 0;
  Lines reads_;
  Lines printed_;
  Lines log_;
};

// Three command lines: a resource compile, the compile, the strip.
const char kThreeStepConfig[] = R"({"qmtbuild_version": "0.1", "executable_name": "app",
    "sources": ["main.swift", "app.rc"], "strip": true})";
// The configuration lists main.swift before app.rc, yet windres comes first, because the compile
// line links app.obj. The blank that ends the compile line is part of the expected text.
const Lines kThreeSteps = {
    R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i app.rc -o app.obj)",
    R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift -o C:\kit\RuntimeEnv\app.exe -Xlinker app.obj )",
    R"(C:\kit\mingw64\bin\strip C:\kit\RuntimeEnv\app.exe)",
};

const Lines kUsage = {
    "QMT Build v0.1",
    "",
    "Usage: qmtbuild [option]",
    "",
    "Options:",
    "  <NO OPTION>  Read build.json as a build config file",
    "  -f <file>    Read <file> as a build config file",
    "  -h           Print this message and exit.",
};

// Without a program path a build gives no value, so the 0 here shows that -h is settled before the
// installation is looked for.
TEST_F(DriverTest, PrintsUsageWithoutLookingAtTheInstallation) {
  program_path_.reset();
  EXPECT_EQ(std::optional<int>(0), run({"qmtbuild", "-h"}));
  EXPECT_EQ(kUsage, printed_);
  EXPECT_EQ(0, program_path_asked_);
  EXPECT_TRUE(reads_.empty());
  EXPECT_TRUE(runner_.commands_ran_.empty());
}

TEST_F(DriverTest, PrintUsageAlone) {
  Lines lines;
  print_usage([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(kUsage, lines);
  // The descriptions share the sixteenth column.
  for (std::size_t i = 5; i < lines.size(); ++i) EXPECT_NE(' ', lines[i][15]) << lines[i];
  // Index 14 must be blank and index 15 must not, which together fix where a description starts.
  // The option lines begin at index 5 of kUsage.
  for (std::size_t i = 5; i < lines.size(); ++i) EXPECT_EQ(' ', lines[i][14]) << lines[i];
}

struct UnknownOptionsCase {
  Lines args;
  std::string line;
};

// Whatever is not an empty list, -h alone or -f with one value is rejected. The message joins the
// arguments with single blanks and adds no quoting, so {"-F", "x y"} shows as '-F x y' and two
// empty arguments show as one blank.
TEST_F(DriverTest, RejectsEveryOtherArgumentList) {
  const UnknownOptionsCase cases[] = {
      {{"qmtbuild", "-f"}, "Error: Unknown options '-f'. Use option -h for help."},
      {{"qmtbuild", "-h", "x"}, "Error: Unknown options '-h x'. Use option -h for help."},
      {{"qmtbuild", "-f", "a", "b"}, "Error: Unknown options '-f a b'. Use option -h for help."},
      {{"qmtbuild", "my build.json"}, "Error: Unknown options 'my build.json'. Use option -h for help."},
      {{"qmtbuild", "-F", "x y"}, "Error: Unknown options '-F x y'. Use option -h for help."},
      {{"qmtbuild", "-H"}, "Error: Unknown options '-H'. Use option -h for help."},
      {{"qmtbuild", "--h"}, "Error: Unknown options '--h'. Use option -h for help."},
      {{"qmtbuild", "/h"}, "Error: Unknown options '/h'. Use option -h for help."},
      {{"qmtbuild", "-help"}, "Error: Unknown options '-help'. Use option -h for help."},
      {{"qmtbuild", "--f", "a"}, "Error: Unknown options '--f a'. Use option -h for help."},
      {{"qmtbuild", "/f", "a"}, "Error: Unknown options '/f a'. Use option -h for help."},
      {{"qmtbuild", "a", "-f"}, "Error: Unknown options 'a -f'. Use option -h for help."},
      {{"qmtbuild", ""}, "Error: Unknown options ''. Use option -h for help."},
      {{"qmtbuild", "", ""}, "Error: Unknown options ' '. Use option -h for help."},
  };
  program_path_.reset();
  for (const UnknownOptionsCase& c : cases) {
    SCOPED_TRACE(c.line);
    printed_.clear();
    EXPECT_EQ(std::optional<int>(0), run(c.args));
    EXPECT_EQ(Lines{c.line}, printed_);
  }
  // Checked once after the loop: the counter and the logs gather over all cases, so a single slip
  // in one of them would show here.
  EXPECT_EQ(0, program_path_asked_);
  EXPECT_TRUE(reads_.empty());
  EXPECT_TRUE(runner_.commands_ran_.empty());
}

struct ConfigPathCase {
  const char* name;
  std::string current_directory;
  Lines args;
  std::string read_path;
};

// files_ stays empty, so each case ends in a failed read, and both reads_ and the error line
// reveal the path that was built. Dots are not resolved: ..\b.json under C:\w stays
// C:\w\..\b.json. A path that starts with one backslash takes just the drive from the current
// directory, and a drive root gets no second backslash.
TEST_F(DriverTest, MakesTheConfigurationPathAbsolute) {
  const ConfigPathCase cases[] = {
      {"default", R"(C:\work)", {"qmtbuild"}, R"(C:\work\build.json)"},
      {"default in a drive root", R"(C:\)", {"qmtbuild"}, R"(C:\build.json)"},
      {"default in a folder with blanks", R"(C:\my proj)", {"qmtbuild"}, R"(C:\my proj\build.json)"},
      {"relative", R"(C:\my proj)", {"qmtbuild", "-f", R"(sub\b.json)"}, R"(C:\my proj\sub\b.json)"},
      {"relative with dots", R"(C:\w)", {"qmtbuild", "-f", R"(..\b.json)"}, R"(C:\w\..\b.json)"},
      {"absolute", R"(C:\work)", {"qmtbuild", "-f", R"(D:\cfg\b.json)"}, R"(D:\cfg\b.json)"},
      {"absolute with forward slashes", R"(C:\work)", {"qmtbuild", "-f", "D:/cfg/b.json"}, "D:/cfg/b.json"},
      {"UNC", R"(C:\work)", {"qmtbuild", "-f", R"(\\srv\share\b.json)"}, R"(\\srv\share\b.json)"},
      {"root-relative", R"(D:\work)", {"qmtbuild", "-f", R"(\cfg\b.json)"}, R"(D:\cfg\b.json)"},
      {"argument after -f taken unchanged", R"(C:\work)", {"qmtbuild", "-f", "-h"}, R"(C:\work\-h)"},
  };
  for (const ConfigPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    current_directory_ = c.current_directory;
    reads_.clear();
    printed_.clear();
    EXPECT_EQ(std::optional<int>(0), run(c.args));
    EXPECT_EQ(Lines{c.read_path}, reads_);
    EXPECT_EQ(Lines{"Error: Failed to read " + c.read_path}, printed_);
  }
  EXPECT_TRUE(runner_.commands_ran_.empty());
}

// printed_ and commands_ran_ alone could not show how printing and running interleave. log_ holds
// both, so three commands must give six entries in strict alternation.
TEST_F(DriverTest, RunsEveryCommandPrintedJustBeforeIt) {
  files_[R"(C:\work\build.json)"] = kThreeStepConfig;
  EXPECT_EQ(std::optional<int>(0), run({"qmtbuild"}));
  EXPECT_EQ(kThreeSteps, runner_.commands_ran_);
  Lines expected_log;
  for (const std::string& line : kThreeSteps) {
    expected_log.push_back("print " + line);
    expected_log.push_back("run " + line);
  }
  EXPECT_EQ(expected_log, log_);
}

// The command's own status is not passed on: each nonzero value, -1 and 9009 included, comes out
// as 1. The script fails the second of three commands, so the strip must be neither printed nor
// run.
TEST_F(DriverTest, StopsAtTheFirstFailingCommand) {
  files_[R"(C:\work\build.json)"] = kThreeStepConfig;
  for (int status : {1, -1, 2, 255, 9009}) {
    SCOPED_TRACE(status);
    // A fresh runner drops both the unused third status and the commands recorded in the previous
    // pass.
    runner_ = FakeCommandRunner{{0, status, 0}, {}};
    printed_.clear();
    EXPECT_EQ(std::optional<int>(1), run({"qmtbuild", "-f", "build.json"}));
    // The failing command belongs in both lists, since it is printed and run before its status is
    // known.
    const Lines first_two(kThreeSteps.begin(), kThreeSteps.begin() + 2);
    EXPECT_EQ(first_two, runner_.commands_ran_);
    EXPECT_EQ(first_two, printed_);
  }
}

TEST_F(DriverTest, FailingFirstCommandRunsNothingElse) {
  files_[R"(C:\work\build.json)"] = kThreeStepConfig;
  runner_.statuses_ = {1};
  EXPECT_EQ(std::optional<int>(1), run({"qmtbuild"}));
  EXPECT_EQ(Lines{kThreeSteps[0]}, printed_);
  EXPECT_EQ(Lines{kThreeSteps[0]}, runner_.commands_ran_);
}

// A configuration that gives no commands still returns 0, unlike a command that fails, which
// returns 1. The printed line is the sole sign of the error.
TEST_F(DriverTest, RejectedConfigurationPrintsOneLineAndSucceeds) {
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "Error: Build configuration could not be parsed"},
      {R"({"qmtbuild_version": "0.2", "executable_name": "a", "sources": []})",
       "Error: Build configuration for qmtbuild v0.2 is not supported"},
      {R"({"qmtbuild_version": "0.1", "executable_name": "a", "sources": ["a.c"]})",
       "Error: Unknown source file type a.c"},
      {R"({"qmtbuild_version": "0.1", "executable_name": "a", "sources": [], "subsystem": "gui"})",
       "Error: Unknown subsystem gui"},
  };
  for (const auto& [content, line] : cases) {
    SCOPED_TRACE(line);
    // Overwrites the content of the previous case; the relative b.json is looked up under the
    // current directory C:\work.
    files_[R"(C:\work\b.json)"] = content;
    printed_.clear();
    EXPECT_EQ(std::optional<int>(0), run({"qmtbuild", "-f", "b.json"}));
    EXPECT_EQ(Lines{line}, printed_);
  }
  EXPECT_TRUE(runner_.commands_ran_.empty());
}

// The blank in the root is escaped in the program part and in the output path alike: C:\my kit
// becomes C:\my" "kit in both places.
TEST_F(DriverTest, RootComesFromTheRunningProgram) {
  program_path_ = R"(C:\my kit\bin\qmtbuild.exe)";
  files_[R"(C:\work\build.json)"] =
      R"({"qmtbuild_version": "0.1", "executable_name": "hello", "sources": ["main.swift"]})";
  EXPECT_EQ(std::optional<int>(0), run({"qmtbuild"}));
  EXPECT_EQ(Lines{R"(C:\my" "kit\bin\swiftc.exe -swift-version 4 main.swift -o C:\my" "kit\RuntimeEnv\hello.exe )"},
            runner_.commands_ran_);
}

// The configuration exists here, so the empty reads_ is due to the missing program path and not to
// a missing file. No line is printed either; the empty result is all that the caller gets.
TEST_F(DriverTest, NoProgramPathIsFatalBeforeAnythingIsRead) {
  program_path_.reset();
  files_[R"(C:\work\build.json)"] = kThreeStepConfig;
  for (const Lines& args : {Lines{"qmtbuild"}, Lines{"qmtbuild", "-f", "build.json"}}) {
    EXPECT_EQ(std::nullopt, run(args));
  }
  EXPECT_TRUE(printed_.empty());
  EXPECT_TRUE(reads_.empty());
  EXPECT_TRUE(runner_.commands_ran_.empty());
}

}  // namespace
