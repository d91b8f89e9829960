/*
 * Feeds tables of Windows paths to the path functions and compares the returned text exactly, so a
 * lost root separator or a changed slash fails. The tests share only the case structs, and the
 * functions work on text alone, so order and host do not matter. The last test also ties two
 * functions together, checking that the installation root leads back to the program's own folder.
 */
#include "winpath.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct PathCase {
  std::string path;
  std::string expected;
};

// The root limits both the backward scan and the stripping. C:\\b has a root of 3 characters, so
// the cut at 4 loses one separator and stops at C:\, while \\srv\share is root for all its 11
// characters and comes back whole.
TEST(WinPath, DropLastComponent) {
  const PathCase cases[] = {
      {R"(C:\a\b.swift)", R"(C:\a)"},
      {R"(C:\a.swift)", R"(C:\)"},
      {R"(C:\)", R"(C:\)"},
      {"C:", "C:"},
      {"C:a", "C:"},
      {R"(a\b)", "a"},
      {"a", ""},
      {"", ""},
      {"C:/a/b.swift", "C:/a"},
      {R"(C:\a/b)", R"(C:\a)"},
      {R"(C:\my kit\bin\qmtbuild.exe)", R"(C:\my kit\bin)"},
      {R"(\\srv\share\x)", R"(\\srv\share\)"},
      {R"(\\srv\share\dir\x)", R"(\\srv\share\dir)"},
      {R"(\\srv\share)", R"(\\srv\share)"},
      {R"(\\srv\share\)", R"(\\srv\share\)"},
      {"//srv/share/x", "//srv/share/"},
      {R"(\x)", R"(\)"},
      {R"(\)", R"(\)"},
      // A trailing separator ends an empty last component.
      {R"(C:\a\b\)", R"(C:\a\b)"},
      {R"(C:\a\b\\)", R"(C:\a\b)"},
      {R"(a\b\)", R"(a\b)"},
      // Separators before the dropped component all go.
      {R"(C:\a\\b)", R"(C:\a)"},
      {R"(C:\\b)", R"(C:\)"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(c.expected, winpath::drop_last_component(c.path)) << c.path;
}

// The scan stops at the root, so C:a, with a root of 2, gives a, and a bare share gives an empty
// name.
TEST(WinPath, LastComponent) {
  const PathCase cases[] = {
      {R"(C:\a\b.swift)", "b.swift"},
      {R"(C:\a.swift)", "a.swift"},
      {R"(C:\)", ""},
      {"C:", ""},
      {"C:a", "a"},
      {"a", "a"},
      {"", ""},
      {"C:/a/b.swift", "b.swift"},
      {R"(C:\my kit\a b.swift)", "a b.swift"},
      {R"(\\srv\share\x)", "x"},
      {R"(\\srv\share)", ""},
      {R"(\x)", "x"},
      {R"(C:\a\)", ""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(c.expected, winpath::last_component(c.path)) << c.path;
}

// A drive needs a letter, a colon and a separator to count: 1:\x fails on the letter and C:a on
// the separator.
TEST(WinPath, IsAbsolute) {
  const std::pair<const char*, bool> cases[] = {
      {R"(C:\a)", true},  {"C:/a", true},           {R"(C:\)", true},         {"z:\\", true},
      {"C:", false},      {"C:a", false},           {R"(\x)", false},         {"/x", false},
      {"a", false},       {"", false},              {R"(..\a)", false},       {R"(1:\x)", false},
      {R"(\\srv\share\x)", true}, {"//srv/share", true}, {R"(\\?\C:\x)", true},
  };
  for (const auto& [path, absolute] : cases) EXPECT_EQ(absolute, winpath::is_absolute(path)) << path;
}

// Failure messages print both inputs, since the same path recurs with different current
// directories.
struct AbsoluteCase {
  std::string path;
  std::string current;
  std::string expected;
};

TEST(WinPath, MakeAbsolute) {
  const AbsoluteCase cases[] = {
      {"b.json", R"(C:\work)", R"(C:\work\b.json)"},
      {"b.json", R"(C:\)", R"(C:\b.json)"},
      {"b.json", R"(C:\work\)", R"(C:\work\b.json)"},
      {R"(sub\b.json)", R"(C:\my proj)", R"(C:\my proj\sub\b.json)"},
      // Nothing is normalised.
      {R"(.\b.json)", R"(C:\w)", R"(C:\w\.\b.json)"},
      {R"(..\b.json)", R"(C:\w)", R"(C:\w\..\b.json)"},
      {"a/b.json", R"(C:\w)", R"(C:\w\a/b.json)"},
      {R"(D:\x\b.json)", R"(C:\work)", R"(D:\x\b.json)"},
      {"D:/x", R"(C:\work)", "D:/x"},
      {R"(\\srv\share\b.json)", R"(C:\work)", R"(\\srv\share\b.json)"},
      {"b.json", R"(\\srv\share\dir)", R"(\\srv\share\dir\b.json)"},
      {"b.json", R"(\\srv\share)", R"(\\srv\share\b.json)"},
      // Root-relative: the current drive's or share's root.
      {R"(\x\b.json)", R"(C:\work)", R"(C:\x\b.json)"},
      {R"(\x)", R"(C:\)", R"(C:\x)"},
      {R"(\x)", R"(\\srv\share\dir)", R"(\\srv\share\x)"},
      {R"(\x)", R"(\\srv\share)", R"(\\srv\share\x)"},
      // Drive-relative: the current directory when it is on that drive.
      {"C:x", R"(C:\work)", R"(C:\work\x)"},
      {"c:x", R"(C:\work)", R"(C:\work\x)"},
      {"C:x", R"(C:\)", R"(C:\x)"},
      {"D:x", R"(C:\work)", R"(D:\x)"},
  };
  for (const AbsoluteCase& c : cases)
    EXPECT_EQ(c.expected, winpath::make_absolute(c.path, c.current)) << c.path << " in " << c.current;
}

// With C:\bin\qmtbuild.exe the three drops give the program path, C:\bin and C:\, and the final
// strip leaves C: without its separator.
TEST(WinPath, InstallationRoot) {
  const PathCase cases[] = {
      {R"(C:\Kit\bin\qmtbuild.exe)", R"(C:\Kit)"},
      {R"(C:\my kit\bin\quillmate.exe)", R"(C:\my kit)"},
      {R"(C:\bin\qmtbuild.exe)", "C:"},
      {R"(Z:\tmp\k\my kit\bin\qmtbuild.exe)", R"(Z:\tmp\k\my kit)"},
      {"C:/Kit/bin/qmtbuild.exe", "C:/Kit"},
      {R"(\\srv\share\kit\bin\qmtbuild.exe)", R"(\\srv\share\kit)"},
      {R"(\\srv\share\bin\qmtbuild.exe)", R"(\\srv\share)"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(c.expected, winpath::installation_root(c.path)) << c.path;
    // Joined with a literal that begins with a backslash, the root names the
    // program's own folder again.
    if (c.path.find('/') == std::string::npos) {
      // Paths with forward slashes are left out because spelling is kept: C:/Kit/bin would be
      // compared with C:/Kit\bin and differ.
      EXPECT_EQ(winpath::drop_last_component(c.path), winpath::installation_root(c.path) + R"(\bin)")
          << c.path;
    }
  }
}

}  // namespace
