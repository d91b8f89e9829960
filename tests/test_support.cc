/*
 * Paths enter as UTF-8 and are widened before they reach the file system, while failures surface
 * mostly as exceptions. The writing helpers create the parent folder first, and TempDir builds on
 * the same path helpers to make and clear its folder. Pipe owns two raw handles, which a test
 * closes early or leaves to the destructor.
 */
#include "test_support.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "system.h"

namespace fs = std::filesystem;

namespace test_support {
namespace {

void make_parent(const std::string& path) { fs::create_directories(fs_path(path).parent_path()); }

}  // namespace

fs::path fs_path(const std::string& utf8) { return fs::path(platform::widen(utf8)); }

std::string windows_path(std::string_view built_path) {
  std::string path(built_path);
  // "/out/a.exe" becomes "Z:/out/a.exe" here and "Z:\out\a.exe" below; a path with a drive letter
  // only has its slashes turned.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

void make_directories(const std::string& path) { fs::create_directories(fs_path(path)); }

void copy_file(const std::string& from, const std::string& to) {
  make_parent(to);
  fs::copy_file(fs_path(from), fs_path(to), fs::copy_options::overwrite_existing);
}

void write_file(const std::string& path, std::string_view bytes) {
  make_parent(path);
  std::FILE* file = _wfopen(platform::widen(path).c_str(), L"wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string read_file(const std::string& path) { return platform::read_whole_file(path).value_or(""); }

bool exists(const std::string& path) { return fs::exists(fs_path(path)); }

TempDir::TempDir(const std::string& prefix) {
  static unsigned serial = 0;
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  std::string base = platform::narrow(std::wstring_view(temp, n));
  if (!base.empty() && base.back() == '\\') base.pop_back();
  path_ = base + "\\" + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
  fs::remove_all(fs_path(path_));  // left over from an earlier run
  make_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing, which in a destructor would end
  // the program.
  std::error_code ignored;
  fs::remove_all(fs_path(path_), ignored);
}

KeepCurrentDirectory::KeepCurrentDirectory() : previous_(platform::current_directory().value_or("C:\\")) {}
KeepCurrentDirectory::~KeepCurrentDirectory() { platform::set_current_directory(previous_); }

ProgramRecord program_record(const std::string& program) {
  const std::optional<std::string> text = platform::read_whole_file(program + ".ran");
  if (!text) return {};
  const auto field = [&](const std::string& name) {
    const std::size_t start = text->find(name + "=");
    if (start == std::string::npos) return std::string();
    const std::size_t from = start + name.size() + 1;
    // With no line feed after the value, npos makes the count too large and substr stops at the
    // end of the text.
    return text->substr(from, text->find('\n', from) - from);
  };
  return {true, field("self"), field("cmdline"), field("cwd"), field("path")};
}

Pipe::Pipe(Child child) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(&read, &write, &inherit, 1 << 16)) throw std::runtime_error("CreatePipe failed");
  // Both ends were created inheritable, so the test's own end is taken back here. A child holding
  // a copy of the write end would keep its reader from ever seeing the end of the pipe.
  SetHandleInformation(child == Child::writes ? read : write, HANDLE_FLAG_INHERIT, 0);
}

Pipe::~Pipe() {
  close_read();
  close_write();
}

void Pipe::close_read() {
  if (read) CloseHandle(read);
  read = nullptr;
}

void Pipe::close_write() {
  if (write) CloseHandle(write);
  write = nullptr;
}

bool Pipe::read_waiting(std::string* into) {
  DWORD available = 0;
  // The peek also fails while data can no longer come, but only after the test has closed its own
  // write end, which counts as a writer too.
  if (!PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr)) return false;
  while (available > 0) {
    char buffer[4096];
    DWORD got = 0;
    // Asking for no more than the peek reported keeps the read from blocking: 10000 waiting bytes
    // go as 4096, 4096 and 1808.
    if (!ReadFile(read, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr)) return false;
    into->append(buffer, got);
    available -= got;
  }
  return true;
}

std::string generated_text(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 80);
  char line[80];
  for (std::size_t n = 1; text.size() < bytes; ++n) {
    std::snprintf(line, sizeof line, "main.swift:%zu:1: note: line %zu of a long answer from the stand-in\n", n, n);
    text += line;
  }
  // The loop adds whole lines and may overshoot: for 100 bytes, two lines of 64 make 128, cut back
  // here.
  text.resize(bytes);
  return text;
}

}  // namespace test_support
