// qmtbuild.exe as a whole program, on the real process calls: each test lays
// out an installation root in a temporary folder (bin\qmtbuild.exe as built,
// stand-in tools where swiftc, windres and strip belong), writes a build
// configuration, starts qmtbuild.exe as a child in a working directory of its
// choice and reads its standard output and standard error apart. The
// stand-ins record the command line they were started with, the arguments the
// C runtime split from it, their working directory and their own file.
//
// Wine's C runtime splits the twice-escaped root after windres's
// --preprocessor= into two arguments when the root holds a blank. For such
// roots what reaches windres is judged by its raw command line; its arguments
// are compared only for roots without blanks.
#include <windows.h>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "e2e_kit.h"
#include "standin_record.h"

namespace {

using e2e::ChildRun;
using e2e::KitTools;

const char kSwiftc[] = "\\bin\\swiftc.exe";
const char kWindres[] = "\\mingw64\\bin\\windres.exe";
const char kStrip[] = "\\mingw64\\bin\\strip.exe";

// A folder name for an installation root, with what escaping makes of it once
// and twice (written out, not computed).
struct RootName {
  const char* name;
  const char* once;
  const char* twice;
};

const RootName kPlainRoot{"kit", "kit", "kit"};
const RootName kBlankRoot{"my kit", R"(my" "kit)", R"(my"""" """"kit)"};

// One tool run that a build is expected to make.
struct ToolRun {
  const char* tool;                // its file below the root
  std::string line;                // the line qmtbuild prints and starts
  std::vector<std::string> argv;   // what the tool should split from it; empty: not compared
};

// What a stand-in writes on the standard output it shares with qmtbuild.
std::string standin_says(const char* tool, int exit_code = 0) {
  const std::string file(tool);
  return "standin_tool as " + file.substr(file.rfind('\\') + 1) + ": recorded, exit code " +
         std::to_string(exit_code) + "\n";
}

std::string system_message(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = e2e::narrow(std::wstring_view(text, n));
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class Qmtbuild : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cases below spell out where blanks are; the folder they live in
    // must bring none of its own.
    ASSERT_EQ(temp_.path().find(' '), std::string::npos) << temp_.path();
    log_ = temp_.path() + "\\standin.log";
    project_ = temp_.path() + "\\project";
    e2e::make_directories(project_);
    e2e::set_environment("QUILLMATE_STANDIN_LOG", log_);
    e2e::set_environment("QUILLMATE_STANDIN_FAIL", "");
    e2e::set_environment("QUILLMATE_STANDIN_EXIT_CODE", "");
    e2e::set_environment("QUILLMATE_STANDIN_HANG", "");
  }

  void make_kit(const RootName& name, const KitTools& tools = {}) {
    root_ = temp_.path() + "\\" + name.name;
    once_ = temp_.path() + "\\" + name.once;
    twice_ = temp_.path() + "\\" + name.twice;
    e2e::lay_out_kit(root_, tools);
  }

  void write_config(const std::string& file, const std::string& json) {
    e2e::make_directories(project_ + "\\" + file.substr(0, file.rfind('\\') + 1));
    e2e::write_file(project_ + "\\" + file, json);
  }

  ChildRun qmtbuild(const std::vector<std::string>& args) { return qmtbuild_in(project_, args); }
  ChildRun qmtbuild_in(const std::string& cwd, const std::vector<std::string>& args) {
    ChildRun run = e2e::run_child(root_ + "\\bin\\qmtbuild.exe", args, cwd);
    EXPECT_TRUE(run.started) << "qmtbuild.exe did not start: error " << run.start_error;
    return run;
  }

  std::vector<StandinRecord> records() const {
    const auto parsed = parse_standin_log(e2e::read_file(log_));
    EXPECT_TRUE(parsed) << "the stand-ins' log is garbled";
    return parsed.value_or(std::vector<StandinRecord>{});
  }

