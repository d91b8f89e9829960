/*
 * Reads whole files on either kind of host and, on Windows, wraps the wide API for callers that
 * hold UTF-8. Text goes through widen() on its way into the system and through narrow() on its way
 * back. A failed query or read comes back as nullopt or false, while the two stream writers drop
 * what they cannot write. Both writers share write_handle(), which sends characters to a console
 * and bytes to anything else. No state is kept between calls.
 */
#include "system.h"

#include <cstdio>
#include <memory>
#include <new>

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>

#include "console_write.h"
#endif

namespace platform {
namespace {

// Lets a unique_ptr own the stream, so that an early return or a bad_alloc in read_whole_file()
// still closes it. A unique_ptr does not call its deleter for null, which fclose() could not take.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::FILE* open_for_reading(const std::string& path) {
#ifdef _WIN32
  // The narrow fopen would take the name in the ANSI code page.
  return _wfopen(widen(path).c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// The size the file has now, or 0 when it cannot be told: only a hint, since
// it may still change while it is read.
std::size_t size_hint(std::FILE* file) {
#ifdef _WIN32
  struct _stat64 info;
  if (_fstat64(_fileno(file), &info) != 0 || info.st_size <= 0) return 0;
#else
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || info.st_size <= 0) return 0;
#endif
  return static_cast<std::size_t>(info.st_size);
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(open_for_reading(path));
  if (!file) return std::nullopt;
  try {
    // Room for the whole file at once: grown by doubling, the text would
    // briefly need up to three times its size.
    std::string content;
    content.reserve(size_hint(file.get()));
    char buffer[1 << 16];
    // The hint does not bound this loop: a file that has grown is still read to its end. fread()
    // gives 0 both at the end and on a fault, so ferror() must tell them apart, or half a file
    // would pass for the whole.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
      content.append(buffer, n);
    if (std::ferror(file.get())) return std::nullopt;
    return content;
  } catch (const std::bad_alloc&) {
    // A file bigger than the memory left cannot be read, like one that is
    // missing: the caller says so, and the program goes on.
    return std::nullopt;
  }
}

#ifdef _WIN32

// The first call measures, the second fills. The length is passed explicitly, so no terminator is
// needed or counted: the two bytes of "\xc3\xa9" give a size of 1. Empty text returns early
// because the API treats a length of 0 as an error.
std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

std::optional<std::string> running_program_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    // A result equal to the buffer's size means the path was cut. With 260 units a path of 259
    // fits beside its terminator; a longer one gives 260, and the next try has 520.
    if (n < buffer.size()) return narrow(std::wstring_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);  // truncated: long paths exceed MAX_PATH
  }
}

std::optional<std::string> current_directory() {
  // Called without a buffer, this counts the terminator; the second call, when it succeeds, does
  // not. For C:\work that is 8, then 7. A second result of 8 or more means the directory changed
  // to a longer one in between.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring buffer(size, L'\0');
  const DWORD n = GetCurrentDirectoryW(size, buffer.data());
  if (n == 0 || n >= size) return std::nullopt;
  return narrow(std::wstring_view(buffer.data(), n));
}

bool set_current_directory(const std::string& path) {
  return SetCurrentDirectoryW(widen(path).c_str()) != 0;
}

std::vector<std::string> arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) args.push_back(narrow(argv[i]));
  return args;
}

namespace {

void write_handle(DWORD which, std::string_view utf8) {
  HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  DWORD mode;
  // This call succeeds for a console handle alone, so it doubles as the test for one; a pipe or
  // file falls through to WriteFile().
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = widen(utf8);
    write_in_pieces(std::wstring_view(wide), kConsolePiece, [handle](std::wstring_view piece) -> std::size_t {
      DWORD written = 0;
      if (!WriteConsoleW(handle, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr)) return 0;
      return written;
    });
    return;
  }
  // A write may take fewer bytes than offered, so the rest is offered again. Stopping at 0 written
  // keeps this from looping for ever.
  while (!utf8.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) || written == 0)
      return;
    utf8.remove_prefix(written);
  }
}

}  // namespace

void write_stdout(std::string_view utf8) { write_handle(STD_OUTPUT_HANDLE, utf8); }
void write_stderr(std::string_view utf8) { write_handle(STD_ERROR_HANDLE, utf8); }

std::string describe_error(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // A code the system has no text for gives n = 0, and the number itself is reported. The text is
  // copied before LocalFree() releases the system's buffer.
  std::wstring message = n ? std::wstring(text, n) : L"Windows error " + std::to_wstring(error);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  return narrow(message);
}

#endif  // _WIN32

}  // namespace platform
