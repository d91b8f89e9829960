// The run line and the tools prompt line, run for real through cmd.exe, with
// paths that hold every character cmd reads specially, blanks and non-ASCII
// names. What shows that a line is right is what happens: the folder that a
// stand-in program finds itself in, the command line it receives, the PATH
// the prompt gives it, and that no payload written into a path ("&mkdir
// pwned&") left anything behind.
//
// The run line is read by one cmd, which the GUI starts in a new console of
// its own (no "start": Wine's re-splits and re-quotes what it hands on, and a
// path's "&" then ran what followed it). The per-character cases run it with
// an empty standard input, so its pause returns at once; the whole-line cases
// run it in a real new console.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "rules.h"
#include "system.h"
#include "test_support.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

using test_support::copy_file;
using test_support::make_directories;
using test_support::program_record;
using test_support::ProgramRecord;

const std::string& standin_program() {
  static const std::string path = test_support::windows_path(STANDIN_PROGRAM_EXE);
  return path;
}
const std::string& kit_dir() {
  static const std::string path = test_support::windows_path(KIT_DIR);
  return path;
}

bool under_wine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// A folder of the test's own, made the current directory while it lives, so
// that a payload that ran would leave its traces inside it.
class TestTree {
 public:
  TestTree() { platform::set_current_directory(dir_.path()); }
  const std::string& path() const { return dir_.path(); }

  // Everything below the tree whose name begins with "pwned".
  std::vector<std::string> traces() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(test_support::fs_path(path())))
      if (entry.path().filename().wstring().rfind(L"pwned", 0) == 0) found.push_back(entry.path().u8string());
    return found;
  }

 private:
  test_support::TempDir dir_{"qmt-cmdlines"};
  test_support::KeepCurrentDirectory previous_;
};

std::string run(const std::string& line) {
  std::string output;
  const platform::ProcessOutcome outcome = platform::run_and_capture(line, &output, nullptr);
  EXPECT_TRUE(outcome.started) << line;
  return output;
}

// The run line read by the real cmd.exe, with an empty standard input, so
// "pause" returns at once. Gives the line and what it printed, for the
// failure messages.
std::string run_reading(const std::string& line) { return "line: " + line + "\n" + run(line); }

