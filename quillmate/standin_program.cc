// A stand-in for a program that a user built and runs from the GUI. It leaves
// behind how it was started: beside itself, in <its own path>.ran, it appends
// its own path, its command line, its current directory and PATH, as UTF-8. Then it answers
// the "pause" that follows it in the run console by putting one Enter key into
// that console's input, so that the console closes without a person at it
// (unless QMT_STANDIN_NO_ANSWER is set: then the pause waits for a real key).
#include <windows.h>

#include <cstdio>
#include <string>

#include "system.h"
#include "test_support.h"

namespace {

std::string environment(const char* name) { return test_support::environment_variable(name).value_or(""); }

void answer_pause() {
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return;
  INPUT_RECORD keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  WriteConsoleInputW(input, keys, 2, &written);
  CloseHandle(input);
}

}  // namespace

int wmain() {
  const std::string self = platform::running_program_path().value_or("");
  const std::string record = "self=" + self + "\ncmdline=" + platform::narrow(GetCommandLineW()) +
                             "\ncwd=" + platform::current_directory().value_or("") +
                             "\npath=" + environment("PATH") + "\n";
  if (std::FILE* file = _wfopen(platform::widen(self + ".ran").c_str(), L"ab")) {
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
  }
  std::fputs("standin_program ran\n", stdout);
  if (environment("QMT_STANDIN_NO_ANSWER").empty()) answer_pause();
  return 3;
}
