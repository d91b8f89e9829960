#include "rules.h"
#include "state.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(InitialState, EveryPathIsTheRootAndItsLiteral) {
  // The empty root is a case of its own: the literals are expected to follow it unchanged, so the
  // compiler path becomes \bin\swiftc.exe.
  for (const std::string root : {R"(C:\Kit)", R"(C:\my kit)", R"(C:\R&D\Zoë)", ""}) {
    const SharedState s = initial_state(root);
    EXPECT_EQ(root, s.root_path);
    EXPECT_EQ("", s.selected_path);
    EXPECT_EQ("", s.output_path);
    EXPECT_EQ(root + R"(\bin\swiftc.exe)", s.compiler_path);
    EXPECT_EQ(root + R"(\Samples)", s.samples_path);
    EXPECT_EQ("swift_logo", s.icon_resource_name);
    EXPECT_EQ(root + R"(\bin\run.bat)", s.run_script_path);
    EXPECT_EQ(root + R"(\swift-cmd.bat)", s.tools_script_path);
    EXPECT_EQ(root + R"(\RuntimeEnv)", s.runtime_env_path);
    EXPECT_EQ(root + R"(\bin\qmtbuild.exe)", s.build_tool_path);
    EXPECT_EQ("", s.compiler_version);
    EXPECT_EQ("", s.compiler_target);
    EXPECT_EQ("console", s.initial_subsystem_text);
    EXPECT_EQ("No", s.initial_strip_text);
  }
}

TEST(SharedStateInstance, OneForTheProcess) {
  shared_state().selected_path = "x.swift";
  EXPECT_EQ(&shared_state(), &shared_state());
  EXPECT_EQ("x.swift", shared_state().selected_path);
  // The state outlives this test, so without the reset a later test in the same process would find
  // "x.swift" selected.
  shared_state() = SharedState{};
}

TEST(ProbeCommandLine, BarePathUnchangedQuotedOnlyWithABlank) {
  EXPECT_EQ(R"(C:\Kit\bin\swiftc.exe --version)", probe_command_line(R"(C:\Kit\bin\swiftc.exe)"));
  // Started without an interpreter, an unquoted blank would make the program
  // C:\Program.exe; nothing else in a path matters to that start.
  EXPECT_EQ(R"("C:\Program Files\Kit\bin\swiftc.exe" --version)",
            probe_command_line(R"(C:\Program Files\Kit\bin\swiftc.exe)"));
  // "&" and "%" stay as they are because no interpreter reads this line; only a blank brings in
  // the quotes.
  EXPECT_EQ(R"(C:\R&D\%OS%\bin\swiftc.exe --version)", probe_command_line(R"(C:\R&D\%OS%\bin\swiftc.exe)"));
}

// The prefix "Target: " must match exactly, in case and with its blank, and is removed once:
// "Target: Target: x" leaves "Target: x". An answer with no line feed is all version and leaves
// the target empty. In "\n\nthird" the first two pieces are empty and the third is never looked
// at.
TEST(SplitProbeOutput, LineFeedOnly) {
  struct Case {
    std::string output, version, target;
  } const cases[] = {
      {"Swift version 5.10\nTarget: x86_64-unknown-windows-msvc\n", "Swift version 5.10",
       "x86_64-unknown-windows-msvc"},
      {"Swift version 5.10\r\nTarget: x86_64-unknown-windows-msvc\r\n", "Swift version 5.10\r",
       "x86_64-unknown-windows-msvc\r"},
      {"v\ntarget: x86_64\n", "v", "target: x86_64"},
      {"v\nTarget:x86_64\n", "v", "Target:x86_64"},
      {"v\nTarget: ", "v", ""},
      {"v\nTarget: \n", "v", ""},
      {"v\n Target: x", "v", " Target: x"},
      {"v\nTarget: Target: x", "v", "Target: x"},
      {"one line only", "one line only", ""},
      {"", "", ""},
      {"\n", "", ""},
      {"\n\nthird", "", ""},
      {"a\nb\nc\nd", "a", "b"},
      {"a\rTarget: b", "a\rTarget: b", ""},
  };
  for (const Case& c : cases) {
    const CompilerIdentity id = split_probe_output(c.output);
    EXPECT_EQ(c.version, id.version) << c.output;
    EXPECT_EQ(c.target, id.target) << c.output;
  }
}

