// Configurations too big to keep in the fuzzing corpus: a 50 MB file, nesting
// 100,000 levels deep, values 320,000 wide. Each must give a plan or the one
// "Error: " line; a recursive reader or destructor would overflow the stack
// here.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "planner.h"

namespace {

constexpr std::size_t kDepth = 100000;
constexpr std::size_t kBigSize = 50u << 20;
constexpr const char* kParseError = "Error: Build configuration could not be parsed";

std::string repeat(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out.append(piece);
  return out;
}

// A valid configuration with one further, ignored key holding `extra`.
std::string with_extra(const std::string& extra) {
  return R"({"qmtbuild_version": "0.1", "executable_name": "big", "sources": ["main.swift"], "x": )" +
         extra + "}";
}

// `count` copies of `element`, as the elements of one array.
std::string list_of(std::string_view element, std::size_t count) {
  std::string list = "[";
  list.reserve(count * (element.size() + 1) + 1);
  for (std::size_t i = 0; i < count; ++i) list.append(i ? "," : "").append(element);
  return list + "]";
}

// Wide rather than deep: a value that closes makes no reader look back over
// its siblings (320,000 of them took half a minute that way).
constexpr std::size_t kSiblings = 320000;

std::string with_ignored_keys(std::size_t count) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) keys.append(", \"k").append(std::to_string(i)).append("\": {}");
  return R"({"qmtbuild_version": "0.1", "executable_name": "big", "sources": ["main.swift"])" + keys + "}";
}

// Half Swift sources, half resource scripts: over 50 MB in all.
constexpr std::size_t kBigListCount = 2400000;
std::string big_source_list() {
  std::string list;
  list.reserve(kBigSize + kBigSize / 4);
  for (std::size_t i = 0; i < kBigListCount; ++i)
    list.append(i ? ",\"src/file" : "\"src/file").append(std::to_string(i)).append(i % 2 ? ".rc\"" : ".swift\"");
  return R"({"qmtbuild_version": "0.1", "executable_name": "big", "sources": [)" + list + "]}";
}

// Contents are made when a case runs, so that only one is held at a time.
struct Case {
  const char* name;
  std::string (*content)();
  // Empty when a plan is due, else the one line.
  const char* error;
  std::size_t commands;
  // What the case is about: the size of the file, or its depth.
  std::size_t at_least;
};

const Case kCases[] = {
    {"deep_arrays_in_ignored_key",
     [] { return with_extra(repeat("[", kDepth) + repeat("]", kDepth)); }, "", 1, kDepth},
    {"deep_objects_in_ignored_key",
     [] { return with_extra(repeat(R"({"a":)", kDepth) + "null" + repeat("}", kDepth)); }, "", 1, kDepth},
    {"deep_array_at_top", [] { return repeat("[", kDepth) + repeat("]", kDepth); }, kParseError, 0, kDepth},
    {"deep_unclosed", [] { return repeat("[{\"a\":", kDepth); }, kParseError, 0, kDepth},
    {"big_string_in_ignored_key", [] { return with_extra("\"" + std::string(kBigSize, 'x') + "\""); }, "", 1, kBigSize},
    {"big_source_list", big_source_list, "", kBigListCount / 2 + 1, kBigSize},
    {"sibling_objects_in_ignored_key", [] { return with_extra(list_of("{}", kSiblings)); }, "", 1, 2 * kSiblings},
    {"sibling_arrays_in_ignored_key", [] { return with_extra(list_of("[]", kSiblings)); }, "", 1, 2 * kSiblings},
    {"sibling_members_in_ignored_key",
     [] { return with_extra("{\"a\": " + list_of(R"({"b": [1, {}]})", kSiblings) + "}"); }, "", 1, 10 * kSiblings},
    {"many_ignored_keys", [] { return with_ignored_keys(kSiblings); }, "", 1, 8 * kSiblings},
    {"source_list_of_objects",
     [] {
       return R"({"qmtbuild_version": "0.1", "executable_name": "big", "sources": )" + list_of("{}", kSiblings) + "}";
     },
     kParseError, 0, 2 * kSiblings},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HostileInputTest : public testing::TestWithParam<Case> {};

TEST_P(HostileInputTest, GivesAPlanOrOneErrorLine) {
  const Case& c = GetParam();
  const std::string content = c.content();
  ASSERT_GE(content.size(), c.at_least);
  std::vector<std::string> printed;
  const std::optional<std::vector<std::string>> commands = make_build_commands(
      R"(C:\work\build.json)", R"(C:\kit)", [&](const std::string&) { return content; },
      [&](std::string_view line) { printed.emplace_back(line); });
  if (*c.error) {
    EXPECT_FALSE(commands);
    EXPECT_EQ(printed, std::vector<std::string>{c.error});
    return;
  }
  ASSERT_TRUE(commands);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(commands->size(), c.commands);
}

// 50 MB of opening brackets is nesting 50 million deep: the reader must not
// keep a value for every level before it finds the fault.
const Case kHugeCases[] = {
    {"big_brackets", [] { return std::string(kBigSize, '['); }, kParseError, 0, kBigSize},
};

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(, HostileInputTest, testing::ValuesIn(kCases), case_name);
INSTANTIATE_TEST_SUITE_P(Huge, HostileInputTest, testing::ValuesIn(kHugeCases), case_name);

}  // namespace
