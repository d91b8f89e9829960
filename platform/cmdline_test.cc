/*
 * Checks the command-line helpers against tables of inputs and expected results. The functions
 * work on text alone, so the cases need no files and run on any host. Each table is walked by one
 * loop that attaches the input to a failure, which tells the rows apart.
 */
#include "cmdline.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

using Case = std::pair<std::string, std::string>;

TEST(CommandLine, ProgramTokenFollowsTheCRuntime) {
  // In a""b c the two quotes open and close at once and add nothing, so the blank is outside
  // quotes and the token is ab. In the row with \"b c" the backslash is kept, the quote after it
  // still opens, and the blank between b and c survives.
  const Case cases[] = {
      {R"(C:\kit\bin\swiftc.exe -x)", R"(C:\kit\bin\swiftc.exe)"},
      {R"(C:\my" "kit\mingw64\bin\windres --preprocessor=C:\my"""" """"kit\mingw64\bin\mcpp -i a.rc)",
       R"(C:\my kit\mingw64\bin\windres)"},
      {R"(C:\my" "kit\bin\swiftc.exe -swift-version 4 main.swift)", R"(C:\my kit\bin\swiftc.exe)"},
      {R"("C:\a b\q.exe" -f "x")", R"(C:\a b\q.exe)"},
      {R"(cmd /C start /wait cmd /K "x")", "cmd"},
      {"prog\targ", "prog"},
      {"prog", "prog"},
      {"", ""},
      // A leading blank ends an empty program name.
      {" prog", ""},
      // Backslashes are no escape in the program name; an unclosed quote
      // runs to the end.
      {R"(C:\a\"b c" d)", R"(C:\a\b c)"},
      {R"("C:\a b\q.exe)", R"(C:\a b\q.exe)"},
      {R"(a""b c)", "ab"},
  };
  for (const auto& [line, token] : cases) EXPECT_EQ(token, cmdline::program_token(line)) << line;
}

TEST(CommandLine, ProgramFileAddsExeWithoutExtension) {
  // Any dot in the last component counts as an extension, so tool.v2 is left alone although .v2 is
  // no program type.
  const Case cases[] = {
      {R"(C:\kit\bin\swiftc.exe)", R"(C:\kit\bin\swiftc.exe)"},
      {R"(C:\my kit\mingw64\bin\windres)", R"(C:\my kit\mingw64\bin\windres.exe)"},
      // A dot in a folder name is no extension of the program.
      {R"(C:\my.kit\bin\strip)", R"(C:\my.kit\bin\strip.exe)"},
      {"C:/my.kit/bin/strip", "C:/my.kit/bin/strip.exe"},
      {"cmd", "cmd.exe"},
      {"run.bat", "run.bat"},
      {R"(C:\kit\bin\tool.v2)", R"(C:\kit\bin\tool.v2)"},
  };
  for (const auto& [token, file] : cases) EXPECT_EQ(file, cmdline::program_file(token)) << token;
}

TEST(CommandLine, HasDirectory) {
  // The empty token counts as a bare name.
  const std::pair<const char*, bool> cases[] = {
      {"cmd", false},  {"swiftc.exe", false}, {"", false},          {R"(C:\kit\bin\swiftc.exe)", true},
      {"C:swiftc", true}, {"bin/strip", true}, {R"(.\strip)", true},
  };
  for (const auto& [token, has] : cases) EXPECT_EQ(has, cmdline::has_directory(token)) << token;
}

}  // namespace
