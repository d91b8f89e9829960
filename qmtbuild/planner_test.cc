/*
 * Checks the planner's exact output: whole command lines on success, one whole error line on
 * failure. A test builds a configuration as a Config or as raw JSON text and passes it to plan(),
 * which stores it under kConfigPath and calls make_build_commands with callbacks that work on the
 * fixture's members. The source files named in the configurations do not exist in files_, so the
 * tests also show that the planner does not look for them. printed_ and reads_ grow across calls,
 * and a loop that compares them must clear them in each pass.
 */
#include "planner.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Escapes double quotes and backslashes only, which is enough for the texts used here; a control
// character would go through raw and make the JSON invalid. For example, a\b becomes "a\\b", with
// the outer quotes included.
std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A configuration in JSON, from plain texts (backslashes as the user means
// them). Optional values are raw JSON so that a case can write null.
struct Config {
  std::string version = "0.1";
  std::string name = "hello";
  Lines sources = {"main.swift"};
  std::optional<std::string> subsystem_json;
  std::optional<std::string> strip_json;

  std::string json() const {
    std::string list;
    // Each quoted entry holds at least its two quotes, so list is empty just before the first one,
    // even when a source is the empty string. That keeps the comma between entries.
    for (const std::string& source : sources) list += (list.empty() ? "" : ", ") + json_string(source);
    std::string out = "{\"qmtbuild_version\": " + json_string(version) +
                      ", \"executable_name\": " + json_string(name) + ", \"sources\": [" + list + "]";
    // An unset value leaves the key out altogether, which is a different input from a key that
    // holds null. A text value must bring its own quotes, as in R"("windows")".
    if (subsystem_json) out += ", \"subsystem\": " + *subsystem_json;
    if (strip_json) out += ", \"strip\": " + *strip_json;
    return out + "}";
  }
};

Config with_sources(Lines sources) {
  Config config;
  config.sources = std::move(sources);
  return config;
}

// Hands the planner bytes from memory and records what it reads and prints.
class PlannerTest : public testing::Test {
 protected:
  static constexpr const char* kConfigPath = R"(C:\work\build.json)";

  // Replaces what an earlier call stored, so one test can plan many configurations in turn.
  std::optional<Lines> plan(const std::string& content, const std::string& root = R"(C:\kit)") {
    files_[kConfigPath] = content;
    return plan_file(kConfigPath, root);
  }

  std::optional<Lines> plan_file(const std::string& path, const std::string& root) {
    return make_build_commands(
        path, root,
        [this](const std::string& p) -> std::optional<std::string> {
          // Recorded before the lookup, so reads_ also holds a path that could not be read.
          reads_.push_back(p);
          auto it = files_.find(p);
          if (it == files_.end()) return std::nullopt;
          return it->second;
        },
        [this](std::string_view line) { printed_.emplace_back(line); });
  }

  // A failure prints exactly its one line and gives nothing.
  void expect_failure(const std::optional<Lines>& result, const std::string& line) {
    EXPECT_FALSE(result.has_value());
    // Compares all of printed_, so a second line would fail the check, and so would a line left
    // over from an earlier call.
    EXPECT_EQ(Lines{line}, printed_);
  }

  std::map<std::string, std::string> files_;
  Lines reads_;
  Lines printed_;
};

struct PlanCase {
  const char* name;
  std::string root;
  Config config;
  Lines expected;
};

// The lines are compared in full, so the blank after the output path and the double blank left by
// an empty Swift list count as well. Cases that differ in one setting show which piece of the line
// that setting adds.
TEST_F(PlannerTest, ComposesTheCommandLines) {
  // Brings all optional parts together: a resource script, two Swift sources, the windows
  // subsystem and the strip. This fixes the order of the linker arguments: subsystem, then
  // objects, then the flag for multiple definitions.
  Config windows_app;
  windows_app.version = "0.1.2";
  windows_app.name = "app";
  windows_app.sources = {"main.swift", "util.swift", R"(res\app.rc)"};
  windows_app.subsystem_json = R"("windows")";
  windows_app.strip_json = "true";
  // Copied after windows_app is complete, so the two differ in the name alone.
  Config blank_app = windows_app;
  blank_app.name = "my app";

  Config console = with_sources({"a.swift"});
  console.subsystem_json = R"("console")";
  Config windows_one_source = with_sources({"a.swift"});
  windows_one_source.subsystem_json = R"("windows")";
  Config strip_false;
  strip_false.strip_json = "false";
  // An explicit null must plan the same single line as a missing key.
  Config nulls;
  nulls.subsystem_json = "null";
  nulls.strip_json = "null";
  Config empty_name;
  empty_name.name = "";
  Config name_in_folder;
  name_in_folder.name = R"(out\app)";

  // Adjacent string literals without a comma form one command line; a comma starts the next. The
  // quote in the root C:\a"b shows the two levels of escaping: three quotes where it is escaped
  // once, nine inside --preprocessor, where each of the three is tripled again.
  const PlanCase cases[] = {
      {"one source, no subsystem, no strip", R"(C:\kit)", Config(),
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift -o C:\kit\RuntimeEnv\hello.exe )"}},
      {"resource, two sources, windows, strip", R"(C:\kit)", windows_app,
       {R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i res\app.rc -o res\app.obj)",
        R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift util.swift -o C:\kit\RuntimeEnv\app.exe )"
        R"(-Xlinker --subsystem -Xlinker windows -Xlinker res\app.obj -Xlinker --allow-multiple-definition )",
        R"(C:\kit\mingw64\bin\strip C:\kit\RuntimeEnv\app.exe)"}},
      {"root and name with blanks", R"(C:\my kit)", blank_app,
       {R"(C:\my" "kit\mingw64\bin\windres --preprocessor=C:\my"""" """"kit\mingw64\bin\mcpp -i res\app.rc -o res\app.obj)",
        R"(C:\my" "kit\bin\swiftc.exe -swift-version 4 main.swift util.swift -o C:\my" "kit\RuntimeEnv\my" "app.exe )"
        R"(-Xlinker --subsystem -Xlinker windows -Xlinker res\app.obj -Xlinker --allow-multiple-definition )",
        R"(C:\my" "kit\mingw64\bin\strip C:\my" "kit\RuntimeEnv\my" "app.exe)"}},
      {"root with a quote", R"(C:\a"b)", with_sources({"x.rc"}),
       {R"(C:\a"""b\mingw64\bin\windres --preprocessor=C:\a"""""""""b\mingw64\bin\mcpp -i x.rc -o x.obj)",
        R"(C:\a"""b\bin\swiftc.exe -swift-version 4  -o C:\a"""b\RuntimeEnv\hello.exe -Xlinker x.obj )"}},
      {"empty sources", R"(C:\kit)", with_sources({}),
       {R"(C:\kit\bin\swiftc.exe -swift-version 4  -o C:\kit\RuntimeEnv\hello.exe )"}},
      {"only resource scripts", R"(C:\kit)", with_sources({"a.rc", R"(b\c.rc)"}),
       {R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i a.rc -o a.obj)",
        R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i b\c.rc -o b\c.obj)",
        R"(C:\kit\bin\swiftc.exe -swift-version 4  -o C:\kit\RuntimeEnv\hello.exe -Xlinker a.obj -Xlinker b\c.obj )"}},
      {"two sources", R"(C:\kit)", with_sources({"a.swift", "b.swift"}),
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 a.swift b.swift -o C:\kit\RuntimeEnv\hello.exe )"
        R"(-Xlinker --allow-multiple-definition )"}},
      {"three sources", R"(C:\kit)", with_sources({"a.swift", "b.swift", "c.swift"}),
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 a.swift b.swift c.swift -o C:\kit\RuntimeEnv\hello.exe )"
        R"(-Xlinker --allow-multiple-definition )"}},
      {"windows with one source", R"(C:\kit)", windows_one_source,
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 a.swift -o C:\kit\RuntimeEnv\hello.exe )"
        R"(-Xlinker --subsystem -Xlinker windows )"}},
      {"console", R"(C:\kit)", console,
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 a.swift -o C:\kit\RuntimeEnv\hello.exe )"}},
      {"strip false", R"(C:\kit)", strip_false,
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift -o C:\kit\RuntimeEnv\hello.exe )"}},
      {"subsystem and strip null", R"(C:\kit)", nulls,
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift -o C:\kit\RuntimeEnv\hello.exe )"}},
      {".rc inside folder names", R"(C:\kit)", with_sources({R"(my.rcfiles\a.rc)", "main.swift"}),
       {R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i my.rcfiles\a.rc -o my.objfiles\a.obj)",
        R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift -o C:\kit\RuntimeEnv\hello.exe -Xlinker my.objfiles\a.obj )"}},
      {"a.rc.rc", R"(C:\kit)", with_sources({"a.rc.rc"}),
       {R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i a.rc.rc -o a.obj.obj)",
        R"(C:\kit\bin\swiftc.exe -swift-version 4  -o C:\kit\RuntimeEnv\hello.exe -Xlinker a.obj.obj )"}},
      {"duplicates all count", R"(C:\kit)", with_sources({"main.swift", "a.rc", "main.swift", "a.rc"}),
       {R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i a.rc -o a.obj)",
        R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i a.rc -o a.obj)",
        R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift main.swift -o C:\kit\RuntimeEnv\hello.exe )"
        R"(-Xlinker a.obj -Xlinker a.obj -Xlinker --allow-multiple-definition )"}},
      {"resource scripts keep their order among the sources", R"(C:\kit)",
       with_sources({"b.rc", "z.swift", "a.rc", "y.swift"}),
       {R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i b.rc -o b.obj)",
        R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i a.rc -o a.obj)",
        R"(C:\kit\bin\swiftc.exe -swift-version 4 z.swift y.swift -o C:\kit\RuntimeEnv\hello.exe )"
        R"(-Xlinker b.obj -Xlinker a.obj -Xlinker --allow-multiple-definition )"}},
      {"source paths escaped, taken as written", R"(C:\kit)",
       with_sources({R"(src dir\a "1".swift)", R"(..\res x\i.rc)", "C:/abs/b.swift"}),
       {R"(C:\kit\mingw64\bin\windres --preprocessor=C:\kit\mingw64\bin\mcpp -i ..\res" "x\i.rc -o ..\res" "x\i.obj)",
        R"(C:\kit\bin\swiftc.exe -swift-version 4 src" "dir\a" """"1""".swift C:/abs/b.swift -o C:\kit\RuntimeEnv\hello.exe )"
        R"(-Xlinker ..\res" "x\i.obj -Xlinker --allow-multiple-definition )"}},
      {"empty name", R"(C:\kit)", empty_name,
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift -o C:\kit\RuntimeEnv\.exe )"}},
      {"name with a folder", R"(C:\kit)", name_in_folder,
       {R"(C:\kit\bin\swiftc.exe -swift-version 4 main.swift -o C:\kit\RuntimeEnv\out\app.exe )"}},
      {"root used unchanged", R"(Z:\tmp\k\)", Config(),
       {R"(Z:\tmp\k\\bin\swiftc.exe -swift-version 4 main.swift -o Z:\tmp\k\\RuntimeEnv\hello.exe )"}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    printed_.clear();
    const std::optional<Lines> commands = plan(c.config.json(), c.root);
    // Stops the test here, because the next line would read an empty optional. The message is
    // built only on failure, when the planner has printed a line for front() to return.
    ASSERT_TRUE(commands.has_value()) << printed_.front();
    EXPECT_EQ(c.expected, *commands);
    // A successful plan prints nothing; printing the commands is left to the code that runs them.
    EXPECT_TRUE(printed_.empty());
  }
}

