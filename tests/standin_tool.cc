// standin_tool: a stand-in for the outside tools that qmtbuild starts (swiftc,
// windres, strip). It does not compile anything. It records how it was
// started, so that tests and the demo can see exactly what reached a tool:
//
//   QUILLMATE_STANDIN_LOG        file to which one record per run is appended
//   QUILLMATE_STANDIN_FAIL       file names (";"-separated, e.g. "strip.exe")
//                                of copies that are to fail
//   QUILLMATE_STANDIN_EXIT_CODE  the exit code of a failing copy (default 1)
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

namespace {

std::string utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr,
                      nullptr);
  return text;
}

std::wstring environment(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

std::wstring module_file() {
  std::wstring buffer(32768, L'\0');
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return buffer;
}

std::wstring current_directory() {
  std::wstring buffer(32768, L'\0');
  buffer.resize(GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data()));
  return buffer;
}

std::wstring file_name(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void field(std::string* record, const char* key, const std::wstring& value) {
  const std::string text = utf8(value);
  *record += std::string(key) + " " + std::to_string(text.size()) + ":" + text + "\n";
}

std::string make_record(int argc, wchar_t** argv, const std::wstring& module, int exit_code) {
  std::string record = "=== standin_tool record ===\n";
  field(&record, "module", module);
  field(&record, "cwd", current_directory());
  field(&record, "command_line", GetCommandLineW());
  field(&record, "argc", std::to_wstring(argc));
  for (int i = 0; i < argc; ++i) field(&record, "arg", argv[i]);
  field(&record, "exit_code", std::to_wstring(exit_code));
  return record + "=== end ===\n";
}

void append_record(const std::string& record) {
  const std::wstring log = environment(L"QUILLMATE_STANDIN_LOG");
  if (log.empty()) return;
  // One write of the whole record: a reader never sees half of one.
  if (std::FILE* file = _wfopen(log.c_str(), L"ab")) {
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
  }
}

bool told_to_fail(const std::wstring& name) {
  const std::wstring list = environment(L"QUILLMATE_STANDIN_FAIL");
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
  const std::wstring module = module_file();
  const std::wstring name = file_name(module);
  int exit_code = 0;
  if (told_to_fail(name)) {
    const std::wstring code = environment(L"QUILLMATE_STANDIN_EXIT_CODE");
    exit_code = code.empty() ? 1 : std::wcstol(code.c_str(), nullptr, 10);
  }
  append_record(make_record(argc, argv, module, exit_code));
  say("standin_tool as " + utf8(name) + ": recorded, exit code " + std::to_string(exit_code) + "\n");
  return exit_code;
}
