/*
 * Chooses a configuration path from the arguments, makes it absolute, and hands it with the
 * installation root to make_build_commands, whose lines then run in order. Everything outside goes
 * through the environment's functions. The exit code is 1 only when a command reports a nonzero
 * status.
 */
#include "driver.h"

#include "winpath.h"

namespace {

// The program name counts as an argument, so -f needs exactly three; -f without a file gives
// nothing, as does -h.
std::optional<std::string> config_path_from(const std::vector<std::string>& args) {
  if (args.size() == 1) return std::string("build.json");
  if (args.size() == 3 && args[1] == "-f") return args[2];
  return std::nullopt;
}

std::string unknown_options_line(const std::vector<std::string>& args) {
  std::string line = "Error: Unknown options '";
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (i > 1) line += ' ';
    line += args[i];
  }
  return line + "'. Use option -h for help.";
}

}  // namespace

void print_usage(const LineSink& print_line) {
  for (const char* line : {"QMT Build v0.1", "", "Usage: qmtbuild [option]", "", "Options:",
                           "  <NO OPTION>  Read build.json as a build config file",
                           "  -f <file>    Read <file> as a build config file",
                           "  -h           Print this message and exit."})
    print_line(line);
}

std::optional<int> qmtbuild_main(const std::vector<std::string>& args, const DriverEnvironment& env) {
  const std::optional<std::string> config_path = config_path_from(args);
  if (!config_path) {
    if (args.size() == 2 && args[1] == "-h")
      print_usage(env.print_line);
    else
      env.print_line(unknown_options_line(args));
    return 0;
  }

  // Looked up only after the options are settled, so help and option errors work without a program
  // path.
  const std::optional<std::string> program_path = env.running_program_path();
  if (!program_path) return std::nullopt;
  const std::string root_path = winpath::installation_root(*program_path);
  const std::string absolute_config = winpath::make_absolute(*config_path, env.current_directory());

  const auto commands = make_build_commands(absolute_config, root_path, env.read_file, env.print_line);
  if (!commands) return 0;
  for (const std::string& line : *commands) {
    // Printed first, so a failing command is the last one shown.
    env.print_line(line);
    if (env.run_command(line) != 0) return 1;
  }
  return 0;
}