// The source's folder plays no part in the result, and "/" ends a folder as "\" does. The
// replacement is case-sensitive and not limited to the ending: my.swift.demo.swift gives
// my.exe.demo.exe, while Hello.SWIFT.swift keeps its upper-case part.
TEST(SourceOutputPath, FileNameWithEverySwiftReplaced) {
  const std::string env = R"(C:\Kit\RuntimeEnv)";
  const std::pair<std::string, std::string> cases[] = {
      {R"(C:\src\hello.swift)", R"(C:\Kit\RuntimeEnv\hello.exe)"},
      {R"(C:\src\my.swift.demo.swift)", R"(C:\Kit\RuntimeEnv\my.exe.demo.exe)"},
      {R"(C:\src\demo.swift.swift)", R"(C:\Kit\RuntimeEnv\demo.exe.exe)"},
      // Only the file name is taken: a folder's ".swift" stays behind.
      {R"(C:\a.swift\b.swift)", R"(C:\Kit\RuntimeEnv\b.exe)"},
      {"C:/src/hello.swift", R"(C:\Kit\RuntimeEnv\hello.exe)"},
      {R"(C:\src\Hello.SWIFT.swift)", R"(C:\Kit\RuntimeEnv\Hello.SWIFT.exe)"},
      {R"(C:\Users\Zoë\пример.swift)", R"(C:\Kit\RuntimeEnv\пример.exe)"},
      {"hello.swift", R"(C:\Kit\RuntimeEnv\hello.exe)"},
  };
  for (const auto& [source, expected] : cases) EXPECT_EQ(expected, source_output_path(env, source)) << source;
}

TEST(CompileLines, PathsQuotedAsTheyStand) {
  EXPECT_EQ(R"("C:\my kit\bin\swiftc.exe" -swift-version 4 "C:\R&D\a b.swift" -o "C:\my kit\RuntimeEnv\a b.exe")",
            compile_command_line(R"(C:\my kit\bin\swiftc.exe)", R"(C:\R&D\a b.swift)",
                                 R"(C:\my kit\RuntimeEnv\a b.exe)"));
  // The quotes are written even around an empty path, so the arguments keep their number and
  // order.
  EXPECT_EQ(R"("" -swift-version 4 "" -o "")", compile_command_line("", "", ""));
  EXPECT_EQ(R"("C:\my kit\bin\qmtbuild.exe" -f "C:\p\%OS%\build.json")",
            build_tool_command_line(R"(C:\my kit\bin\qmtbuild.exe)", R"(C:\p\%OS%\build.json)"));
}

// A plain substring search: "xerror:y" counts as a failure, but "error :" does not, since the
// colon must follow the word directly.
TEST(CompileFailed, CaseSensitiveWordsAnywhere) {
  const std::pair<std::string, bool> cases[] = {
      {"", false},
      {"main.swift:1:1: error: x", true},
      {"Error: Build configuration could not be parsed", false},
      {"link failed", true},
      {"Failed", false},
      {"ERROR: FAILED", false},
      {R"(C:\failed\hello.exe)", true},
      {"error", false},
      {"error :", false},
      {"xerror:y", true},
  };
  for (const auto& [text, failed] : cases) EXPECT_EQ(failed, compile_failed(text)) << text;
}

TEST(PromptFolder, SelectedFilesFolderForSourceOrConfiguration) {
  const std::string root = R"(C:\Kit)";
  const std::pair<std::string, std::string> cases[] = {
      {"", root},
      {R"(C:\src\a.swift)", R"(C:\src)"},
      {R"(C:\src\build.json)", R"(C:\src)"},
      {R"(C:\src\a.SWIFT)", root},
      {R"(C:\src\build.Json)", root},
      {R"(C:\src\a.txt)", root},
      {R"(C:\a.swift)", R"(C:\)"},
      {R"(D:\my src\x.json)", R"(D:\my src)"},
  };
  for (const auto& [selected, folder] : cases) EXPECT_EQ(folder, prompt_folder(root, selected)) << selected;
}

