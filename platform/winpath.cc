#include "winpath.h"

#include <cctype>

namespace winpath {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Length of the root part: "C:\" is 3, "C:" 2, "\" 1, "\\server\share\" up to
// and including the separator after the share.
std::size_t root_length(std::string_view path) {
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    std::size_t i = 2;
    for (int part = 0; part < 2 && i < path.size(); ++part) {
      while (i < path.size() && !is_separator(path[i])) ++i;
      if (i < path.size()) ++i;
    }
    return i;
  }
  if (has_drive(path)) return path.size() >= 3 && is_separator(path[2]) ? 3 : 2;
  if (!path.empty() && is_separator(path[0])) return 1;
  return 0;
}

std::string_view without_trailing_separators(std::string_view path) {
  const std::size_t root = root_length(path);
  while (path.size() > root && is_separator(path.back())) path.remove_suffix(1);
  return path;
}

}  // namespace

std::string drop_last_component(std::string_view path) {
  const std::size_t root = root_length(path);
  std::size_t end = path.size();
  while (end > root && !is_separator(path[end - 1])) --end;
  return std::string(without_trailing_separators(path.substr(0, end)));
}

std::string last_component(std::string_view path) {
  const std::size_t root = root_length(path);
  std::size_t start = path.size();
  while (start > root && !is_separator(path[start - 1])) --start;
  return std::string(path.substr(start));
}

bool is_absolute(std::string_view path) {
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) return true;
  return has_drive(path) && path.size() >= 3 && is_separator(path[2]);
}

std::string make_absolute(std::string_view path, std::string_view current_dir) {
  if (is_absolute(path)) return std::string(path);
  const std::string_view base = without_trailing_separators(current_dir);
  // "\x" is relative to the current drive's root; "D:x" to that drive.
  if (!path.empty() && is_separator(path[0])) {
    std::string_view root = has_drive(base) ? base.substr(0, 2) : base.substr(0, root_length(base));
    // A share's root ends in a separator, and the path brings its own.
    while (!root.empty() && is_separator(root.back())) root.remove_suffix(1);
    return std::string(root) + std::string(path);
  }
  if (has_drive(path)) {
    if (has_drive(base) && std::toupper(static_cast<unsigned char>(base[0])) ==
                               std::toupper(static_cast<unsigned char>(path[0])))
      return std::string(base) + (is_separator(base.back()) ? "" : "\\") + std::string(path.substr(2));
    return std::string(path.substr(0, 2)) + "\\" + std::string(path.substr(2));
  }
  std::string result(base);
  if (!result.empty() && !is_separator(result.back())) result += '\\';
  return result + std::string(path);
}

std::string installation_root(std::string_view program_path) {
  // The path of the running program that the root is taken from is the
  // program's file seen as a location of its own, "<program>\.": three
  // components dropped from it ("." then the file name then "bin") leave the
  // folder that holds bin. Both programs go through here, so they agree.
  std::string path = std::string(program_path) + "\\.";
  for (int i = 0; i < 3; ++i) path = drop_last_component(path);
  // The root is always joined with a literal that begins with a backslash.
  while (!path.empty() && is_separator(path.back())) path.pop_back();
  return path;
}

}  // namespace winpath
