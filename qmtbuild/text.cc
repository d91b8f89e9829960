/*
 * Copies the gaps between matches and puts the replacement after each, so "aaa" with "aa" to "b"
 * gives "ba".
 */
#include "text.h"

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match without advancing.
  if (from.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(from, start)) != std::string_view::npos;
       start = hit + from.size()) {
    result.append(text, start, hit - start);
    result.append(to);
  }
  result.append(text, start, std::string_view::npos);
  return result;
}
