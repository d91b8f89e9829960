/*
 * Turns a log's text back into records. One string_view serves as the cursor: the helpers cut what
 * they have read off its front, so the next step starts where the last one stopped. The first text
 * that does not fit makes the whole parse give nothing, never a partial list.
 */
#include "standin_record.h"

#include <cstdlib>

namespace {

constexpr std::string_view kBegin = "=== standin_tool record ===\n";
constexpr std::string_view kEnd = "=== end ===\n";

bool take(std::string_view* text, std::string_view prefix) {
  if (text->substr(0, prefix.size()) != prefix) return false;
  text->remove_prefix(prefix.size());
  return true;
}

// Reads "key <n>:<n bytes>\n"; gives the key and the value.
bool take_field(std::string_view* text, std::string* key, std::string* value) {
  const std::size_t blank = text->find(' ');
  const std::size_t colon = text->find(':');
  if (blank == std::string_view::npos || colon == std::string_view::npos || colon < blank) return false;
  *key = std::string(text->substr(0, blank));
  const std::string count(text->substr(blank + 1, colon - blank - 1));
  char* end = nullptr;
  const unsigned long n = std::strtoul(count.c_str(), &end, 10);
  // For "arg 3:a:b\n" the colon is at 5 and n is 3, so 5 + 1 + 3 + 1 = 10 bytes must be there, the
  // closing line break included.
  if (count.empty() || *end != '\0' || colon + 1 + n + 1 > text->size()) return false;
  *value = std::string(text->substr(colon + 1, n));
  if ((*text)[colon + 1 + n] != '\n') return false;
  text->remove_prefix(colon + 1 + n + 1);
  return true;
}

bool take_record(std::string_view* text, StandinRecord* record) {
  if (!take(text, kBegin)) return false;
  // A failed take leaves the text untouched, so the same bytes can then be read as a field.
  while (!take(text, kEnd)) {
    std::string key, value;
    if (!take_field(text, &key, &value)) return false;
    // A key not named here, such as the tool's "argc", is read past and dropped.
    if (key == "module") record->module = value;
    else if (key == "cwd") record->cwd = value;
    else if (key == "command_line") record->command_line = value;
    else if (key == "arg") record->args.push_back(value);
    else if (key == "exit_code") record->exit_code = std::atoi(value.c_str());
  }
  return true;
}

}  // namespace

std::optional<std::vector<StandinRecord>> parse_standin_log(std::string_view log) {
  std::vector<StandinRecord> records;
  // An empty log gives an empty list, not nothing.
  while (!log.empty()) {
    StandinRecord record;
    if (!take_record(&log, &record)) return std::nullopt;
    records.push_back(record);
  }
  return records;
}

std::string module_name(const StandinRecord& record) {
  const std::size_t slash = record.module.find_last_of("\\/");
  return slash == std::string::npos ? record.module : record.module.substr(slash + 1);
}
