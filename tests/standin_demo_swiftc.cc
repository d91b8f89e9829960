// A stand-in for the Swift compiler, for the demo kit: it compiles nothing.
// Asked for --version it answers as a compiler would, in two lines; asked to
// build, it copies the stand-in program beside it (standin_demo_program.exe)
// to the file named after -o, so that the GUI's Run has something to start.
// Every Swift source it is given must exist, so a wrong path still fails the
// way a compiler's would, with "error:" in its answer.
#include <windows.h>

#include <cstdio>
#include <string>

#include "system.h"

namespace {

std::wstring folder_of_this_program() {
  const std::wstring path = platform::widen(platform::running_program_path().value_or(""));
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

bool ends_with(const std::wstring& text, const std::wstring& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void print(const std::wstring& text) {
  const std::string utf8 = platform::narrow(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wstring(argv[1]) == L"--version") {
    print(L"Swift version 0.0 (Quillmate stand-in compiler: compiles nothing)\nTarget: x86_64-unknown-windows-msvc\n");
    return 0;
  }
  std::wstring output;
  int sources = 0;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (ends_with(arg, L".swift")) {
      ++sources;
      if (GetFileAttributesW(arg.c_str()) == INVALID_FILE_ATTRIBUTES) {
        print(L"<unknown>:0: error: no such file or directory: '" + arg + L"'\n");
        return 1;
      }
    }
  }
  if (output.empty()) {
    print(L"<unknown>:0: error: no output file given (stand-in compiler: -o is needed)\n");
    return 1;
  }
  const std::wstring program = folder_of_this_program() + L"standin_demo_program.exe";
  if (!CopyFileW(program.c_str(), output.c_str(), FALSE)) {
    print(L"<unknown>:0: error: cannot write '" + output + L"' (stand-in compiler)\n");
    return 1;
  }
  print(L"stand-in compiler: " + std::to_wstring(sources) + L" Swift source(s) taken, nothing compiled; " +
        output + L" is a copy of the stand-in program\n");
  return 0;
}
