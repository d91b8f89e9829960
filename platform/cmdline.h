// How Windows programs read a command line: the rules of the C runtime, which
// both the programs we start and we ourselves go by. Host-independent.
#ifndef QUILLMATE_PLATFORM_CMDLINE_H_
#define QUILLMATE_PLATFORM_CMDLINE_H_

#include <string>
#include <string_view>

namespace cmdline {

// The program name as the C runtime splits it off a command line: up to the
// first blank or tab outside double quotes, every quote toggling and dropped.
std::string program_token(std::string_view line);

// The file to start for a program token: ".exe" is appended when its last
// component has no extension, as the command interpreter would find it.
std::string program_file(std::string_view token);

// True when the token names a folder (holds a separator or a drive) rather
// than a bare name that has to be looked up.
bool has_directory(std::string_view token);

}  // namespace cmdline

#endif  // QUILLMATE_PLATFORM_CMDLINE_H_