  // The runs of a configuration that uses every step:
  //   version 0.1.2, app, main.swift util.swift res\app.rc, windows, strip.
  std::vector<ToolRun> full_build() const {
    std::vector<ToolRun> runs = {
        {kWindres, once_ + R"(\mingw64\bin\windres --preprocessor=)" + twice_ + R"(\mingw64\bin\mcpp -i res\app.rc -o res\app.obj)",
         {root_ + R"(\mingw64\bin\windres)", "--preprocessor=" + root_ + R"(\mingw64\bin\mcpp)", "-i", R"(res\app.rc)",
          "-o", R"(res\app.obj)"}},
        {kSwiftc,
         once_ + R"(\bin\swiftc.exe -swift-version 4 main.swift util.swift -o )" + once_ +
             R"(\RuntimeEnv\app.exe -Xlinker --subsystem -Xlinker windows -Xlinker res\app.obj -Xlinker --allow-multiple-definition )",
         {root_ + R"(\bin\swiftc.exe)", "-swift-version", "4", "main.swift", "util.swift", "-o",
          root_ + R"(\RuntimeEnv\app.exe)", "-Xlinker", "--subsystem", "-Xlinker", "windows", "-Xlinker",
          R"(res\app.obj)", "-Xlinker", "--allow-multiple-definition"}},
        {kStrip, once_ + R"(\mingw64\bin\strip )" + once_ + R"(\RuntimeEnv\app.exe)",
         {root_ + R"(\mingw64\bin\strip)", root_ + R"(\RuntimeEnv\app.exe)"}},
    };
    if (root_.find(' ') != std::string::npos) runs[0].argv.clear();
    return runs;
  }

  static std::string full_config() {
    return R"({"qmtbuild_version": "0.1.2", "executable_name": "app",
               "sources": ["main.swift", "util.swift", "res\\app.rc"],
               "subsystem": "windows", "strip": true})";
  }

  // The first `ran` planned runs reached their tools, in order, from cwd:
  // each tool was the file its line names and got the line unchanged.
  void expect_tools_ran(const std::vector<ToolRun>& planned, std::size_t ran, const std::string& cwd) {
    const std::vector<StandinRecord> got = records();
    ASSERT_EQ(got.size(), ran);
    for (std::size_t i = 0; i < ran; ++i) {
      SCOPED_TRACE("tool run " + std::to_string(i + 1));
      EXPECT_EQ(got[i].module, root_ + planned[i].tool);
      EXPECT_EQ(got[i].command_line, planned[i].line);
      EXPECT_EQ(got[i].cwd, cwd);
      if (!planned[i].argv.empty()) {
        EXPECT_EQ(got[i].args, planned[i].argv);
      }
    }
  }

  // Standard output of a build: each printed line, then its tool's own words.
  static std::string build_output(const std::vector<ToolRun>& planned, std::size_t printed, std::size_t ran,
                                  int last_exit_code = 0) {
    std::string out;
    for (std::size_t i = 0; i < printed; ++i) {
      out += planned[i].line + "\n";
      if (i < ran) out += standin_says(planned[i].tool, i + 1 == printed ? last_exit_code : 0);
    }
    return out;
  }

  e2e::ScopedTempDir temp_;
  std::string log_, project_, root_, once_, twice_;
};

// --- a whole build ---------------------------------------------------------

class QmtbuildInRoot : public Qmtbuild, public ::testing::WithParamInterface<RootName> {};

TEST_P(QmtbuildInRoot, StartsEachToolWithThePrintedLine) {
  make_kit(GetParam());
  write_config("build.json", full_config());
  const ChildRun run = qmtbuild({"-f", "build.json"});
  const std::vector<ToolRun> planned = full_build();
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, build_output(planned, 3, 3));
  EXPECT_EQ(run.err, "");
  expect_tools_ran(planned, 3, project_);
}

INSTANTIATE_TEST_SUITE_P(Roots, QmtbuildInRoot, ::testing::Values(kPlainRoot, kBlankRoot),
                         [](const auto& info) { return std::string(info.index == 0 ? "plain" : "with_blank"); });

// --- the stop at the first failing command ---------------------------------

struct FailingCase {
  const char* name;
  const char* failing;    // the stand-ins told to fail
  const char* exit_code;  // theirs ("" gives 1)
  KitTools tools;
  std::size_t printed, ran;
  const char* missing;  // the tool that cannot be started, if any
};

