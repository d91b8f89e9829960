// The qmtbuild program: reads its command line, finds the installation root,
// asks the planner for the build's command lines and runs them one after
// another, each printed just before it runs, stopping at the first that fails.
#ifndef QUILLMATE_QMTBUILD_DRIVER_H_
#define QUILLMATE_QMTBUILD_DRIVER_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "planner.h"

// What the driver needs of the machine. The program gives it the real thing;
// tests give it a recording runner and bytes of their own.
struct DriverEnvironment {
  std::function<std::optional<std::string>()> running_program_path;
  std::function<std::string()> current_directory;
  FileReader read_file;
  LineSink print_line;
  // Runs one command line to completion and gives its exit status.
  std::function<int(const std::string& line)> run_command;
};

void print_usage(const LineSink& print_line);

// args holds the program name first. Gives the process's exit code. When the
// environment has no path for the running program there is no root to build
// in: the result is then nothing, and the caller ends with a fatal error.
std::optional<int> qmtbuild_main(const std::vector<std::string>& args, const DriverEnvironment& env);

#endif  // QUILLMATE_QMTBUILD_DRIVER_H_
