#include "e2e_kit.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace e2e {
namespace {

// One argument as the C runtime splits it back: backslashes are literal
// unless they precede a quote.
std::wstring quote_argument(const std::wstring& arg) {
  // An empty argument needs its quotes, or it would vanish from the command line; backslashes
  // alone need none.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote the run is doubled and one more escapes the quote itself, so one backslash
    // and a quote become three and a quote. Before any other character the count stays as it was.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// The child and every program it starts, so that a hung tool under qmtbuild
// ends with it and lets go of the pipes it inherited.
struct Job {
  HANDLE h = CreateJobObjectW(nullptr, nullptr);
  Job() {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Closing the last job handle ends whatever still runs in it, so every return from run_child
    // also cleans up.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(h, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  ~Job() { CloseHandle(h); }
};

}  // namespace

std::vector<std::string> list_tree(const std::string& dir) {
  std::vector<std::string> entries;
  const fs::path base = test_support::fs_path(dir);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base))
    entries.push_back(narrow(entry.path().lexically_relative(base).wstring()));
  // Directory iteration has no promised order; sorting lets two listings be compared directly.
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
  // The folders above exist whichever tools are wanted, so an unwanted tool lacks just its file.
  const struct {
    bool wanted;
    const char* path;
  } standins[] = {{tools.swiftc, "\\bin\\swiftc.exe"},
                  {tools.windres, "\\mingw64\\bin\\windres.exe"},
                  {tools.strip, "\\mingw64\\bin\\strip.exe"}};
  for (const auto& standin : standins)
    if (standin.wanted) copy_file(standin_tool_exe(), root + standin.path);
}

ChildRun run_child(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                   std::chrono::milliseconds timeout) {
  std::wstring command = quote_argument(platform::widen(program));
  for (const std::string& arg : args) command += L" " + quote_argument(platform::widen(arg));

  test_support::Pipe out(test_support::Pipe::Child::writes), err(test_support::Pipe::Child::writes);
  // The child can use the NUL handle as standard input only if the handle is inheritable.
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
  Job job;
  // Suspended, the child cannot start a program before it joins the job; later descendants then
  // belong to it too. The null environment passes on this process's own, including what
  // set_environment changed.
  run.started = CreateProcessW(platform::widen(program).c_str(), command.data(), nullptr, nullptr, TRUE,
                               CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, nullptr, platform::widen(cwd).c_str(),
                               &startup, &info) != 0;
  // Read before the closing calls below, which may overwrite the error code.
  if (!run.started) run.start_error = GetLastError();
  // While this process holds a write end, the pipe would never report its end, even after the
  // child exits.
  out.close_write();
  err.close_write();
  CloseHandle(nul);
  if (!run.started) return run;
  AssignProcessToJobObject(job.h, info.hProcess);
  ResumeThread(info.hThread);

  // Both pipes are emptied as the child fills them, so that it never waits
  // on us, and the time limit holds even when a program keeps a pipe open.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool out_open = true, err_open = true;
  while (out_open || err_open || WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      run.timed_out = true;
      ADD_FAILURE() << program << " did not end within " << timeout.count() << " ms; output so far:\n"
                    << run.out << run.err;
      TerminateJobObject(job.h, 99);
      // Termination is asynchronous; waiting lets the exit code settle, 99 if the child was still
      // running.
      WaitForSingleObject(info.hProcess, 5000);
      break;
    }
    // A pipe that has ended is not read again. The 5 ms process wait below paces the loop, and
    // Sleep takes over once that wait returns at once.
    if (out_open) out_open = out.read_waiting(&run.out);
    if (err_open) err_open = err.read_waiting(&run.err);
    // Once the child has ended only a program it started can hold a pipe.
    if (WaitForSingleObject(info.hProcess, 5) == WAIT_OBJECT_0 && (out_open || err_open)) Sleep(5);
  }
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  run.exit_code = code;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return run;
}

}  // namespace e2e