// The version is compared as a prefix and not as a number, so "0.10" and "0.1 " pass because they
// begin with 0.1. A blank in front, as in " 0.1", is rejected in the failure table below.
TEST_F(PlannerTest, AcceptsEveryVersionWithThePrefix) {
  for (const char* version : {"0.1", "0.10", "0.1beta", "0.1.2", "0.1 "}) {
    Config config;
    config.version = version;
    EXPECT_TRUE(plan(config.json()).has_value()) << version;
  }
  // printed_ is not cleared in the loop, so this one check covers all the versions.
  EXPECT_TRUE(printed_.empty());
}

// Keys are matched with their exact case. "Strip" and "Subsystem" are therefore unknown keys, and
// the value "bogus" is not reported.
TEST_F(PlannerTest, IgnoresUnknownKeys) {
  const auto commands = plan(R"({"qmtbuild_version": "0.1", "executable_name": "hello",
      "sources": ["main.swift"], "Strip": true, "Subsystem": "bogus", "comment": [1, {}]})");
  ASSERT_TRUE(commands.has_value());
  // Had "Strip" been taken for strip, there would be a second command.
  EXPECT_EQ(1u, commands->size());
}

// content is finished text and not a Config, because some cases are broken JSON or lack a required
// key, which Config cannot express.
struct FailureCase {
  const char* name;
  std::string content;
  std::string line;
};

