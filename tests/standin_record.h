// Reading back what the stand-in tool (standin_tool.cc) recorded: one record
// per run, each value as "key <byte count>:<bytes>" so that any text survives.
#ifndef QUILLMATE_TESTS_STANDIN_RECORD_H_
#define QUILLMATE_TESTS_STANDIN_RECORD_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StandinRecord {
  std::string module;        // the stand-in's own file, as the loader found it
  std::string cwd;           // its working directory
  std::string command_line;  // GetCommandLineW(), as UTF-8
  std::vector<std::string> args;  // argv as the C runtime split it
  int exit_code = 0;
};

// Every record of a log, in the order of the runs; nothing when the text is
// not a sequence of whole records.
std::optional<std::vector<StandinRecord>> parse_standin_log(std::string_view log);

// The last component of a record's module, e.g. "strip.exe".
std::string module_name(const StandinRecord& record);

#endif  // QUILLMATE_TESTS_STANDIN_RECORD_H_
