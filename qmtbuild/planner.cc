/*
 * Works in two stages: it first reads and checks the configuration, then assembles the command
 * lines from it. The first check that fails prints its line and ends the work, so a caller gets
 * the full plan or nothing. Paths go through escape_argument before they enter a line, while the
 * constants carry bare blanks that separate arguments and must stay unescaped.
 */
#include "planner.h"

#include "build_conf.h"
#include "escape.h"
#include "messages.h"
#include "text.h"

namespace {

constexpr std::string_view kCompiler = "\\bin\\swiftc.exe -swift-version 4 ";
constexpr std::string_view kWindres = "\\mingw64\\bin\\windres --preprocessor=";
constexpr std::string_view kMcpp = "\\mingw64\\bin\\mcpp -i ";
constexpr std::string_view kStrip = "\\mingw64\\bin\\strip ";
constexpr std::string_view kWindowsSubsystemFlags = "-Xlinker --subsystem -Xlinker windows ";
constexpr std::string_view kMultipleDefinitionFlag = "-Xlinker --allow-multiple-definition ";

enum class Subsystem { console, windows };

// The pointers lead into the configuration's own source list, which must outlive this struct
// unchanged. Both lists keep the configuration's order.
struct SortedSources {
  std::vector<const std::string*> swift;
  std::vector<const std::string*> rc;
};

// Gives the first entry that is neither a Swift source nor a resource script.
const std::string* sort_sources(const std::vector<std::string>& sources, SortedSources* sorted) {
  // Matching is case-sensitive, so "A.SWIFT" is unknown. Entries before the unknown one are
  // already in the lists by then; the caller drops them.
  for (const std::string& source : sources) {
    if (ends_with(source, ".swift"))
      sorted->swift.push_back(&source);
    else if (ends_with(source, ".rc"))
      sorted->rc.push_back(&source);
    else
      return &source;
  }
  return nullptr;
}

// An absent value means console. Nothing comes back only for a value that is present but matches
// neither name, such as "Windows".
std::optional<Subsystem> settle_subsystem(const std::optional<std::string>& subsystem) {
  if (!subsystem || *subsystem == "console") return Subsystem::console;
  if (*subsystem == "windows") return Subsystem::windows;
  return std::nullopt;
}

std::string concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string line;
  line.reserve(size);
  for (std::string_view piece : pieces) line.append(piece);
  return line;
}

// The preprocessor's path is a command line inside an argument, so its root is escaped once for
// each level: C:\my kit becomes C:\my" "kit for windres itself and C:\my"""" """"kit within
// --preprocessor=. The bare blank after mcpp ends that argument, which makes -i and -o options of
// windres.
std::string resource_command(std::string_view root, std::string_view twice_escaped_root,
                             const std::string& script, const std::string& object) {
  return concat({root, kWindres, twice_escaped_root, kMcpp, escape_argument(script), " -o ",
                 escape_argument(object)});
}

std::string joined_swift_sources(const std::vector<const std::string*>& swift) {
  std::string joined;
  for (std::size_t i = 0; i < swift.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += escape_argument(*swift[i]);
  }
  return joined;
}

}  // namespace

std::string runtime_program_path(std::string_view root_path, std::string_view executable_name) {
  return concat({root_path, "\\RuntimeEnv\\", executable_name, ".exe"});
}

std::string object_path_for(std::string_view rc_source) {
  return replace_all(rc_source, ".rc", ".obj");
}

std::optional<std::vector<std::string>> make_build_commands(const std::string& config_path,
                                                            const std::string& root_path,
                                                            const FileReader& read_file,
                                                            const LineSink& print_line) {
  auto fail = [&](const std::string& line) {
    print_line(line);
    return std::nullopt;
  };

  const std::optional<std::string> content = read_file(config_path);
  if (!content) return fail(read_failed_message(config_path));
  const std::optional<BuildConf> conf = build_conf_from_json(*content);
  if (!conf) return fail(parse_failed_message());
  if (!is_supported_version(conf->qmtbuild_version))
    return fail(unsupported_version_message(conf->qmtbuild_version));

  const std::string output = escape_argument(runtime_program_path(root_path, conf->executable_name));
  SortedSources sources;
  if (const std::string* unknown = sort_sources(conf->sources, &sources))
    return fail("Error: Unknown source file type " + *unknown);
  const std::optional<Subsystem> subsystem = settle_subsystem(conf->subsystem);
  // The subsystem surely holds a value here, because an absent one has settled to console.
  if (!subsystem) return fail(unknown_subsystem_message(*conf->subsystem));

  const std::string root = escape_argument(root_path);
  const std::string twice_escaped_root = escape_argument(root);
  std::vector<std::string> commands;
  commands.reserve(sources.rc.size() + 2);
  std::string object_args;
  for (const std::string* script : sources.rc) {
    const std::string object = object_path_for(*script);
    commands.push_back(resource_command(root, twice_escaped_root, *script, object));
    // The closing blank keeps the next object, or the flag that may follow the last one, a
    // separate argument.
    object_args.append("-Xlinker ").append(escape_argument(object)).append(" ");
  }

  // Comes after the resource commands because it links the object files they write.
  commands.push_back(concat({root, kCompiler, joined_swift_sources(sources.swift), " -o ", output,
                             " ",
                             *subsystem == Subsystem::windows ? kWindowsSubsystemFlags : "",
                             object_args,
                             sources.swift.size() > 1 ? kMultipleDefinitionFlag : ""}));
  // Must be last: it works on the program that the compiler run writes. An absent strip setting
  // counts as false.
  if (conf->strip.value_or(false)) commands.push_back(concat({root, kStrip, output}));
  return commands;
}