// The name stays "hello" and strip stays unset. Passing {} as the last argument leaves the
// subsystem key out of the JSON.
Config config_of(std::string version, Lines sources, std::optional<std::string> subsystem_json) {
  Config config;
  config.version = std::move(version);
  config.sources = std::move(sources);
  config.subsystem_json = std::move(subsystem_json);
  return config;
}

// The order of the checks is decoding, version, sources, subsystem. Cases with several faults
// prove it: version 0.2 with notes.txt and the subsystem "bogus" reports the version alone.
TEST_F(PlannerTest, ReportsTheFirstFailureOnly) {
  // These are beginnings of lines, apart from parse, which is complete. The rejected value follows
  // as written, so an empty value leaves the line ending in a blank, or for the version gives "v
  // is not supported".
  const std::string unsupported = "Error: Build configuration for qmtbuild v";
  const std::string parse = "Error: Build configuration could not be parsed";
  const std::string source = "Error: Unknown source file type ";
  const std::string subsystem = "Error: Unknown subsystem ";
  const FailureCase cases[] = {
      {"empty file", "", parse},
      {"not JSON", "sources: main.swift", parse},
      {"top-level array", "[]", parse},
      {"no sources key", R"({"qmtbuild_version": "0.1", "executable_name": "a"})", parse},
      {"version a number", R"({"qmtbuild_version": 0.1, "executable_name": "a", "sources": []})", parse},
      {"strip a string", R"({"qmtbuild_version": "0.1", "executable_name": "a", "sources": [], "strip": "yes"})",
       parse},
      // Decoding comes before the version: a bad version in a broken record
      // is not reached.
      {"broken record with bad version", R"({"qmtbuild_version": "0.2", "sources": []})", parse},
      {"version 0.2", config_of("0.2", {"a.swift"}, {}).json(),
       "Error: Build configuration for qmtbuild v0.2 is not supported"},
      {"empty version", config_of("", {"a.swift"}, {}).json(), unsupported + " is not supported"},
      {"version with a leading blank", config_of(" 0.1", {}, {}).json(), unsupported + " 0.1 is not supported"},
      {"version 1.0", config_of("1.0", {}, {}).json(), unsupported + "1.0 is not supported"},
      {"version as written, with quotes and blanks", config_of(R"(0.2 "x")", {}, {}).json(),
       unsupported + R"(0.2 "x" is not supported)"},
      {"version before sources before subsystem", config_of("0.2", {"notes.txt"}, R"("bogus")").json(),
       unsupported + "0.2 is not supported"},
      {"upper-case suffix", config_of("0.1", {"main.SWIFT"}, {}).json(), source + "main.SWIFT"},
      {"trailing blank", config_of("0.1", {"main.swift "}, {}).json(), source + "main.swift "},
      {"text file", config_of("0.1", {"notes.txt"}, {}).json(), source + "notes.txt"},
      {"upper-case resource suffix", config_of("0.1", {"a.RC"}, {}).json(), source + "a.RC"},
      {"resource suffix inside only", config_of("0.1", {"a.rc.bak"}, {}).json(), source + "a.rc.bak"},
      {"object file", config_of("0.1", {"a.obj"}, {}).json(), source + "a.obj"},
      {"empty entry", config_of("0.1", {""}, {}).json(), source},
      {"entry shown unescaped", config_of("0.1", {R"(my dir\"a".txt)"}, {}).json(),
       source + R"(my dir\"a".txt)"},
      {"first bad source only, after good ones", config_of("0.1", {"a.swift", "b.rc", "c.h", "d.txt"}, {}).json(),
       source + "c.h"},
      {"sources before subsystem", config_of("0.1", {"x.txt"}, R"("Windows")").json(), source + "x.txt"},
      {"subsystem Windows", config_of("0.1", {"a.swift"}, R"("Windows")").json(), subsystem + "Windows"},
      {"subsystem CONSOLE", config_of("0.1", {"a.swift"}, R"("CONSOLE")").json(), subsystem + "CONSOLE"},
      {"subsystem empty", config_of("0.1", {"a.swift"}, R"("")").json(), subsystem},
      {"subsystem with blank", config_of("0.1", {}, R"("windows ")").json(), subsystem + "windows "},
      {"subsystem gui", config_of("0.1", {}, R"("gui")").json(), subsystem + "gui"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the second case would be compared with two lines and fail.
    printed_.clear();
    expect_failure(plan(c.content), c.line);
  }
}

// The planner reports and reads the path exactly as it receives it; making it absolute is up to
// the caller. files_ is empty, so even a plain build.json cannot be read.
TEST_F(PlannerTest, UnreadableFileNamesThePathAsPassed) {
  for (const std::string path : {R"(C:\my kit\work\build.json)", "build.json", ""}) {
    printed_.clear();
    reads_.clear();
    expect_failure(plan_file(path, R"(C:\kit)"), "Error: Failed to read " + path);
    // One entry shows that a failed read is neither repeated nor followed by a try at another
    // place.
    EXPECT_EQ(Lines{path}, reads_);
  }
}

// The single entry also shows that main.swift, which the default Config names, is not opened
// during planning.
TEST_F(PlannerTest, ReadsTheConfigurationOnce) {
  ASSERT_TRUE(plan(Config().json()).has_value());
  EXPECT_EQ(Lines{kConfigPath}, reads_);
}

// The replacement is not tied to the end of the path, so folder names change too. In x.rcc.rc both
// places match and give x.objc.obj, while in a.rcrc just the first does, since the second rc has
// no dot.
TEST(PlannerPaths, ObjectPathReplacesEveryRc) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.rc", "a.obj"},
      {R"(my.rcfiles\a.rc)", R"(my.objfiles\a.obj)"},
      {"a.rc.rc", "a.obj.obj"},
      {".rc", ".obj"},
      {"a.rcrc", "a.objrc"},
      {"x.rcc.rc", "x.objc.obj"},
  };
  for (const auto& [script, object] : cases) EXPECT_EQ(object, object_path_for(script)) << script;
}

// The parts are joined as they stand. A blank stays unescaped, since make_build_commands escapes
// the finished path; a name that already ends in .exe gets a second one; and an empty root leaves
// a path that starts with a backslash.
TEST(PlannerPaths, RuntimeProgramPathJoinsWithoutTesting) {
  EXPECT_EQ(R"(C:\kit\RuntimeEnv\hello.exe)", runtime_program_path(R"(C:\kit)", "hello"));
  EXPECT_EQ(R"(C:\my kit\RuntimeEnv\my app.exe)", runtime_program_path(R"(C:\my kit)", "my app"));
  EXPECT_EQ(R"(C:\kit\RuntimeEnv\.exe)", runtime_program_path(R"(C:\kit)", ""));
  EXPECT_EQ(R"(\RuntimeEnv\a.exe.exe)", runtime_program_path("", "a.exe"));
}

}  // namespace
