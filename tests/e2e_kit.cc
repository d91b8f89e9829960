#include "e2e_kit.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Paths are kept in UTF-8 and handed to the file system as UTF-16: the narrow
// std::filesystem::path constructor would read them in the ANSI code page.
fs::path fs_path(const std::string& utf8) { return fs::path(widen(utf8)); }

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
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  ~Pipe() {
    close_write();
    CloseHandle(read);
  }
  void close_write() {
    if (write) CloseHandle(write);
    write = nullptr;
  }
};

void read_all(HANDLE handle, std::string* into) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0) into->append(buffer, got);
}

}  // namespace

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  if (n == 0) throw std::runtime_error("not UTF-8: " + std::string(utf8));
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string windows_path(std::string_view built_path) {
  std::string path(built_path);
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

void make_directories(const std::string& path) { fs::create_directories(fs_path(path)); }

void copy_file(const std::string& from, const std::string& to) {
  fs::copy_file(fs_path(from), fs_path(to), fs::copy_options::overwrite_existing);
}

void write_file(const std::string& path, std::string_view bytes) {
  std::FILE* file = _wfopen(widen(path).c_str(), L"wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string read_file(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = _wfopen(widen(path).c_str(), L"rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

bool exists(const std::string& path) { return fs::exists(fs_path(path)); }

std::vector<std::string> list_tree(const std::string& dir) {
  std::vector<std::string> entries;
  const fs::path base = fs_path(dir);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base))
    entries.push_back(narrow(entry.path().lexically_relative(base).wstring()));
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

ScopedTempDir::ScopedTempDir() {
  static unsigned counter = 0;
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  std::string base = narrow(std::wstring_view(temp, n));
  if (!base.empty() && base.back() == '\\') base.pop_back();
  path_ = base + "\\qmtbuild-e2e-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
  fs::remove_all(fs_path(path_));
  make_directories(path_);
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  fs::remove_all(fs_path(path_), ignored);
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
  std::wstring command = quote_argument(widen(program));
  for (const std::string& arg : args) command += L" " + quote_argument(widen(arg));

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
  run.started = CreateProcessW(widen(program).c_str(), command.data(), nullptr, nullptr, TRUE,
                               CREATE_UNICODE_ENVIRONMENT, nullptr, widen(cwd).c_str(), &startup, &info) != 0;
  out.close_write();
  err.close_write();
  CloseHandle(nul);
  if (!run.started) return run;

  // Both streams are read at once, so that a child filling one pipe never
  // waits on us while we wait on the other.
  std::thread err_reader([&] { read_all(err.read, &run.err); });
  read_all(out.read, &run.out);
  err_reader.join();
  if (WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 99);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  run.exit_code = code;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return run;
}

void set_environment(const std::string& name, const std::string& value) {
  SetEnvironmentVariableW(widen(name).c_str(), value.empty() ? nullptr : widen(value).c_str());
}

}  // namespace e2e