void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }

class QmtbuildFailing : public Qmtbuild, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(QmtbuildFailing, StopsAtTheFirstFailingCommand) {
  const FailingCase& c = GetParam();
  make_kit(kBlankRoot, c.tools);
  write_config("build.json", full_config());
  e2e::set_environment("QUILLMATE_STANDIN_FAIL", c.failing);
  e2e::set_environment("QUILLMATE_STANDIN_EXIT_CODE", c.exit_code);
  const ChildRun run = qmtbuild({});
  const std::vector<ToolRun> planned = full_build();
  const int tool_code = c.missing ? 0 : (*c.exit_code ? std::atoi(c.exit_code) : 1);

  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_EQ(run.out, build_output(planned, c.printed, c.ran, tool_code));
  expect_tools_ran(planned, c.ran, project_);
  // Why a tool could not start goes to standard error, never among the lines.
  const std::string why = c.missing ? "qmtbuild: error: cannot run " + root_ + c.missing + ": " +
                                          system_message(ERROR_FILE_NOT_FOUND) + "\n"
                                    : "";
  EXPECT_EQ(run.err, why);
}

const FailingCase kFailingCases[] = {
    {"windres_fails", "windres.exe", "", {}, 1, 1, nullptr},
    {"swiftc_fails_with_3", "swiftc.exe", "3", {}, 2, 2, nullptr},
    {"strip_fails_with_255", "strip.exe", "255", {}, 3, 3, nullptr},
    {"windres_missing", "", "", {true, false, true}, 1, 0, kWindres},
    {"swiftc_missing", "", "", {false, true, true}, 2, 1, kSwiftc},
    {"strip_missing", "", "", {true, true, false}, 3, 2, kStrip},
};