// The arguments of a recorded command line, split as the C runtime splits
// them for the program.
std::vector<std::string> arguments_of(const std::string& cmdline) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(platform::widen(cmdline).c_str(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(platform::narrow(argv[i]));
  LocalFree(argv);
  return args;
}

// Where Wine 8's cmd reads a name otherwise than Windows' cmd does.
enum WineDiffers {
  kSame = 0,
  // Inside a batch file Wine expands the value of %1 or %~dp0 once more: a
  // "%NAME%" in it is replaced (an unset one by nothing), and "%~dp0" in it
  // makes cmd crash. Windows' cmd takes the value as it stands.
  kBatchExpandsAgain = 1,
  // Between two quoted stretches of a line Wine drops a caret only before
  // & | < >, so "^^" stays doubled; Windows' cmd drops every escaping caret.
  kCaretBetweenQuotes = 2,
};

// Names for folders and files. Windows allows neither | < > nor ":" in a
// name, so paths with those are only read, never reached.
struct NameCase {
  const char* name;
  bool on_disk;
  int wine;  // WineDiffers
};

const NameCase kNames[] = {
    {"plain", true, kSame},
    {"my kit", true, kSame},
    {"R&D", true, kSame},
    {"a&mkdir pwned_amp&b", true, kSame},
    {"a&&mkdir pwned_and&&b", true, kSame},
    {"x (1)", true, kSame},
    {"a)&mkdir pwned_paren&(b", true, kSame},
    {"a^b", true, kCaretBetweenQuotes},
    {"a^&mkdir pwned_caret^&b", true, kCaretBetweenQuotes},
    {"a^^&mkdir pwned_carets&b", true, kCaretBetweenQuotes},
    {"50%", true, kBatchExpandsAgain},
    {"%OS%", true, kBatchExpandsAgain},
    {"%PATH%&mkdir pwned_pct&", true, kBatchExpandsAgain},
    {"%CMDCMDLINE%&mkdir pwned_cmdline&", true, kBatchExpandsAgain},
    {"%%cd%%", true, kBatchExpandsAgain},
    {"%~dp0", true, kBatchExpandsAgain},
    {"a!OS!b", true, kSame},
    {"Hi!&mkdir pwned_bang&!", true, kSame},
    {"'&mkdir pwned_apos&'", true, kSame},
    {"a,b;c=d", true, kSame},
    {"`~@#$[]{}+", true, kSame},
    {"Zoë", true, kSame},
    {"пример", true, kSame},
    {"%CMDCMDLINE:~-1%&mkdir pwned_batbadbut&", false, kSame},
    {"a|mkdir pwned_pipe", false, kSame},
    {"a>pwned_redirect", false, kSame},
    {"a<b", false, kSame},
    {"a:b&mkdir pwned_colon&", false, kSame},
};

bool wine_differs(const NameCase& c, WineDiffers how) { return (c.wine & how) && under_wine(); }

class RunLine : public ::testing::TestWithParam<NameCase> {};

// The second cmd reaches the script with the program's path as its one
// argument, in the program's folder; the script here is the stand-in itself,
// which records exactly what it got.
TEST_P(RunLine, ReachesTheScriptWithTheProgramInItsFolder) {
  const NameCase& c = GetParam();
  TestTree tree;
  const std::string root = tree.path() + "\\k" + (c.on_disk ? c.name : "plain");
  const std::string script = root + "\\bin\\standin_script.exe";
  const std::string folder = tree.path() + "\\" + c.name;
  const std::string program = folder + "\\p" + c.name + ".exe";
  copy_file(standin_program(), script);
  if (c.on_disk) make_directories(folder);

  const std::string shown = run_reading(run_command_line(script, program));

  EXPECT_EQ(std::vector<std::string>{}, tree.traces()) << shown;
  if (wine_differs(c, kCaretBetweenQuotes)) GTEST_SKIP() << "Wine keeps the doubled caret\n" << shown;
  const ProgramRecord record = program_record(script);
  ASSERT_TRUE(record.ran) << shown;
  EXPECT_EQ((std::vector<std::string>{script, program}), arguments_of(record.cmdline)) << shown;
  if (c.on_disk) {
    EXPECT_EQ(folder, record.cwd) << shown;
  }
}

// The whole chain with the kit's own run.bat: the program itself runs, in its
// folder.
TEST_P(RunLine, RunBatStartsTheProgram) {
  const NameCase& c = GetParam();
  if (!c.on_disk) GTEST_SKIP() << "no such name on Windows";
  // Wine's cmd would crash on one of these, and its crash report waits for
  // a click on a display.
  if (wine_differs(c, kBatchExpandsAgain)) GTEST_SKIP() << "Wine expands run.bat's argument again";
  TestTree tree;
  const std::string script = tree.path() + "\\k" + c.name + "\\bin\\run.bat";
  const std::string folder = tree.path() + "\\k" + c.name + "\\RuntimeEnv";
  const std::string program = folder + "\\p" + c.name + ".exe";
  copy_file(kit_dir() + "\\bin\\run.bat", script);
  copy_file(standin_program(), program);

  const std::string shown = run_reading(run_command_line(script, program));

  EXPECT_EQ(std::vector<std::string>{}, tree.traces()) << shown;
  if (wine_differs(c, kCaretBetweenQuotes)) GTEST_SKIP() << "Wine keeps the doubled caret\n" << shown;
  const ProgramRecord record = program_record(program);
  ASSERT_TRUE(record.ran) << shown;
  EXPECT_EQ(std::vector<std::string>{program}, arguments_of(record.cmdline)) << shown;
  EXPECT_EQ(folder, record.cwd) << shown;
}

// Runs the prompt line with the typed commands on standard input, as a user
// would type them into the console, and gives what the console showed.
std::string run_prompt(const std::string& line, const std::string& typed) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write;
  CreatePipe(&in_read, &in_write, &inherit, 0);
  CreatePipe(&out_read, &out_write, &inherit, 0);
  SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  DWORD written = 0;
  WriteFile(in_write, typed.data(), static_cast<DWORD>(typed.size()), &written, nullptr);
  CloseHandle(in_write);

  const std::optional<std::string> cmd = platform::find_program(line);
  EXPECT_TRUE(cmd.has_value());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = out_write;
  PROCESS_INFORMATION info{};
  std::wstring command = platform::widen(line);
  const bool started = CreateProcessW(platform::widen(cmd.value_or("")).c_str(), command.data(), nullptr, nullptr,
                                      TRUE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                                      &startup, &info);
  const DWORD start_error = started ? 0 : GetLastError();
  CloseHandle(in_read);
  CloseHandle(out_write);
  std::string shown = line + "\n";
  char buffer[4096];
  for (DWORD got; ReadFile(out_read, buffer, sizeof buffer, &got, nullptr) && got > 0;) shown.append(buffer, got);
  CloseHandle(out_read);
  EXPECT_TRUE(started) << "error " << start_error << " starting " << line;
  if (started) {
    WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  return shown;
}

class PromptLine : public ::testing::TestWithParam<NameCase> {};

// The prompt changes to the folder and runs the script there; the script
// here is the stand-in, which records where it was started and how. Then the
// prompt waits for the user, who types "exit".
TEST_P(PromptLine, ReachesTheScriptInTheFolder) {
  const NameCase& c = GetParam();
  TestTree tree;
  const std::string root = tree.path() + "\\k" + (c.on_disk ? c.name : "plain");
  const std::string folder = tree.path() + "\\" + c.name;
  const std::string script = root + "\\standin_tools.exe";
  copy_file(standin_program(), script);
  if (c.on_disk) make_directories(folder);

  const std::string shown = run_prompt(prompt_command_line(folder, script), "exit\r\n");

  EXPECT_EQ(std::vector<std::string>{}, tree.traces()) << shown;
  // The name as cmd found it; with a quoted blank the command line is the
  // name as written, which a batch file, the real script, does not read.
  const ProgramRecord record = program_record(script);
  ASSERT_TRUE(record.ran) << shown;
  EXPECT_EQ(script, record.self) << shown;
  if (c.on_disk) {
    EXPECT_EQ(folder, record.cwd) << shown;
  }
}

// With the kit's own swift-cmd.bat the console stays in the folder with the
// kit's tools first on PATH: a program typed at the prompt finds both.
TEST_P(PromptLine, ToolsScriptPutsTheKitOnPath) {
  const NameCase& c = GetParam();
  if (!c.on_disk) GTEST_SKIP() << "no such name on Windows";
  if (wine_differs(c, kBatchExpandsAgain)) GTEST_SKIP() << "Wine expands swift-cmd.bat's %~dp0 again";
  TestTree tree;
  const std::string root = tree.path() + "\\k" + c.name;
  const std::string folder = tree.path() + "\\" + c.name;
  const std::string typed = tree.path() + "\\standin_typed.exe";
  copy_file(standin_program(), typed);
  copy_file(kit_dir() + "\\swift-cmd.bat", root + "\\swift-cmd.bat");
  make_directories(folder);

  const std::string shown =
      run_prompt(prompt_command_line(folder, root + "\\swift-cmd.bat"), "\"" + typed + "\"\r\nexit\r\n");

  EXPECT_EQ(std::vector<std::string>{}, tree.traces()) << shown;
  EXPECT_NE(std::string::npos, shown.find("Quillmate tools prompt")) << shown;
  const ProgramRecord record = program_record(typed);
  ASSERT_TRUE(record.ran) << shown;
  EXPECT_EQ(folder, record.cwd) << shown;
  EXPECT_EQ(0u, record.path.find(root + "\\bin;" + root + "\\mingw64\\bin;")) << record.path;
}

// The GUI's prompt line names the script with its blanks and cmd's special
// characters between quotes (C:\R"&"D" "kit\...). Whether those quotes stay
// in a folder that cmd works out from that name differs: Wine's cmd keeps
// them in a for loop's %%~dpI and drops them from %~dp0, and Windows' is not
// documented. The script goes by the for loop, with every quote removed, for
// a name typed with a folder, and takes %~dp0 only for a name typed without
// one; the case of a %~dp0 that keeps the quotes is played by spelling them
// into the script. However it is started, the kit goes on PATH, and into the
// banner, as the plain folder.
TEST(ToolsScript, FindsItsFolderHoweverItIsStarted) {
  TestTree tree;
  const std::string root = tree.path() + "\\R&D my kit (1)";
  const std::string script = root + "\\swift-cmd.bat";
  const std::string gui_line = prompt_command_line(tree.path(), script);
  // The script's name as the line spells it, between " & " and the last quote.
  const std::size_t name_at = gui_line.rfind(" & ") + 3;
  const std::string typed_name = gui_line.substr(name_at, gui_line.size() - 1 - name_at);
  const std::string typed_folder = typed_name.substr(0, typed_name.rfind('\\') + 1);
  ASSERT_NE(std::string::npos, typed_folder.find('"')) << typed_folder;
  const std::string kit_script = test_support::read_file(kit_dir() + "\\swift-cmd.bat");
  const std::string typed = tree.path() + "\\standin_typed.exe";
  copy_file(standin_program(), typed);
  const struct {
    const char* how;
    std::string line;
    bool on_path;
    bool dp0_keeps_quotes;
  } cases[] = {
      {"as the GUI starts it", gui_line, false, false},
      {"as the GUI starts it, %~dp0 keeping the quotes", gui_line, false, true},
      {"by its name between quotes", "cmd /K \"\"" + script + "\"\"", false, false},
      {"by its bare name in its folder", "cmd /K \"cd /D \"" + root + "\" & swift-cmd.bat\"", false, false},
      {"by its bare name found on PATH", "cmd /K swift-cmd", true, false},
  };
  const std::string path = test_support::environment_variable("PATH").value_or("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    test_support::write_file(script, c.dp0_keeps_quotes ? replace_all(kit_script, "%~dp0", typed_folder) : kit_script);
    test_support::ScopedVariable search("PATH", c.on_path ? root + ";" + path : path);
    fs::remove(test_support::fs_path(typed + ".ran"));
    const std::string shown = run_prompt(c.line, "\"" + typed + "\"\r\nexit\r\n");

    EXPECT_EQ(std::vector<std::string>{}, tree.traces()) << shown;
    // The banner comes first: no line of the script made cmd complain.
    EXPECT_EQ(c.line.size() + 1, shown.find("Quillmate tools prompt")) << shown;
    EXPECT_NE(std::string::npos, shown.find("First on PATH: \"" + root + "\\bin\"")) << shown;
    const ProgramRecord record = program_record(typed);
    ASSERT_TRUE(record.ran) << shown;
    EXPECT_EQ(0u, record.path.find(root + "\\bin;" + root + "\\mingw64\\bin;")) << record.path;
  }
}

std::string case_name(const ::testing::TestParamInfo<NameCase>& info) { return "n" + std::to_string(info.index); }

INSTANTIATE_TEST_SUITE_P(Names, RunLine, ::testing::ValuesIn(kNames), case_name);
INSTANTIATE_TEST_SUITE_P(Names, PromptLine, ::testing::ValuesIn(kNames), case_name);

// The complete run line in a new console window of its own (under Xvfb here),
// as the run action starts it.
class WholeRunLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "needs a display for the console";
    script = tree.path() + "\\kit\\bin\\run.bat";
    program = tree.path() + "\\kit\\RuntimeEnv\\hello.exe";
    copy_file(kit_dir() + "\\bin\\run.bat", script);
    copy_file(standin_program(), program);
  }
  TestTree tree;
  std::string script, program;
};

