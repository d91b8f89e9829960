// A stand-in for a program that a user built and runs from the GUI. It leaves
// behind how it was started: beside itself, in <its own path>.ran, it appends
// its own path, its command line, its current directory and PATH, as UTF-8. Then it answers
// the "pause" that follows it in the run console by putting one Enter key into
// that console's input, so that the console closes without a person at it
// (unless QMT_STANDIN_NO_ANSWER is set: then the pause waits for a real key).
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::wstring own_path() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

std::wstring current_directory() {
  std::wstring dir(32768, L'\0');
  dir.resize(GetCurrentDirectoryW(static_cast<DWORD>(dir.size()), dir.data()));
  return dir;
}

std::wstring environment(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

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
  const std::string record = "self=" + narrow(own_path()) + "\ncmdline=" + narrow(GetCommandLineW()) +
                             "\ncwd=" + narrow(current_directory()) + "\npath=" + narrow(environment(L"PATH")) +
                             "\n";
  if (std::FILE* file = _wfopen((own_path() + L".ran").c_str(), L"ab")) {
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
  }
  std::fputs("standin_program ran\n", stdout);
  if (environment(L"QMT_STANDIN_NO_ANSWER").empty()) answer_pause();
  return 3;
}
