// The build planner turns one build configuration into the ordered command
// lines that build a Windows program: a resource-compiler run per resource
// script, one compiler run, and a strip run when asked for. It runs nothing and
// tests no file but the configuration it reads.
#ifndef QUILLMATE_QMTBUILD_PLANNER_H_
#define QUILLMATE_QMTBUILD_PLANNER_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a whole file, or gives nothing when it cannot. Tests hand the planner
// bytes through it; the programs use the disk.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

// Receives one printed line, without its line break.
using LineSink = std::function<void(std::string_view line)>;

// The program that a configuration builds, the same for both programs:
// root\RuntimeEnv\<executable_name>.exe. The name is used as it stands.
std::string runtime_program_path(std::string_view root_path, std::string_view executable_name);

// For a resource script, the object file beside it: every ".rc" becomes ".obj".
std::string object_path_for(std::string_view rc_source);

// Gives the command lines in running order, or nothing after printing exactly
// one line that begins "Error: ".
std::optional<std::vector<std::string>> make_build_commands(const std::string& config_path,
                                                            const std::string& root_path,
                                                            const FileReader& read_file,
                                                            const LineSink& print_line);

#endif  // QUILLMATE_QMTBUILD_PLANNER_H_