// The stand-in answers the pause the way a key press would, so the console
// closes and the line returns with the program's traces in place.
TEST_F(WholeRunLine, RunsTheProgramInANewConsoleAndReturnsWhenItCloses) {
  const std::string line = run_command_line(script, program);
  ASSERT_EQ("cmd /K \"cd " + tree.path() + "\\kit\\RuntimeEnv\\ &\"" + script + "\" \"" +
                program + "\" &pause &exit\"",
            line);
  platform::run_in_new_console(line, nullptr);
  const ProgramRecord record = program_record(program);
  ASSERT_TRUE(record.ran);
  EXPECT_EQ("\"" + program + "\"", record.cmdline);
  EXPECT_EQ(tree.path() + "\\kit\\RuntimeEnv", record.cwd);
}

// After a configuration's build the current directory is the project's
// folder; a cmd.exe lying there must not stand in for the console's
// interpreter, which the line names as plain cmd.
TEST_F(WholeRunLine, ACmdInTheCurrentDirectoryIsNotStarted) {
  const std::string project = tree.path() + "\\project";
  const std::string planted = project + "\\cmd.exe";
  copy_file(standin_program(), planted);
  const std::optional<std::string> before = platform::current_directory();
  ASSERT_TRUE(platform::set_current_directory(project));
  platform::run_in_new_console(run_command_line(script, program), nullptr);
  platform::set_current_directory(before.value_or(tree.path()));
  EXPECT_FALSE(program_record(planted).ran);
  EXPECT_TRUE(program_record(program).ran);
}

