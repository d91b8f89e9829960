#include "e2e_kit.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {
namespace {

// One argument as the C runtime splits it back: backslashes are literal
// unless they precede a quote.
std::wstring quote_argument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote, so one backslash and
    // a quote become three and a quote. Before any other character the run is copied unchanged.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

struct Pipe {
  HANDLE read = nullptr, write = nullptr;
  Pipe() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
    // CreatePipe made both ends inheritable; the child must get only the write end.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  ~Pipe() {
    close_write();
    CloseHandle(read);
  }
  void close_write() {
    if (write) CloseHandle(write);
    // Cleared so that the destructor does not close the handle again after an early call.
    write = nullptr;
  }
};

void read_all(HANDLE handle, std::string* into) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0) into->append(buffer, got);
}

}  // namespace

std::vector<std::string> list_tree(const std::string& dir) {
  std::vector<std::string> entries;
  const fs::path base = test_support::fs_path(dir);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base))
    entries.push_back(narrow(entry.path().lexically_relative(base).wstring()));
  // The iterator's order is unspecified; sorting makes listings comparable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string json_string(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

std::string qmtbuild_exe() { return windows_path(QMTBUILD_EXE); }
std::string standin_tool_exe() { return windows_path(STANDIN_TOOL_EXE); }

void lay_out_kit(const std::string& root, const KitTools& tools) {
  make_directories(root + "\\bin");
  make_directories(root + "\\mingw64\\bin");
  make_directories(root + "\\RuntimeEnv");
  copy_file(qmtbuild_exe(), root + "\\bin\\qmtbuild.exe");
  const struct {
    bool wanted;
    const char* path;
  } standins[] = {{tools.swiftc, "\\bin\\swiftc.exe"},
                  {tools.windres, "\\mingw64\\bin\\windres.exe"},
                  {tools.strip, "\\mingw64\\bin\\strip.exe"}};
  for (const auto& standin : standins)
    if (standin.wanted) copy_file(standin_tool_exe(), root + standin.path);
}

ChildRun run_child(const std::string& program, const std::vector<std::string>& args, const std::string& cwd) {
  std::wstring command = quote_argument(platform::widen(program));
  for (const std::string& arg : args) command += L" " + quote_argument(platform::widen(arg));

  Pipe out, err;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                           nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION info{};
  ChildRun run;
  // CreateProcessW may write into the command line, hence the mutable data().
  run.started = CreateProcessW(platform::widen(program).c_str(), command.data(), nullptr, nullptr, TRUE,
                               CREATE_UNICODE_ENVIRONMENT, nullptr, platform::widen(cwd).c_str(), &startup, &info) != 0;
  // Our own copies of the write ends must go before reading: ReadFile reports the end of a pipe
  // only once every write handle is closed.
  out.close_write();
  err.close_write();
  CloseHandle(nul);
  if (!run.started) return run;

  // Both streams are read at once, so that a child filling one pipe never
  // waits on us while we wait on the other.
  std::thread err_reader([&] { read_all(err.read, &run.err); });
  read_all(out.read, &run.out);
  err_reader.join();
  // The 60 seconds start only after both streams have ended.
  if (WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 99);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  run.exit_code = code;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return run;
}

}  // namespace e2e
