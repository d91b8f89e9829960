#include "escape.h"

#include <utility>

#include <gtest/gtest.h>

namespace {

TEST(EscapeArgument, QuotesBlanksAndTriplesQuotes) {
  const std::pair<std::string, std::string> cases[] = {
      {R"(C:\kit\bin)", R"(C:\kit\bin)"},
      {"a b", R"(a" "b)"},
      {R"(a"b)", R"(a"""b)"},
      {R"(a "b")", R"(a" """"b""")"},
      {"two  blanks", R"(two" "" "blanks)"},
      {R"(C:\my kit)", R"(C:\my" "kit)"},
      {"", ""},
      {" x", R"(" "x)"},
      {"x ", R"(x" ")"},
      {" ", R"(" ")"},
      {R"(")", R"(""")"},
      {R"("")", R"("""""")"},
      // Backslashes before a quote are no escape to this rule.
      {R"(a\"b)", R"(a\"""b)"},
      // Only the blank counts: other white space passes unchanged.
      {"a\tb", "a\tb"},
      {"a\nb\r\v\f", "a\nb\r\v\f"},
      {"\xc2\xa0", "\xc2\xa0"},
      // Characters that mean something to the command interpreter are not
      // this rule's business.
      {R"(C:\R&D\%PATH%\a^b|c<d>e!f)", R"(C:\R&D\%PATH%\a^b|c<d>e!f)"},
      {std::string("a\0b c", 5), std::string("a\0b\" \"c", 7)},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(expected, escape_argument(input)) << input;
}

TEST(EscapeArgument, TwiceEscapedRootWithBlank) {
  EXPECT_EQ(R"(C:\my"""" """"kit)", escape_argument(escape_argument(R"(C:\my kit)")));
}

}  // namespace
