// standin_tool: a stand-in for the outside tools that qmtbuild starts (swiftc,
// windres, strip). It does not compile anything. It records how it was
// started, so that tests and the demo can see exactly what reached a tool:
//
//   QUILLMATE_STANDIN_LOG        file to which one record per run is appended
//   QUILLMATE_STANDIN_FAIL       file names (";"-separated, e.g. "strip.exe")
//                                of copies that are to fail
//   QUILLMATE_STANDIN_EXIT_CODE  the exit code of a failing copy (default 1)
//   QUILLMATE_STANDIN_HANG       file names of copies that never end, as a
//                                hung tool would, after their record
//
// A record holds the raw command line, the arguments as the C runtime split
// it, the working directory and the stand-in's own file. Every value is
// written as "key <byte count>:<UTF-8 bytes>" and a line break, so that any
// text (a line break or a colon included) reads back exactly.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "system.h"
#include "test_support.h"

namespace {

using platform::narrow;
using platform::widen;

std::string environment(const char* name) { return test_support::environment_variable(name).value_or(""); }

std::string file_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void field(std::string* record, const char* key, const std::string& text) {
  *record += std::string(key) + " " + std::to_string(text.size()) + ":" + text + "\n";
}

std::string make_record(int argc, wchar_t** argv, const std::string& module, int exit_code) {
  std::string record = "=== standin_tool record ===\n";
  field(&record, "module", module);
  field(&record, "cwd", platform::current_directory().value_or(""));
  field(&record, "command_line", narrow(GetCommandLineW()));
  field(&record, "argc", std::to_string(argc));
  for (int i = 0; i < argc; ++i) field(&record, "arg", narrow(argv[i]));
  field(&record, "exit_code", std::to_string(exit_code));
  return record + "=== end ===\n";
}

void append_record(const std::string& record) {
  const std::string log = environment("QUILLMATE_STANDIN_LOG");
  if (log.empty()) return;
  // One write of the whole record: a reader never sees half of one.
  if (std::FILE* file = _wfopen(widen(log).c_str(), L"ab")) {
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
  }
}

// Whether the ";"-separated list in the variable names this copy.
bool listed_in(const char* variable, const std::wstring& name) {
  const std::wstring list = widen(environment(variable));
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(L';', start);
    if (end == std::wstring::npos) end = list.size();
    // File names on Windows do not respect letter case.
    if (end > start && _wcsicmp(list.substr(start, end - start).c_str(), name.c_str()) == 0) return true;
    start = end + 1;
  }
  return false;
}

void say(const std::string& text) {
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::string module = platform::running_program_path().value_or("");
  const std::string name = file_name(module);
  int exit_code = 0;
  if (listed_in("QUILLMATE_STANDIN_FAIL", widen(name))) {
    const std::string code = environment("QUILLMATE_STANDIN_EXIT_CODE");
    exit_code = code.empty() ? 1 : std::strtol(code.c_str(), nullptr, 10);
  }
  append_record(make_record(argc, argv, module, exit_code));
  say("standin_tool as " + name + ": recorded, exit code " + std::to_string(exit_code) + "\n");
  if (listed_in("QUILLMATE_STANDIN_HANG", widen(name))) Sleep(INFINITE);
  return exit_code;
}