INSTANTIATE_TEST_SUITE_P(Commands, QmtbuildFailing, ::testing::ValuesIn(kFailingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tool that never ends holds qmtbuild, and qmtbuild holds the test: the
// helper that runs it fails the test once its time is up, ends the whole
// tree (the hung tool kept the output pipe open) and gives what was printed.
TEST_F(Qmtbuild, AHungToolFailsTheRunWithinItsTime) {
  make_kit(kPlainRoot);
  write_config("build.json", full_config());
  e2e::set_environment("QUILLMATE_STANDIN_HANG", "swiftc.exe");
  ChildRun run;
  EXPECT_NONFATAL_FAILURE(run = e2e::run_child(root_ + "\\bin\\qmtbuild.exe", {}, project_,
                                               std::chrono::seconds(3)),
                          "did not end within 3000 ms");
  EXPECT_TRUE(run.timed_out);
  const std::vector<ToolRun> planned = full_build();
  EXPECT_EQ(run.out, build_output(planned, 2, 2, 0));
}

// A configuration may spell a NUL inside a text ("\u0000"). Windows would end
// the command line there and start the tool with less than the printed line,
// so such a line is not started at all and counts as a failing command.
TEST_F(Qmtbuild, ALineHoldingANulIsNotStarted) {
  make_kit(kPlainRoot);
  write_config("build.json", R"({"qmtbuild_version": "0.1", "executable_name": "hello",
                                 "sources": ["x\u0000 y.swift"]})");
  const ChildRun run = qmtbuild({});
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_EQ(run.out.find("swiftc.exe -swift-version 4 x"), run.out.find("swiftc.exe"));
  EXPECT_NE(run.out.find('\0'), std::string::npos) << "the line is printed as planned";
  EXPECT_EQ(run.err.rfind("qmtbuild: error: cannot run ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(system_message(ERROR_INVALID_PARAMETER)), std::string::npos) << run.err;
  EXPECT_FALSE(e2e::exists(log_)) << "a tool ran";
}

// --- rejected configurations -----------------------------------------------

struct RejectedCase {
  const char* name;
  const char* config;  // nullptr: no file at all
  const char* line;    // "{cwd}" stands for the working directory
};

void PrintTo(const RejectedCase& c, std::ostream* os) { *os << c.name; }

class QmtbuildRejects : public Qmtbuild, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(QmtbuildRejects, PrintsOneErrorLineAndExitsWithZero) {
  const RejectedCase& c = GetParam();
  make_kit(kBlankRoot);
  if (c.config) write_config("конфиг.json", c.config);
  const ChildRun run = qmtbuild({"-f", "конфиг.json"});
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, replace_all(c.line, "{cwd}", project_) + "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(e2e::exists(log_)) << "a tool ran";
}

const RejectedCase kRejectedCases[] = {
    {"missing_file", nullptr, "Error: Failed to read {cwd}\\конфиг.json"},
    {"not_json", "{\"qmtbuild_version\": ", "Error: Build configuration could not be parsed"},
    {"no_sources", R"({"qmtbuild_version": "0.1", "executable_name": "a"})",
     "Error: Build configuration could not be parsed"},
    {"version", R"({"qmtbuild_version": "0.2", "executable_name": "a", "sources": ["a.swift"]})",
     "Error: Build configuration for qmtbuild v0.2 is not supported"},
    {"source_type", R"({"qmtbuild_version": "0.1", "executable_name": "a", "sources": ["a.swift", "пример.SWIFT", "b.txt"]})",
     "Error: Unknown source file type пример.SWIFT"},
    {"source_type_with_shell_text", R"({"qmtbuild_version": "0.1", "executable_name": "a", "sources": ["x&y|z>%PATH%.txt"]})",
     "Error: Unknown source file type x&y|z>%PATH%.txt"},
    {"subsystem", R"({"qmtbuild_version": "0.1", "executable_name": "a", "sources": ["a.swift"], "subsystem": "Windows"})",
     "Error: Unknown subsystem Windows"},
};

INSTANTIATE_TEST_SUITE_P(Configurations, QmtbuildRejects, ::testing::ValuesIn(kRejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the command line itself -----------------------------------------------

struct OptionsCase {
  const char* name;
  std::vector<std::string> args;
  const char* out;
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

const char kUsage[] =
    "QMT Build v0.1\n"
    "\n"
    "Usage: qmtbuild [option]\n"
    "\n"
    "Options:\n"
    "  <NO OPTION>  Read build.json as a build config file\n"
    "  -f <file>    Read <file> as a build config file\n"
    "  -h           Print this message and exit.\n";

class QmtbuildOptions : public Qmtbuild, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(QmtbuildOptions, PrintsTheTextExactly) {
  make_kit(kBlankRoot);
  write_config("build.json", full_config());  // must not be read
  const ChildRun run = qmtbuild(GetParam().args);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(e2e::exists(log_)) << "a tool ran";
}

const OptionsCase kOptionsCases[] = {
    {"usage", {"-h"}, kUsage},
    {"f_alone", {"-f"}, "Error: Unknown options '-f'. Use option -h for help.\n"},
    {"h_and_more", {"-h", "x"}, "Error: Unknown options '-h x'. Use option -h for help.\n"},
    {"f_and_two", {"-f", "a.json", "b.json"}, "Error: Unknown options '-f a.json b.json'. Use option -h for help.\n"},
    {"capital_h", {"-H"}, "Error: Unknown options '-H'. Use option -h for help.\n"},
    {"two_dashes", {"--h"}, "Error: Unknown options '--h'. Use option -h for help.\n"},
    {"slash", {"/h"}, "Error: Unknown options '/h'. Use option -h for help.\n"},
    {"capital_f", {"-F", "build.json"}, "Error: Unknown options '-F build.json'. Use option -h for help.\n"},
    {"blank_and_non_ascii", {"my file", "конфиг.json"},
     "Error: Unknown options 'my file конфиг.json'. Use option -h for help.\n"},
    {"empty_argument", {""}, "Error: Unknown options ''. Use option -h for help.\n"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, QmtbuildOptions, ::testing::ValuesIn(kOptionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- where the configuration is found --------------------------------------

struct LocationCase {
  const char* name;
  const char* cwd;  // below the project folder; "" is the project folder
  std::vector<std::string> args;  // "{project}" stands for the project folder
  const char* reads;  // the executable_name of the configuration read, or nullptr
  const char* error;  // the read error's path otherwise, "{project}" as above
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class QmtbuildFindsConfig : public Qmtbuild, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(QmtbuildFindsConfig, ResolvesAgainstTheCurrentDirectory) {
  const LocationCase& c = GetParam();
  make_kit(kBlankRoot);
  const auto config = [](const char* name) {
    return std::string(R"({"qmtbuild_version": "0.1", "executable_name": ")") + name +
           R"(", "sources": ["main.swift"]})";
  };
  write_config("build.json", config("from_build_json"));
  write_config("conf dir\\конфиг.json", config("from_konfig"));
  const std::string cwd = *c.cwd ? project_ + "\\" + c.cwd : project_;
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(replace_all(arg, "{project}", project_));

  const ChildRun run = qmtbuild_in(cwd, args);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0u);
  if (!c.reads) {
    EXPECT_EQ(run.out, "Error: Failed to read " + replace_all(c.error, "{project}", project_) + "\n");
    EXPECT_FALSE(e2e::exists(log_)) << "a tool ran";
    return;
  }
  const std::vector<ToolRun> planned = {
      {kSwiftc, once_ + R"(\bin\swiftc.exe -swift-version 4 main.swift -o )" + once_ + "\\RuntimeEnv\\" + c.reads + ".exe ",
       {root_ + kSwiftc, "-swift-version", "4", "main.swift", "-o", root_ + "\\RuntimeEnv\\" + c.reads + ".exe"}}};
  EXPECT_EQ(run.out, build_output(planned, 1, 1));
  expect_tools_ran(planned, 1, cwd);
}

const LocationCase kLocationCases[] = {
    {"no_arguments", "", {}, "from_build_json", nullptr},
    {"no_arguments_no_build_json", "conf dir", {}, nullptr, "{project}\\conf dir\\build.json"},
    {"relative_path_into_a_folder", "", {"-f", "conf dir\\конфиг.json"}, "from_konfig", nullptr},
    {"relative_name", "conf dir", {"-f", "конфиг.json"}, "from_konfig", nullptr},
    {"relative_path_upwards", "conf dir", {"-f", "..\\build.json"}, "from_build_json", nullptr},
    {"relative_missing", "conf dir", {"-f", "missing.json"}, nullptr, "{project}\\conf dir\\missing.json"},
    {"dash_name", "", {"-f", "-h"}, nullptr, "{project}\\-h"},
    {"absolute_path", "conf dir", {"-f", "{project}\\build.json"}, "from_build_json", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Paths, QmtbuildFindsConfig, ::testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- text that reaches the tools literally ---------------------------------
//
// Paths and names holding the command interpreter's special characters, and
// text beyond ASCII. Were a line handed to the interpreter, & | ( ) would
// start further commands (a stand-in copied into the working directory as
// pwned.exe would record them), < > would make or read files, ^ would vanish
// and %NAME% expand. None of that may happen: each tool receives its printed
// line as it is, and nothing else runs or appears.

struct Text {
  const char* raw;  // as the configuration writes it
  const char* once;  // escaped once (written out)
};

struct LiteralCase {
  const char* name;
  RootName root;
  Text executable;
  std::vector<Text> swift;
  Text script, object;  // one resource script and its object file
  const char* config;   // the configuration's file name; "build.json" is read by default
  bool argv_intact;     // the C runtime splits every argument back as written
};

void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.name; }

class QmtbuildLiteral : public Qmtbuild, public ::testing::WithParamInterface<LiteralCase> {
 protected:
  std::string config_json() const {
    const LiteralCase& c = GetParam();
    std::string sources;
    for (const Text& s : c.swift) sources += e2e::json_string(s.raw) + ", ";
    return R"({"qmtbuild_version": "0.1", "executable_name": )" + e2e::json_string(c.executable.raw) +
           R"(, "sources": [)" + sources + e2e::json_string(c.script.raw) + R"(], "strip": true})";
  }

  std::vector<ToolRun> planned() const {
    const LiteralCase& c = GetParam();
    const std::string output = "\\RuntimeEnv\\" + std::string(c.executable.raw) + ".exe";
    const std::string output_once = once_ + "\\RuntimeEnv\\" + c.executable.once + ".exe";
    ToolRun windres{kWindres,
                    once_ + R"(\mingw64\bin\windres --preprocessor=)" + twice_ + R"(\mingw64\bin\mcpp -i )" +
                        c.script.once + " -o " + c.object.once,
                    {root_ + R"(\mingw64\bin\windres)", "--preprocessor=" + root_ + R"(\mingw64\bin\mcpp)", "-i",
                     c.script.raw, "-o", c.object.raw}};
    ToolRun swiftc{kSwiftc, once_ + R"(\bin\swiftc.exe -swift-version 4 )", {root_ + kSwiftc, "-swift-version", "4"}};
    for (std::size_t i = 0; i < c.swift.size(); ++i) {
      swiftc.line += (i ? " " : "") + std::string(c.swift[i].once);
      swiftc.argv.push_back(c.swift[i].raw);
    }
    swiftc.line += " -o " + output_once + " -Xlinker " + c.object.once + " " +
                   (c.swift.size() > 1 ? "-Xlinker --allow-multiple-definition " : "");
    swiftc.argv.insert(swiftc.argv.end(), {"-o", root_ + output, "-Xlinker", c.object.raw});
    if (c.swift.size() > 1) swiftc.argv.insert(swiftc.argv.end(), {"-Xlinker", "--allow-multiple-definition"});
    ToolRun strip{kStrip, once_ + R"(\mingw64\bin\strip )" + output_once, {root_ + R"(\mingw64\bin\strip)", root_ + output}};

    std::vector<ToolRun> runs = {windres, swiftc, strip};
    if (!c.argv_intact)
      for (ToolRun& run : runs) run.argv.clear();
    if (root_.find(' ') != std::string::npos) runs[0].argv.clear();  // the preprocessor value splits
    return runs;
  }
};

TEST_P(QmtbuildLiteral, ToolsReceiveTheTextAndNothingElseRuns) {
  const LiteralCase& c = GetParam();
  make_kit(c.root);
  write_config(c.config, config_json());
  e2e::copy_file(e2e::standin_tool_exe(), project_ + "\\pwned.exe");
  const std::vector<std::string> before = e2e::list_tree(temp_.path());

  const ChildRun run = qmtbuild(c.config == std::string("build.json") ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{"-f", c.config});
  const std::vector<ToolRun> runs = planned();
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, build_output(runs, 3, 3));
  EXPECT_EQ(run.err, "");
  expect_tools_ran(runs, 3, project_);  // three records, none from pwned.exe

  std::vector<std::string> after = e2e::list_tree(temp_.path());
  after.erase(std::remove(after.begin(), after.end(), "standin.log"), after.end());
  EXPECT_EQ(after, before) << "a file appeared or went";
}

const LiteralCase kLiteralCases[] = {
    {"ampersand_and_redirection_in_source", kPlainRoot, {"app", "app"},
     {{R"(R&D\calc&echo pwned>x.swift)", R"(R&D\calc&echo" "pwned>x.swift)"}},
     {R"(res\app.rc)", R"(res\app.rc)"}, {R"(res\app.obj)", R"(res\app.obj)"}, "build.json", true},
    {"pipes_in_sources", kPlainRoot, {"app", "app"},
     {{"a|pwned|b.swift", "a|pwned|b.swift"}, {"<in.txt>out.swift", "<in.txt>out.swift"}},
     {"x&pwned&.rc", "x&pwned&.rc"}, {"x&pwned&.obj", "x&pwned&.obj"}, "build.json", true},
    {"caret_percent_bang_brackets_in_sources", kPlainRoot, {"app", "app"},
     {{"^^a^&pwned%PATH%!PATH!(pwned).swift", "^^a^&pwned%PATH%!PATH!(pwned).swift"}},
     {"%OS%&(pwned)&.rc", "%OS%&(pwned)&.rc"}, {"%OS%&(pwned)&.obj", "%OS%&(pwned)&.obj"}, "build.json", true},
    // Tripled, the two quotes become six: an even count that would leave the
    // interpreter outside quotes again, just before the &.
    {"double_quotes_before_ampersand_in_source", kPlainRoot, {"app", "app"},
     {{R"(a""&pwned&.swift)", R"(a""""""&pwned&.swift)"}},
     {"a.rc", "a.rc"}, {"a.obj", "a.obj"}, "build.json", true},
    {"executable_name", kPlainRoot, {"a&b|pwned>c^%PATH%!x!(pwned)", "a&b|pwned>c^%PATH%!x!(pwned)"},
     {{"main.swift", "main.swift"}}, {"a.rc", "a.rc"}, {"a.obj", "a.obj"}, "build.json", true},
    {"executable_name_with_blank", kPlainRoot, {"my app&pwned", R"(my" "app&pwned)"},
     {{"main.swift", "main.swift"}}, {"a.rc", "a.rc"}, {"a.obj", "a.obj"}, "build.json", true},
    {"root_without_blanks", {"R&D(x)100%!^&pwned&", "R&D(x)100%!^&pwned&", "R&D(x)100%!^&pwned&"},
     {"app", "app"}, {{"main.swift", "main.swift"}}, {"a.rc", "a.rc"}, {"a.obj", "a.obj"}, "build.json", true},
    {"root_with_blanks", {"R&D (x) 100%!", R"~(R&D" "(x)" "100%!)~", R"~(R&D"""" """"(x)"""" """"100%!)~"},
     {"app", "app"}, {{"main.swift", "main.swift"}}, {"a.rc", "a.rc"}, {"a.obj", "a.obj"}, "build.json", true},
    {"non_ascii", {"Zoë\\kit", "Zoë\\kit", "Zoë\\kit"}, {"例子", "例子"},
     {{"Zoë.swift", "Zoë.swift"}, {"пример.swift", "пример.swift"}},
     {"例子\\app.rc", "例子\\app.rc"}, {"例子\\app.obj", "例子\\app.obj"}, "конфиг.json", true},
    {"non_ascii_root_with_blank", {"Zoë\\my kit", R"(Zoë\my" "kit)", R"(Zoë\my"""" """"kit)"}, {"例子", "例子"},
     {{"Zoë.swift", "Zoë.swift"}, {"пример.swift", "пример.swift"}},
     {"ресурсы\\app.rc", "ресурсы\\app.rc"}, {"ресурсы\\app.obj", "ресурсы\\app.obj"}, "конфиг.json", true},
};

INSTANTIATE_TEST_SUITE_P(Texts, QmtbuildLiteral, ::testing::ValuesIn(kLiteralCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the installed sample ---------------------------------------------------

TEST_F(Qmtbuild, BuildsTheSampleConfigurationInItsFolder) {
  make_kit(kBlankRoot);
  const std::string samples = root_ + "\\Samples";
  e2e::make_directories(samples);
  for (const char* file : {"build.json", "hello.swift", "hello.rc"})
    e2e::copy_file(e2e::windows_path(SAMPLES_DIR) + "\\" + file, samples + "\\" + file);

  const ChildRun run = qmtbuild_in(samples, {});
  const std::vector<ToolRun> planned = {
      {kWindres, once_ + R"(\mingw64\bin\windres --preprocessor=)" + twice_ + R"(\mingw64\bin\mcpp -i hello.rc -o hello.obj)", {}},
      {kSwiftc, once_ + R"(\bin\swiftc.exe -swift-version 4 hello.swift -o )" + once_ + R"(\RuntimeEnv\hello.exe -Xlinker hello.obj )",
       {root_ + kSwiftc, "-swift-version", "4", "hello.swift", "-o", root_ + R"(\RuntimeEnv\hello.exe)", "-Xlinker", "hello.obj"}},
      {kStrip, once_ + R"(\mingw64\bin\strip )" + once_ + R"(\RuntimeEnv\hello.exe)",
       {root_ + R"(\mingw64\bin\strip)", root_ + R"(\RuntimeEnv\hello.exe)"}},
  };
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, build_output(planned, 3, 3));
  EXPECT_EQ(run.err, "");
  expect_tools_ran(planned, 3, samples);
}

}  // namespace