// The whole line in a real new console, for a program whose folder holds a
// payload: the program runs in its folder and the payload leaves nothing.
TEST_F(WholeRunLine, APayloadInTheProgramsFolderRunsNothing) {
  const std::string folder = tree.path() + "\\a&mkdir pwned&b (1)";
  const std::string payload_program = folder + "\\p.exe";
  copy_file(standin_program(), payload_program);
  const std::string line = run_command_line(script, payload_program);
  platform::run_in_new_console(line, nullptr);
  EXPECT_EQ(std::vector<std::string>{}, tree.traces()) << line;
  const ProgramRecord record = program_record(payload_program);
  ASSERT_TRUE(record.ran) << line;
  EXPECT_EQ(folder, record.cwd) << line;
}

// Without an answer the console waits at its pause, and so does the line:
// it returns only after a key has been pressed in the console window.
TEST_F(WholeRunLine, WaitsForAKeyInTheConsole) {
  SetEnvironmentVariableW(L"QMT_STANDIN_NO_ANSWER", L"1");
  std::atomic<bool> returned{false};
  std::thread runner([&] {
    platform::run_in_new_console(run_command_line(script, program), nullptr);
    returned = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!program_record(program).ran && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  SetEnvironmentVariableW(L"QMT_STANDIN_NO_ANSWER", nullptr);
  if (!program_record(program).ran) runner.detach();
  ASSERT_TRUE(program_record(program).ran);
  // The program has ended; the console now waits for its key.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_FALSE(returned);

  HWND console = nullptr;
  while (!console && std::chrono::steady_clock::now() < deadline) {
    console = FindWindowW(nullptr, L"C:\\windows\\system32\\cmd.exe");
    if (!console) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!console) runner.detach();  // a joinable thread left behind would end the whole program
  ASSERT_NE(nullptr, console);
  while (!returned && std::chrono::steady_clock::now() < deadline) {
    PostMessageW(console, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(console, WM_CHAR, L'\r', 0x001C0001);
    PostMessageW(console, WM_KEYUP, VK_RETURN, 0xC01C0001);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  runner.join();
  EXPECT_TRUE(returned);
}

}  // namespace
