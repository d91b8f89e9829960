// The few operating-system services both programs need, in one place: text in
// UTF-8 on our side, the wide Windows API on the other, so that any name a
// user's files carry survives the trip.
#ifndef QUILLMATE_PLATFORM_SYSTEM_H_
#define QUILLMATE_PLATFORM_SYSTEM_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The whole content of a file, or nothing when it cannot be read: missing,
// not readable, or bigger than the memory left.
std::optional<std::string> read_whole_file(const std::string& path);

#ifdef _WIN32
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// The running program's own file, as the loader found it.
std::optional<std::string> running_program_path();

std::optional<std::string> current_directory();
bool set_current_directory(const std::string& path);

// The program's arguments as UTF-8, from the wide command line.
std::vector<std::string> arguments(int argc, wchar_t** argv);

// Writes to standard output as it is: a console gets the text as characters
// (whatever its code page), a pipe or file gets the UTF-8 bytes. Nothing is
// buffered, so text written here and by a child sharing the handle keeps its
// order.
void write_stdout(std::string_view utf8);
void write_stderr(std::string_view utf8);

// The system's own words for an error code, without a trailing line break.
std::string describe_error(unsigned long error);
#endif

}  // namespace platform

#endif  // QUILLMATE_PLATFORM_SYSTEM_H_
