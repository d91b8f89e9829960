#include "process.h"

#include <windows.h>

#include <chrono>

#include "cmdline.h"
#include "system.h"

namespace platform {
namespace {

struct Handle {
  HANDLE h = nullptr;
  Handle() = default;
  explicit Handle(HANDLE handle) : h(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }
  void reset() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = nullptr;
  }
};

std::optional<std::wstring> search_bare_name(const std::wstring& name) {
  // The current directory is left out on purpose: a project folder holding a
  // cmd.exe of its own must not be able to stand in for the system's.
  wchar_t system_dir[MAX_PATH];
  std::wstring search;
  if (UINT n = GetSystemDirectoryW(system_dir, MAX_PATH); n > 0 && n < MAX_PATH) search = system_dir;
  if (DWORD n = GetEnvironmentVariableW(L"PATH", nullptr, 0); n > 0) {
    std::wstring path(n, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), n));
    search += L";" + path;
  }
  wchar_t found[32768];
  const DWORD n = SearchPathW(search.c_str(), name.c_str(), nullptr, 32768, found, nullptr);
  if (n == 0 || n >= 32768) return std::nullopt;
  return std::wstring(found, n);
}

// Makes a standard handle of ours inheritable so that a child can be given it.
HANDLE inheritable(HANDLE handle) {
  if (handle && handle != INVALID_HANDLE_VALUE)
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

ProcessOutcome start(const std::string& line, STARTUPINFOW* startup, DWORD flags, PROCESS_INFORMATION* info,
                     BOOL inherit_handles = TRUE) {
  ProcessOutcome outcome;
  const std::optional<std::string> found = find_program(line);
  if (!found) {
    outcome.program = cmdline::program_file(cmdline::program_token(line));
    outcome.error = ERROR_FILE_NOT_FOUND;
    return outcome;
  }
  outcome.program = *found;
  const std::wstring program = widen(outcome.program);
  // Windows ends a command line at a NUL, so the program would get less than
  // the line that was printed for it (a configuration can spell one "\u0000").
  if (line.find('\0') != std::string::npos) {
    outcome.error = ERROR_INVALID_PARAMETER;
    return outcome;
  }
  std::wstring command = widen(line);  // CreateProcessW may write into it
  startup->cb = sizeof *startup;
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, inherit_handles, flags | CREATE_UNICODE_ENVIRONMENT,
                      nullptr, nullptr, startup, info)) {
    outcome.error = GetLastError();
    return outcome;
  }
  outcome.started = true;
  return outcome;
}

void finish(PROCESS_INFORMATION* info, ProcessOutcome* outcome) {
  DWORD code = 0;
  GetExitCodeProcess(info->hProcess, &code);
  outcome->exit_code = code;
  CloseHandle(info->hThread);
  CloseHandle(info->hProcess);
}

// How long reading a pipe may go on before the waiting caller gets its turn
// again: a compiler that writes fast keeps the pipe full until its last byte,
// and a slice plus one wait of wait_pumping stays under 50 ms.
constexpr std::chrono::milliseconds kReadSlice{25};

// The pipe's buffer, and so the most one read can take.
constexpr DWORD kPipeSize = 1 << 16;

// Reads what the pipe holds until it is empty or the time is up; false when
// it stopped with more to read.
bool drain(HANDLE pipe, std::string* output, std::chrono::steady_clock::time_point until) {
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    if (std::chrono::steady_clock::now() >= until) return false;
    char buffer[kPipeSize];
    DWORD got = 0;
    if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) || got == 0)
      return true;
    output->append(buffer, got);
  }
  return true;
}

bool drain_a_slice(HANDLE pipe, std::string* output) {
  return drain(pipe, output, std::chrono::steady_clock::now() + kReadSlice);
}

// Waits for the process to end, calling pump() every few milliseconds
// meanwhile, and sooner when a window message arrives. read(), when given,
// comes before each wait; when it stopped with more to read, the wait is only
// a look at the process, so that reading goes on at once after the pump.
void wait_pumping(HANDLE process, const std::function<void()>& pump, const std::function<bool()>& read) {
  for (;;) {
    const DWORD wait_ms = !read || read() ? 20 : 0;
    if (MsgWaitForMultipleObjects(1, &process, FALSE, wait_ms, QS_ALLINPUT) == WAIT_OBJECT_0) return;
    if (pump) pump();
  }
}

}  // namespace

std::optional<std::string> find_program(const std::string& line) {
  const std::string token = cmdline::program_token(line);
  const std::string file = cmdline::program_file(token);
  if (cmdline::has_directory(token)) return file;
  const std::optional<std::wstring> found = search_bare_name(widen(file));
  if (!found) return std::nullopt;
  return narrow(*found);
}

ProcessOutcome run_command_line(const std::string& line) {
  STARTUPINFOW startup{};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable(GetStdHandle(STD_INPUT_HANDLE));
  startup.hStdOutput = inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
  startup.hStdError = inheritable(GetStdHandle(STD_ERROR_HANDLE));
  PROCESS_INFORMATION info{};
  ProcessOutcome outcome = start(line, &startup, 0, &info);
  if (!outcome.started) return outcome;
  WaitForSingleObject(info.hProcess, INFINITE);
  finish(&info, &outcome);
  return outcome;
}

ProcessOutcome run_and_capture(const std::string& line, std::string* output,
                               const std::function<void()>& pump) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, kPipeSize)) {
    ProcessOutcome failed;
    failed.error = GetLastError();
    return failed;
  }
  Handle reader(read_end), writer(write_end);
  SetHandleInformation(reader.h, HANDLE_FLAG_INHERIT, 0);
  Handle nul(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                         nullptr));

  STARTUPINFOW startup{};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul.h;
  startup.hStdOutput = writer.h;
  startup.hStdError = writer.h;
  PROCESS_INFORMATION info{};
  ProcessOutcome outcome = start(line, &startup, CREATE_NO_WINDOW, &info);
  writer.reset();  // only the child writes now
  if (!outcome.started) return outcome;

  // A grandchild may keep the pipe open after the child has ended (a console
  // it started, say), so the end of the child, not of the pipe, ends the wait.
  wait_pumping(info.hProcess, pump, [&] { return drain_a_slice(reader.h, output); });
  while (!drain_a_slice(reader.h, output))
    if (pump) pump();
  finish(&info, &outcome);
  return outcome;
}

ProcessOutcome run_in_new_console(const std::string& line, const std::function<void()>& pump) {
  STARTUPINFOW startup{};
  PROCESS_INFORMATION info{};
  ProcessOutcome outcome = start(line, &startup, CREATE_NEW_CONSOLE, &info, FALSE);
  if (!outcome.started) return outcome;
  wait_pumping(info.hProcess, pump, nullptr);
  finish(&info, &outcome);
  return outcome;
}

ProcessOutcome start_in_new_console(const std::string& line) {
  STARTUPINFOW startup{};
  PROCESS_INFORMATION info{};
  ProcessOutcome outcome = start(line, &startup, CREATE_NEW_CONSOLE, &info, FALSE);
  if (!outcome.started) return outcome;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return outcome;
}

std::string describe_start_failure(const ProcessOutcome& outcome) {
  return "error: cannot run " + outcome.program + ": " + describe_error(outcome.error);
}

}  // namespace platform