// The written shape of both interpreter lines, for paths that hold nothing
// the interpreter reads specially.
TEST(InterpreterLines, PlainPathsGiveTheWrittenShape) {
  EXPECT_EQ(R"(cmd /K "cd C:\Kit\RuntimeEnv\ &"C:\Kit\bin\run.bat" "C:\Kit\RuntimeEnv\hello.exe" &pause &exit")",
            run_command_line(R"(C:\Kit\bin\run.bat)", R"(C:\Kit\RuntimeEnv\hello.exe)"));
  // The folder's blank needs no quotes here, as cd takes the text up to the "&" for its path.
  EXPECT_EQ(R"(cmd /K "cd C:\my kit\RuntimeEnv\ &"C:\my kit\bin\run.bat" "C:\my kit\RuntimeEnv\a b.exe" &pause &exit")",
            run_command_line(R"(C:\my kit\bin\run.bat)", R"(C:\my kit\RuntimeEnv\a b.exe)"));
  EXPECT_EQ(R"(cmd /K "cd C:\\ &"C:\Kit\bin\run.bat" "C:\hello.exe" &pause &exit")",
            run_command_line(R"(C:\Kit\bin\run.bat)", R"(C:\hello.exe)"));
  EXPECT_EQ(R"(cmd /K "cd C:\Users\Zoë\RuntimeEnv\ &"C:\Users\Zoë\bin\run.bat" "C:\Users\Zoë\RuntimeEnv\пример.exe" &pause &exit")",
            run_command_line(R"(C:\Users\Zoë\bin\run.bat)", R"(C:\Users\Zoë\RuntimeEnv\пример.exe)"));

  EXPECT_EQ(R"(cmd /K " cd C:\Kit & C:\Kit\swift-cmd.bat")", prompt_command_line(R"(C:\Kit)", R"(C:\Kit\swift-cmd.bat)"));
  // Only the blank itself is quoted, not the whole path: the quotes close again at once, and cmd
  // reads the rest of the path outside them.
  EXPECT_EQ(R"(cmd /K " cd C:\my" "src & C:\my" "kit\swift-cmd.bat")",
            prompt_command_line(R"(C:\my src)", R"(C:\my kit\swift-cmd.bat)"));
  // Two blanks are quoted one by one, so the closing quote of the first meets the opening quote of
  // the second.
  EXPECT_EQ(R"(cmd /K " cd C:\a" "" "b & C:\Kit\swift-cmd.bat")", prompt_command_line(R"(C:\a  b)", R"(C:\Kit\swift-cmd.bat)"));
}

// What each special character becomes where the reading sees it. In the run
// line cmd reads the folder outside quotes and the two paths inside; "%"
// expands in both.
TEST(InterpreterLines, SpecialCharactersEscapedPerReading) {
  struct Case {
    std::string folder_part;  // a folder and file name holding it
    std::string run;          // folder, script and program pieces as written
    std::string prompt;       // the folder as the prompt line writes it
  } const cases[] = {
      {"R&D", R"(cd C:\R^&D\ &"C:\K&\bin\run.bat" "C:\R&D\a.exe")", R"(C:\R"&"D)"},
      {"a|b", R"(cd C:\a^|b\ &"C:\K|\bin\run.bat" "C:\a|b\a.exe")", R"(C:\a"|"b)"},
      {"a<b", R"(cd C:\a^<b\ &"C:\K<\bin\run.bat" "C:\a<b\a.exe")", R"(C:\a"<"b)"},
      {"a>b", R"(cd C:\a^>b\ &"C:\K>\bin\run.bat" "C:\a>b\a.exe")", R"(C:\a">"b)"},
      {"a^b", R"(cd C:\a^^b\ &"C:\K^\bin\run.bat" "C:\a^b\a.exe")", R"(C:\a"^"b)"},
      {"x(1)", R"(cd C:\x^(1^)\ &"C:\K()\bin\run.bat" "C:\x(1)\a.exe")", R"-(C:\x"("1")")-"},
      // "%" expands inside quotes as well, so it is written everywhere as
      // what one expansion turns into "%".
      {"%OS%", R"(cd C:\%%cd:~,%OS%%cd:~,%\ &"C:\K%%cd:~,%\bin\run.bat" "C:\%%cd:~,%OS%%cd:~,%\a.exe")",
       R"(C:\%%cd:~,%OS%%cd:~,%)"},
      {"a&^b", R"(cd C:\a^&^^b\ &"C:\K&^\bin\run.bat" "C:\a&^b\a.exe")", R"(C:\a"&""^"b)"},
      {"a,b;c=d", R"(cd C:\a,b;c=d\ &"C:\K,;=\bin\run.bat" "C:\a,b;c=d\a.exe")", R"(C:\a","b";"c"="d)"},
  };
  // Builds the script path from the same special characters as the folder, each taken once in
  // order of appearance: "x(1)" gives C:\K() and "a&^b" gives C:\K&^. The run line thus shows each
  // character in the folder outside quotes and in both paths inside them. For "%OS%" every "%"
  // becomes %%cd:~,% in all three places, which cmd expands back to a single "%".
  for (const Case& c : cases) {
    std::string chars;
    for (char ch : c.folder_part)
      if (std::string_view("&|<>^()%,;=").find(ch) != std::string_view::npos && chars.find(ch) == std::string::npos)
        chars += ch;
    const std::string folder = R"(C:\)" + c.folder_part;
    const std::string script = R"(C:\K)" + chars + R"(\bin\run.bat)";
    EXPECT_EQ("cmd /K \"" + c.run + " &pause &exit\"",
              run_command_line(script, folder + R"(\a.exe)"))
        << c.folder_part;
    // The script lies in the tested folder, so the same escaped text is expected twice, once after
    // cd and once as the command's name. The second place is why , ; and = are quoted here, though
    // the run line leaves them bare.
    EXPECT_EQ("cmd /K \" cd " + c.prompt + " & " + c.prompt + R"(\swift-cmd.bat")",
              prompt_command_line(folder, folder + R"(\swift-cmd.bat)"))
        << c.folder_part;
  }
}

