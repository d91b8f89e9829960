// Exact, case-sensitive text tests and replacements shared by both programs.
#ifndef QUILLMATE_QMTBUILD_TEXT_H_
#define QUILLMATE_QMTBUILD_TEXT_H_

#include <string>
#include <string_view>

inline bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Replaces every occurrence, left to right, without rescanning what was put in.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

#endif  // QUILLMATE_QMTBUILD_TEXT_H_
