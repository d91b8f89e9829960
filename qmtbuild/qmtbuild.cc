// Entry point of qmtbuild.exe: the real machine behind the driver.
#include <windows.h>

#include <cstdlib>

#include "driver.h"
#include "process.h"
#include "system.h"

namespace {

int run_command(const std::string& line) {
  const platform::ProcessOutcome outcome = platform::run_command_line(line);
  if (outcome.started) return static_cast<int>(outcome.exit_code);
  // Standard output carries only the lines the tool itself prints; why a
  // program could not start goes where the interpreter would have put it.
  platform::write_stderr("qmtbuild: " + platform::describe_start_failure(outcome) + "\n");
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  DriverEnvironment env;
  env.running_program_path = platform::running_program_path;
  env.current_directory = [] { return platform::current_directory().value_or(""); };
  env.read_file = platform::read_whole_file;
  env.print_line = [](std::string_view line) { platform::write_stdout(std::string(line) + "\n"); };
  env.run_command = run_command;

  const std::optional<int> code = qmtbuild_main(platform::arguments(argc, argv), env);
  if (!code) {
    platform::write_stderr("qmtbuild: fatal: cannot find the path of the running program\n");
    std::exit(3);
  }
  std::exit(*code);
}
