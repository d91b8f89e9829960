// Windows path rules, written out so that they hold on any host: a Linux build
// must split C:\a\b.swift exactly as Windows does. Both separators count, and
// nothing is normalised: a path keeps its own spelling.
#ifndef QUILLMATE_PLATFORM_WINPATH_H_
#define QUILLMATE_PLATFORM_WINPATH_H_

#include <string>
#include <string_view>

namespace winpath {

// The path without its last component and the separators before it; a root
// ("C:\", "\\server\share\", "\") keeps its separator, a bare name gives "".
std::string drop_last_component(std::string_view path);

// The last component (a file name), or "" when the path ends in a separator.
std::string last_component(std::string_view path);

// True for "C:\...", "C:/...", and UNC or device paths ("\\...").
bool is_absolute(std::string_view path);

// A relative path resolved against current_dir; an absolute one unchanged.
std::string make_absolute(std::string_view path, std::string_view current_dir);

// The installation root for a program at program_path (root\bin\<name>.exe),
// without a trailing separator, so that root + "\bin\..." names a file below
// it. Both programs find their root through this one rule.
std::string installation_root(std::string_view program_path);

}  // namespace winpath

#endif  // QUILLMATE_PLATFORM_WINPATH_H_