// A "!" in either path is enough, so each line is tried with it in the folder and in the script.
// The path itself is written unchanged, since with the expansion off "!" means nothing to cmd.
TEST(InterpreterLines, ExclamationMarkTurnsDelayedExpansionOff) {
  EXPECT_EQ(R"(cmd /V:OFF /K "cd C:\a!OS!b\ &"C:\Kit\bin\run.bat" "C:\a!OS!b\x.exe" &pause &exit")",
            run_command_line(R"(C:\Kit\bin\run.bat)", R"(C:\a!OS!b\x.exe)"));
  EXPECT_EQ(R"(cmd /V:OFF /K "cd C:\Kit\RuntimeEnv\ &"C:\Hi!\bin\run.bat" "C:\Kit\RuntimeEnv\x.exe" &pause &exit")",
            run_command_line(R"(C:\Hi!\bin\run.bat)", R"(C:\Kit\RuntimeEnv\x.exe)"));
  EXPECT_EQ(R"(cmd /V:OFF /K " cd C:\a!b & C:\Kit\swift-cmd.bat")", prompt_command_line(R"(C:\a!b)", R"(C:\Kit\swift-cmd.bat)"));
  EXPECT_EQ(R"(cmd /V:OFF /K " cd C:\Kit & C:\!\swift-cmd.bat")", prompt_command_line(R"(C:\Kit)", R"(C:\!\swift-cmd.bat)"));
}

TEST(InterpreterLines, RefusedPathsGiveNoLine) {
  // The length is given for the string with the zero byte because construction from a bare literal
  // would stop there and leave the harmless C:\a.
  const std::string refused[] = {"C:\\a\nb", "C:\\a\rb", "C:\\a\"b", "C:\\a\tb", std::string("C:\\a\0b", 6), "C:\\\x1b"};
  for (const std::string& bad : refused) {
    EXPECT_FALSE(interpreter_can_take(bad));
    // One refused path in either position empties the whole line, so a caller has to take an empty
    // result as nothing to start.
    EXPECT_EQ("", run_command_line(R"(C:\Kit\bin\run.bat)", bad + R"(\x.exe)"));
    EXPECT_EQ("", run_command_line(bad + R"(\bin\run.bat)", R"(C:\Kit\RuntimeEnv\x.exe)"));
    EXPECT_EQ("", prompt_command_line(bad, R"(C:\Kit\swift-cmd.bat)"));
    EXPECT_EQ("", prompt_command_line(R"(C:\Kit)", bad + R"(\swift-cmd.bat)"));
  }
  // 0x7f passes because only codes below 0x20 count as control characters. The bytes of "ë" pass
  // because they are compared as unsigned; as signed chars they would be negative and be refused.
  for (const std::string good : {"", R"(C:\R&D\%OS%!^()|<>,;= \Zoë)", "\x7f"}) EXPECT_TRUE(interpreter_can_take(good));
}

}  // namespace
