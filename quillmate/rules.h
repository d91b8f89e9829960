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

// The probe's command line: the compiler path and " --version". The line is
// started without an interpreter, its program taken from the first token, so
// a path with a blank is enclosed in double quotes: C:\Program Files\... left
// bare would name C:\Program.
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

// False for a path that no command interpreter line can carry: one with a
// double quote or a control character (a line break would end the line).
// No Windows file name holds either; the two interpreter lines below are
// empty for such a path.
bool interpreter_can_take(std::string_view path);

// The run and prompt lines are read by cmd, so a path's characters that mean
// something to it are escaped for each reading: "%" so that it expands to
// itself, & | < > ^ ( ) where the reading sees them outside quotes, and when
// a path holds "!" both interpreters get /V:OFF. A path without any of these
// gives the plain line.

// What runs in the new console that the run action opens for a built
// program: change to its folder, run it through run.bat, wait for a key, close:
//   cmd /K "cd <folder>\ &"<run.bat>" "<program>" &pause &exit"
// After dropping its outermost quotes cmd reads the folder outside quotes and
// the two paths inside. The console is opened by the process call itself, not
// by "cmd /C start /wait": start hands its parameters on re-split and
// re-quoted on some systems (Wine's does), and then a path's "&" would run
// whatever follows it. The line names cmd as written: the process layer that
// starts it looks a bare name up in the system folder and on PATH, never in
// the current directory (a project's folder, after a build).
std::string run_command_line(const std::string& run_script_path, const std::string& output_path);

// The folder the tools prompt opens in: the selected file's for a ".swift" or
// ".json" selection, else the installation root.
std::string prompt_folder(const std::string& root_path, const std::string& selected_path);
// Opens a console in the folder and runs the tools script there:
//   cmd /K " cd <folder> & <swift-cmd.bat>"
// Both paths in escape_argument's form; the interpreter reads them outside
// quotes but for the quoted blanks, and its other special characters
// (with , ; = which would end the script's name) are quoted the same way.
std::string prompt_command_line(const std::string& folder, const std::string& tools_script_path);

// A compile failed when the child's text holds "error:" or "failed".
bool compile_failed(std::string_view child_text);

#endif  // QUILLMATE_QUILLMATE_RULES_H_
