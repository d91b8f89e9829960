// Running out of memory while a configuration is read or decoded: the build
// tool says so in its one line and goes on to its ordinary end, instead of
// dying of an escaped std::bad_alloc. The memory left is set through the
// allocation seam (tests/allocation_budget.h); files are real ones, read by
// the real platform::read_whole_file.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "allocation_budget.h"
#include "build_conf.h"
#include "driver.h"
#include "system.h"
#include "test_support.h"

namespace {

using allocation_budget::Budget;

constexpr std::size_t kBig = 8u << 20;
constexpr std::size_t kSlack = 256u << 10;

std::string valid_with(const std::string& sources, const std::string& extra) {
  return R"({"qmtbuild_version": "0.1", "executable_name": "app", "sources": [)" + sources + "], \"x\": " + extra +
         "}";
}

std::string many_sources(std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i)
    list += (i ? ",\"" : "\"") + std::string("src\\\\a long folder name\\\\file") + std::to_string(i) + ".swift\"";
  return valid_with(list, "0");
}

struct Shape {
  const char* name;
  std::string content;
  bool valid;  // whether it decodes when memory is plenty
};

// Each shape asks more of decoding than the slack it is given: a parser stack
// of 8 million levels (never closed, so no configuration), 8 MB of one
// ignored text, 200,000 kept sources.
std::vector<Shape> shapes() {
  return {
      {"deep ignored value", "{\"x\": " + std::string(kBig, '['), false},
      {"big ignored text", valid_with("\"main.swift\"", "\"" + std::string(kBig, 'x') + "\""), true},
      {"many sources", many_sources(200000), true},
  };
}

TEST(OutOfMemory, DecodingThatCannotGetItsMemoryFails) {
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    EXPECT_EQ(build_conf_from_json(shape.content).has_value(), shape.valid);
    const std::size_t refused = allocation_budget::refusals();
    std::optional<BuildConf> conf;
    {
      Budget budget(kSlack);
      conf = build_conf_from_json(shape.content);
    }
    EXPECT_FALSE(conf.has_value());
    EXPECT_GT(allocation_budget::refusals(), refused) << "the budget was never reached";
  }
}

struct BuildToolRun {
  std::optional<int> exit_code;
  std::vector<std::string> printed;
  std::vector<std::string> started;
};

// qmtbuild_main as the program runs it, but with its lines and commands
// recorded, given `budget` bytes beyond what is in use when it starts.
BuildToolRun run_qmtbuild(const std::string& config, std::size_t budget) {
  BuildToolRun run;
  DriverEnvironment env;
  env.running_program_path = [] { return std::optional<std::string>("C:\\kit\\bin\\qmtbuild.exe"); };
  env.current_directory = [] { return std::string("C:\\work"); };
  env.read_file = platform::read_whole_file;
  env.print_line = [&](std::string_view line) { run.printed.emplace_back(line); };
  env.run_command = [&](const std::string& line) {
    run.started.push_back(line);
    return 0;
  };
  const std::vector<std::string> args = {"qmtbuild", "-f", config};
  Budget limit(budget);
  run.exit_code = qmtbuild_main(args, env);
  return run;
}

TEST(OutOfMemory, TheBuildToolPrintsItsOneLineAndBuildsNothing) {
  test_support::TempDir dir("qmt-oom");
  const std::string path = dir.path() + "\\build.json";
  const std::string read_failed = "Error: Failed to read " + path;
  const std::string parse_failed = "Error: Build configuration could not be parsed";
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    test_support::write_file(path, shape.content);
    const struct {
      const char* name;
      std::size_t budget;
      std::string line;
    } cases[] = {
        {"too little to hold the file", shape.content.size() / 2, read_failed},
        {"enough for the file alone", shape.content.size() + kSlack, parse_failed},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::size_t refused = allocation_budget::refusals();
      const BuildToolRun run = run_qmtbuild(path, c.budget);
      EXPECT_GT(allocation_budget::refusals(), refused) << "the budget was never reached";
      EXPECT_EQ(run.exit_code, std::optional<int>(0));
      EXPECT_EQ(run.printed, std::vector<std::string>{c.line});
      EXPECT_TRUE(run.started.empty());
    }
  }
  // With memory to spare the same files build, or are no configuration.
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    test_support::write_file(path, shape.content);
    const BuildToolRun run = run_qmtbuild(path, std::size_t(1) << 32);
    EXPECT_EQ(run.exit_code, std::optional<int>(0));
    EXPECT_EQ(run.started.size(), shape.valid ? 1u : 0u);
    if (!shape.valid) {
      EXPECT_EQ(run.printed, std::vector<std::string>{parse_failed});
    }
  }
}

}  // namespace
