/*
 * Splits the program name off a command line and judges it purely by its text, without looking at
 * the disk.
 */
#include "cmdline.h"

#include "winpath.h"

namespace cmdline {

std::string program_token(std::string_view line) {
  std::string token;
  bool in_quotes = false;
  for (char c : line) {
    if (c == '"') {
      in_quotes = !in_quotes;
      continue;
    }
    // Tested after the quote branch, so a blank inside quotes becomes part of the token.
    if (!in_quotes && (c == ' ' || c == '\t')) break;
    token += c;
  }
  return token;
}

std::string program_file(std::string_view token) {
  const std::string name = winpath::last_component(token);
  if (name.find('.') != std::string::npos) return std::string(token);
  return std::string(token) + ".exe";
}

bool has_directory(std::string_view token) {
  // The colon catches drive-relative names such as C:swiftc, which hold no separator.
  return token.find_first_of("\\/:") != std::string_view::npos;
}

}  // namespace cmdline
