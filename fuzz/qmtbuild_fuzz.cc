// qmtbuild_fuzz feeds arbitrary bytes, as the content of a configuration file,
// through decoding and planning, and checks what every caller relies on: a
// rejected file prints exactly one "Error: " line and gives no plan; an
// accepted one prints nothing and gives a plan whose shape follows from the
// decoded record. Decoding must give what a reading of the whole document
// into values gives. Any crash, sanitizer report or broken promise aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "build_conf.h"
#include "escape.h"
#include "planner.h"
#include "text.h"

namespace {

using Lines = std::vector<std::string>;

// The path is never opened: plan() supplies the content from memory and only checks that the
// planner asks for exactly this name.
constexpr const char* kConfigPath = R"(C:\work\build.json)";
// A plain root and one that escaping has to change, so that the escaped root
// in front of every tool is exercised as well.
constexpr const char* kRoots[] = {R"(C:\kit)", R"(C:\my "kit")"};

// Aborting is what makes a broken promise visible to the fuzzer, which records the input that was
// running. The detail is a view with no terminator of its own, so the precision bounds the print,
// to 400 bytes at most.
[[noreturn]] void broken(const char* promise, std::string_view detail) {
  std::fprintf(stderr, "qmtbuild_fuzz: broken promise: %s\n  [%.*s]\n", promise,
               static_cast<int>(detail.size() > 400 ? 400 : detail.size()), detail.data());
  std::abort();
}

// Returns only when the promise holds, so code after a call may build on it, such as indexing a
// list whose size was just checked.
void expect(bool holds, const char* promise, std::string_view detail = {}) {
  if (!holds) broken(promise, detail);
}

// The record as a reading of the whole document into values gives it, by the
// record's rules. Decoding builds only what the record needs and must agree
// with this on every input; small inputs keep the whole document cheap here.
std::optional<BuildConf> whole_document_decoding(const std::string& content) {
  using json = nlohmann::json;
  if (content.find('\0') != std::string::npos) return std::nullopt;
  const json document = json::parse(content, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return std::nullopt;
  const auto find = [&](const char* key) -> const json* {
    const auto it = document.find(key);
    return it == document.end() ? nullptr : &*it;
  };
  BuildConf conf;
  const json* version = find("qmtbuild_version");
  const json* name = find("executable_name");
  const json* sources = find("sources");
  if (!version || !version->is_string() || !name || !name->is_string() || !sources || !sources->is_array())
    return std::nullopt;
  conf.qmtbuild_version = version->get<std::string>();
  conf.executable_name = name->get<std::string>();
  for (const json& source : *sources) {
    if (!source.is_string()) return std::nullopt;
    conf.sources.push_back(source.get<std::string>());
  }
  if (const json* subsystem = find("subsystem"); subsystem && !subsystem->is_null()) {
    if (!subsystem->is_string()) return std::nullopt;
    conf.subsystem = subsystem->get<std::string>();
  }
  if (const json* strip = find("strip"); strip && !strip->is_null()) {
    if (!strip->is_boolean()) return std::nullopt;
    conf.strip = strip->get<bool>();
  }
  return conf;
}

// What one planner call gave back and what it printed, kept together because the checks concern
// how the two agree.
struct Outcome {
  std::optional<Lines> commands;
  Lines printed;
};

Outcome plan(const std::string& content, const std::string& root) {
  Outcome outcome;
  int reads = 0;
  // Both lambdas capture locals of this function by reference, which works because they are used
  // only during the planner call below.
  const FileReader read = [&](const std::string& path) -> std::optional<std::string> {
    ++reads;
    expect(path == kConfigPath, "the planner reads the path it was given", path);
    return content;
  };
  // The line is a view, so it is copied into a string that outlives the call.
  const LineSink print = [&](std::string_view line) { outcome.printed.emplace_back(line); };
  outcome.commands = make_build_commands(kConfigPath, root, read, print);
  // Counted after the call, so that both no read at all and a second read are caught.
  expect(reads == 1, "the planner reads its configuration once");
  return outcome;
}

// The one line that the planner owes a rejected record, tested in its order:
// version, then sources, then subsystem. Empty when the record is accepted.
std::string expected_error(const BuildConf& conf) {
  // The order matters when a record has several faults: with an unsupported version and a source
  // "a.c", only the version message is due. Likewise, of two unknown sources the first in the list
  // is named.
  if (!is_supported_version(conf.qmtbuild_version))
    return "Error: Build configuration for qmtbuild v" + conf.qmtbuild_version + " is not supported";
  for (const std::string& source : conf.sources)
    if (!ends_with(source, ".swift") && !ends_with(source, ".rc"))
      return "Error: Unknown source file type " + source;
  // An absent subsystem is accepted, and testing for it first keeps the dereferences valid.
  if (conf.subsystem && *conf.subsystem != "console" && *conf.subsystem != "windows")
    return "Error: Unknown subsystem " + *conf.subsystem;
  // Empty can stand for acceptance because each message above begins with "Error: ".
  return {};
}

// The size is checked before printed[0] is touched, so a silent rejection is reported as a broken
// promise instead of reading past the end.
void check_failure(const Outcome& outcome, const std::string& message) {
  expect(!outcome.commands, "a rejected configuration gives no plan");
  expect(outcome.printed.size() == 1, "a rejected configuration prints exactly one line");
  expect(starts_with(outcome.printed[0], "Error: "), "the printed line begins \"Error: \"",
         outcome.printed[0]);
  expect(outcome.printed[0] == message, "the printed line is the first failure's message",
         outcome.printed[0]);
}

// Needs the command count to be verified first, since it indexes without a bound of its own, and a
// record that expected_error() accepts, since it takes whatever is not ".swift" for a script.
void check_resource_commands(const Lines& commands, const BuildConf& conf, const std::string& root) {
  // The root after --preprocessor= is escaped twice because windres runs that value as a command
  // line of its own: one layer is used up when windres gets its arguments, the other when mcpp is
  // started.
  const std::string head = escape_argument(root) + "\\mingw64\\bin\\windres --preprocessor=" +
                           escape_argument(escape_argument(root)) + "\\mingw64\\bin\\mcpp -i ";
  // Advances only for scripts, so the lines pair with them in source order: for a.swift, b.rc,
  // c.rc the script b.rc belongs to commands[0] and c.rc to commands[1].
  std::size_t index = 0;
  for (const std::string& source : conf.sources) {
    if (ends_with(source, ".swift")) continue;
    const std::string& line = commands[index++];
    expect(starts_with(line, head), "a resource command starts with windres and mcpp", line);
    expect(ends_with(line, " -o " + escape_argument(object_path_for(source))),
           "a resource command ends with its object file", line);
  }
}

void check_compiler_command(const std::string& line, const BuildConf& conf, const std::string& root,
                            std::size_t swift_count) {
  // The same escaped path is expected after -o here and in the strip command, so both name one
  // file.
  const std::string output = escape_argument(runtime_program_path(root, conf.executable_name));
  expect(starts_with(line, escape_argument(root) + "\\bin\\swiftc.exe -swift-version 4 "),
         "the compiler command starts with the compiler", line);
  expect(contains(line, "\\bin\\swiftc.exe -swift-version 4 "), "the compiler command is there", line);
  expect(contains(line, " -o " + output + " "), "the compiler command names the program", line);
  expect(ends_with(line, " "), "the compiler command ends with a blank", line);
  // Compares two truths, so the flag is a fault with a single Swift source just as its absence is
  // with two.
  expect(ends_with(line, "-Xlinker --allow-multiple-definition ") == (swift_count > 1),
         "the multiple-definition flag closes the line exactly for two or more Swift sources", line);
  // An absent subsystem compares unequal to "windows", so no flags are demanded for it.
  if (conf.subsystem == std::optional<std::string>("windows"))
    expect(contains(line, " -Xlinker --subsystem -Xlinker windows "), "windows gives the subsystem flags",
           line);
}

void check_success(const Outcome& outcome, const BuildConf& conf, const std::string& root) {
  // The detail is evaluated even when the promise holds, hence the guard before printed[0].
  expect(outcome.printed.empty(), "an accepted configuration prints nothing",
         outcome.printed.empty() ? "" : outcome.printed[0]);
  expect(outcome.commands.has_value(), "an accepted configuration gives a plan");
  const Lines& commands = *outcome.commands;
  std::size_t swift_count = 0;
  // Each true adds one.
  for (const std::string& source : conf.sources) swift_count += ends_with(source, ".swift");
  // Subtraction is enough because expected_error() has already ruled out sources that are neither
  // ".swift" nor ".rc".
  const std::size_t rc_count = conf.sources.size() - swift_count;
  const bool strip = conf.strip.value_or(false);
  expect(!commands.empty(), "a plan is never empty");
  // With three Swift sources, two scripts and strip set this is 2 + 1 + 1 = 4 lines: scripts at 0
  // and 1, the compiler at 2, strip at 3. It must precede the checks below, which index by this
  // layout.
  expect(commands.size() == rc_count + 1 + strip, "one line per script, one compiler line, one strip line");
  check_resource_commands(commands, conf, root);
  check_compiler_command(commands[rc_count], conf, root, swift_count);
  if (strip)
    expect(commands.back() == escape_argument(root) + "\\mingw64\\bin\\strip " +
                                  escape_argument(runtime_program_path(root, conf.executable_name)),
           "the strip command is last and names the program", commands.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::optional<BuildConf> conf = build_conf_from_json(content);
  expect(build_conf_from_json(content) == conf, "decoding the same bytes gives the same record");
  const std::optional<BuildConf> whole = whole_document_decoding(content);
  expect(whole.has_value() == conf.has_value(), "decoding accepts what the whole document's values accept");
  expect(whole == conf, "decoding gives the record the whole document's values give");
  for (const std::string root : kRoots) {
    const Outcome outcome = plan(content, root);
    if (!conf) {
      check_failure(outcome, "Error: Build configuration could not be parsed");
      continue;
    }
    const std::string message = expected_error(*conf);
    if (message.empty())
      check_success(outcome, *conf, root);
    else
      check_failure(outcome, message);
  }
  return 0;
}
