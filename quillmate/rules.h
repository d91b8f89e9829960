// The GUI's rules that need no toolkit: how the compiler's answer is read, the
// output path of a selection, the command lines the actions start and how a
// compile is judged. Host-independent, so they are tested natively as well.
#ifndef QUILLMATE_QUILLMATE_RULES_H_
#define QUILLMATE_QUILLMATE_RULES_H_

#include <string>
#include <string_view>

// The compiler's version and target, as start-up reads them from its answer.
struct CompilerIdentity {
  std::string version;
  std::string target;
};

// The probe's command line: the compiler path and " --version".
std::string probe_command_line(const std::string& compiler_path);

// Splits at line feeds only: the first piece is the version, the second, less
// a leading "Target: ", the target.
CompilerIdentity split_probe_output(std::string_view output);

// The program that compiling a Swift source gives: in runtime_env_path, named
// after the source's file name with every ".swift" replaced by ".exe".
std::string source_output_path(const std::string& runtime_env_path, const std::string& source_path);

// The folder of a selected file, in which a configuration is built.
std::string containing_folder(const std::string& path);

std::string compile_command_line(const std::string& compiler_path, const std::string& source_path,
                                 const std::string& output_path);
std::string build_tool_command_line(const std::string& build_tool_path, const std::string& config_path);

// Opens a new console that changes to the program's folder, runs it through
// run.bat, waits for a key and closes.
std::string run_command_line(const std::string& run_script_path, const std::string& output_path);

// The folder the tools prompt opens in: the selected file's for a ".swift" or
// ".json" selection, else the installation root.
std::string prompt_folder(const std::string& root_path, const std::string& selected_path);
std::string prompt_command_line(const std::string& folder, const std::string& tools_script_path);

// A compile failed when the child's text holds "error:" or "failed".
bool compile_failed(std::string_view child_text);

#endif  // QUILLMATE_QUILLMATE_RULES_H_
