// A stand-in for the Swift compiler, for tests of what the GUI makes of a
// compiler's answer. It prints what STANDIN_SWIFTC_SCRIPT says, byte for
// byte, and records the command line it was started with.
//
// STANDIN_SWIFTC_SCRIPT: text with escapes \n \r \t \\ and \xHH; \o and \e
//   switch between standard output (the start) and standard error. Unset:
//   a two-line answer saying it is a stand-in.
// STANDIN_SWIFTC_GENERATE: a number of bytes: after the script, that much
//   of test_support::generated_text goes to standard output in one write, so
//   that a reader finds more waiting until it has taken the last byte (a
//   script of megabytes would not fit in the environment).
// STANDIN_SWIFTC_RECORD: a file to which the command line is appended, one
//   line each, as UTF-8.
// STANDIN_SWIFTC_SLEEP_MS: how long to wait before ending.
// STANDIN_SWIFTC_EXIT: the exit code (default 0).
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "system.h"
#include "test_support.h"

namespace {

using platform::narrow;
using platform::widen;

std::wstring variable(const char* name) { return widen(test_support::environment_variable(name).value_or("")); }

// Unbuffered, untranslated: a \n stays one byte, and the two streams keep
// the order in which the script writes them.
void write(HANDLE handle, const std::string& bytes) {
  DWORD written = 0;
  if (!bytes.empty()) WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void play(const std::wstring& script) {
  HANDLE stream = GetStdHandle(STD_OUTPUT_HANDLE);
  std::string pending;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != L'\\' || i + 1 == script.size()) {
      pending += narrow(std::wstring(1, script[i]));
      continue;
    }
    const wchar_t code = script[++i];
    switch (code) {
      case L'n': pending += '\n'; break;
      case L'r': pending += '\r'; break;
      case L't': pending += '\t'; break;
      case L'x':
        pending += static_cast<char>(std::wcstol(script.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
        break;
      case L'o':
      case L'e':
        write(stream, pending);
        pending.clear();
        stream = GetStdHandle(code == L'o' ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
        break;
      default: pending += narrow(std::wstring(1, code)); break;
    }
  }
  write(stream, pending);
}

void record_command_line() {
  const std::wstring file = variable("STANDIN_SWIFTC_RECORD");
  if (file.empty()) return;
  HANDLE out = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  write(out, narrow(GetCommandLineW()) + "\n");
  CloseHandle(out);
}

}  // namespace

int main() {
  record_command_line();
  const std::optional<std::string> script = test_support::environment_variable("STANDIN_SWIFTC_SCRIPT");
  play(script ? widen(*script)
              : L"Stand-in Swift compiler, for tests (no real toolchain)\\nTarget: x86_64-unknown-windows-msvc\\n");
  if (const std::wstring bytes = variable("STANDIN_SWIFTC_GENERATE"); !bytes.empty())
    write(GetStdHandle(STD_OUTPUT_HANDLE), test_support::generated_text(std::wcstoull(bytes.c_str(), nullptr, 10)));
  if (const std::wstring ms = variable("STANDIN_SWIFTC_SLEEP_MS"); !ms.empty())
    Sleep(std::wcstoul(ms.c_str(), nullptr, 10));
  const std::wstring code = variable("STANDIN_SWIFTC_EXIT");
  return code.empty() ? 0 : static_cast<int>(std::wcstol(code.c_str(), nullptr, 10));
}
