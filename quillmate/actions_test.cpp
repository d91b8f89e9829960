// The seven actions end to end, on the real window under Wine: the file dialog
// answered through wxTEST_DIALOG, every message box read back, compiles run
// through a stand-in compiler and the real qmtbuild.exe, the run in a real new
// console, the tools prompt in one too, typed into as a user would, and the
// web pages handed to whatever the system has registered as the browser.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "QmtController.h"
#include "allocation_budget.h"
#include "gui_test.h"
#include "links.h"
#include "rules.h"
#include "state.h"
#include "system.h"
#include "test_support.h"
#include "toolkit.h"

namespace fs = std::filesystem;

namespace {

using test_support::copy_file;
using test_support::fs_path;
using test_support::make_directories;
using test_support::Pipe;
using test_support::program_record;
using test_support::ProgramRecord;
using test_support::ScopedVariable;
using test_support::windows_path;
using test_support::write_file;

const std::string& standin_program() {
  static const std::string path = gui_test::beside_test_program("standin_program.exe");
  return path;
}

// An installation root in a folder of the test's own: the real qmtbuild.exe,
// run.bat and swift-cmd.bat, the stand-in compiler, and Samples\hello.swift.
// The shared state is set up for it, and the current directory is put back
// when it goes (a configuration compile changes it for good).
class Kit {
 public:
  explicit Kit(const std::string& leaf = "kit") : root_(base_.path() + "\\" + leaf) {
    copy_file(gui_test::beside_test_program("standin_swiftc.exe"), root_ + "\\bin\\swiftc.exe");
    copy_file(windows_path(QMTBUILD_EXE), root_ + "\\bin\\qmtbuild.exe");
    copy_file(windows_path(KIT_DIR) + "\\bin\\run.bat", root_ + "\\bin\\run.bat");
    copy_file(windows_path(KIT_DIR) + "\\swift-cmd.bat", root_ + "\\swift-cmd.bat");
    copy_file(windows_path(KIT_DIR) + "\\Samples\\hello.swift", root_ + "\\Samples\\hello.swift");
    make_directories(root_ + "\\RuntimeEnv");
    shared_state() = initial_state(root_);
  }
  ~Kit() { shared_state() = SharedState{}; }

  const std::string& root() const { return root_; }
  // A path beside the root, for projects of the test's own.
  std::string outside(const std::string& relative) const { return base_.path() + "\\" + relative; }

 private:
  test_support::TempDir base_{"qmt-actions"};
  test_support::KeepCurrentDirectory previous_dir_;
  std::string root_;
};

// The window, as start-up leaves it.
struct Window {
  std::shared_ptr<QmtController> controller = std::make_shared<QmtController>();
  Window() { controller->start(); }
  ~Window() {
    controller->frame->Destroy();
    wxTheApp->ProcessIdle();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  QmtView& view() { return *controller->view; }
  std::string log() { return from_wx(view().log_textctrl->GetValue()); }
  std::string shown_file() { return from_wx(view().selected_file->GetValue()); }
  std::string subsystem() { return from_wx(view().subsystem_static->GetLabel()); }
  std::string strip() { return from_wx(view().strip_static->GetLabel()); }
  void set_log(const std::string& text) { view().log_textctrl->ChangeValue(to_wx(text)); }
};

wxCommandEvent& click() {
  static wxCommandEvent event(wxEVT_BUTTON);
  return event;
}

void select(Window& window, const std::string& path) {
  wxTEST_DIALOG(window.controller->select_file(click()), gui_test::ExpectFileDialog(to_wx(path)));
}

// A refusal as the written rule has it: over the main frame, with OK alone.
void expect_refusal(const gui_test::MessageBoxSeen& box, Window& window, const std::string& caption,
                    const std::string& message) {
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(from_wx(box.caption), caption);
  EXPECT_EQ(from_wx(box.message), message);
  EXPECT_EQ(box.style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
  EXPECT_EQ(box.parent, window.controller->frame);
}

bool has_display() { return GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) > 0; }

// ---------------------------------------------------------------------------
// Select File

struct Previous {
  std::string selected = "C:\\earlier\\a.swift";
  std::string output = "C:\\earlier\\a.exe";
  std::string subsystem = "windows";
  std::string strip = "Yes";
};

// Puts the window and the state where an earlier selection would have left
// them.
void set_previous(Window& window, const Previous& previous) {
  shared_state().selected_path = previous.selected;
  shared_state().output_path = previous.output;
  window.view().selected_file->ChangeValue(to_wx(previous.selected));
  window.view().subsystem_static->SetLabel(to_wx(previous.subsystem));
  window.view().strip_static->SetLabel(to_wx(previous.strip));
}

TEST(SelectFile, OpensTheDialogInSamplesAndCancelChangesNothing) {
  Kit kit;
  Window window;
  const Previous previous;
  set_previous(window, previous);
  gui_test::FileDialogSeen seen;
  wxTEST_DIALOG(window.controller->select_file(click()),
                gui_test::ExpectFileDialog("", &seen, wxID_CANCEL));
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.message, "Select a source code file...");
  EXPECT_EQ(from_wx(seen.directory), kit.root() + "\\Samples");
  EXPECT_EQ(seen.file, "");
  EXPECT_EQ(seen.wildcard,
            "All files (*.swift;*.json)|*.swift;*.json|Swift files (*.swift)|*.swift|Build Configuration "
            "(*.json)|*.json");
  EXPECT_EQ(seen.style & (wxFD_OPEN | wxFD_SAVE | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE),
            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  EXPECT_EQ(seen.parent, window.view().panel);
  EXPECT_EQ(shared_state().selected_path, previous.selected);
  EXPECT_EQ(shared_state().output_path, previous.output);
  EXPECT_EQ(window.shown_file(), previous.selected);
  EXPECT_EQ(window.subsystem(), previous.subsystem);
  EXPECT_EQ(window.strip(), previous.strip);
}

// A source's program is its file name with every ".swift" made ".exe", in
// RuntimeEnv; any other ending is stored and shown, and nothing else changes.
TEST(SelectFile, SourceGivesItsProgramAndOtherEndingsOnlyShow) {
  Kit kit;
  const std::string env = kit.root() + "\\RuntimeEnv\\";
  const struct {
    std::string path;
    std::string output;  // "" for: as before
  } cases[] = {
      {"C:\\src\\hello.swift", env + "hello.exe"},
      {"C:\\src\\my.swift.demo.swift", env + "my.exe.demo.exe"},
      {"C:\\Users\\Zoë\\пример.swift", env + "пример.exe"},
      {"C:\\my src\\a b.swift", env + "a b.exe"},
      {"C:\\src\\main.SWIFT", ""},
      {"C:\\src\\build.JSON", ""},
      {"C:\\src\\notes.txt", ""},
  };
  Window window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Previous previous;
    set_previous(window, previous);
    select(window, c.path);
    EXPECT_EQ(shared_state().selected_path, c.path);
    EXPECT_EQ(window.shown_file(), c.path);
    EXPECT_EQ(shared_state().output_path, c.output.empty() ? previous.output : c.output);
    EXPECT_EQ(window.subsystem(), c.output.empty() ? previous.subsystem : "console");
    EXPECT_EQ(window.strip(), c.output.empty() ? previous.strip : "No");
  }
}

// Every outcome of a configuration: accepted, or refused by one of the four
// boxes with the state its row of the written table leaves.
TEST(SelectFile, ConfigurationOutcomes) {
  Kit kit;
  const std::string program = kit.root() + "\\RuntimeEnv\\hello.exe";
  const struct {
    const char* name;
    std::string json;      // the file's content; "-" for no file at all
    std::string message;   // the box's text, "" for none; "$" stands for the path
    bool sets_output;
    const char* subsystem;  // nullptr: as before
    const char* strip;
  } cases[] = {
      {"plain", R"({"qmtbuild_version":"0.1","executable_name":"hello","sources":["a.swift"]})", "", true,
       "console", "No"},
      {"0.1.3 windows strip", R"({"qmtbuild_version":"0.1.3","executable_name":"hello","sources":[],
        "subsystem":"windows","strip":true})", "", true, "windows", "Yes"},
      {"0.10 console no strip", R"({"qmtbuild_version":"0.10","executable_name":"hello","sources":["x.rc"],
        "subsystem":"console","strip":false})", "", true, "console", "No"},
      {"sources need not exist", R"({"qmtbuild_version":"0.1","executable_name":"hello","sources":["nope.swift"]})",
       "", true, "console", "No"},
      {"missing file", "-", "Error: Failed to read $", false, nullptr, nullptr},
      {"empty file", "", "Error: Build configuration could not be parsed", false, nullptr, nullptr},
      {"no JSON", "hello", "Error: Build configuration could not be parsed", false, nullptr, nullptr},
      {"no sources", R"({"qmtbuild_version":"0.1","executable_name":"hello"})",
       "Error: Build configuration could not be parsed", false, nullptr, nullptr},
      {"0.2", R"({"qmtbuild_version":"0.2","executable_name":"hello","sources":[]})",
       "Error: Build configuration for qmtbuild v0.2 is not supported", false, nullptr, nullptr},
      {"1.0", R"({"qmtbuild_version":"1.0","executable_name":"hello","sources":[]})",
       "Error: Build configuration for qmtbuild v1.0 is not supported", false, nullptr, nullptr},
      {"empty version", R"({"qmtbuild_version":"","executable_name":"hello","sources":[]})",
       "Error: Build configuration for qmtbuild v is not supported", false, nullptr, nullptr},
      {"leading blank", R"({"qmtbuild_version":" 0.1","executable_name":"hello","sources":[]})",
       "Error: Build configuration for qmtbuild v 0.1 is not supported", false, nullptr, nullptr},
      {"Console", R"({"qmtbuild_version":"0.1","executable_name":"hello","sources":[],"subsystem":"Console"})",
       "Error: Unknown subsystem Console", true, nullptr, nullptr},
  };
  Window window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = kit.outside(std::string("configs\\") + c.name + "\\build.json");
    if (c.json != "-") write_file(path, c.json);
    // The earlier labels differ from the ones an accepted case must set, so
    // a label left alone cannot pass for one that was set.
    Previous previous;
    if (c.subsystem) previous.subsystem = std::string(c.subsystem) == "windows" ? "console" : "windows";
    if (c.strip) previous.strip = std::string(c.strip) == "Yes" ? "No" : "Yes";
    set_previous(window, previous);
    gui_test::MessageBoxSeen box;
    if (c.message.empty()) {
      select(window, path);
    } else {
      wxTEST_DIALOG(window.controller->select_file(click()), gui_test::ExpectFileDialog(to_wx(path)),
                    gui_test::ExpectMessageBox(&box));
      std::string message = c.message;
      if (const std::size_t at = message.find('$'); at != std::string::npos) message.replace(at, 1, path);
      expect_refusal(box, window, "Select File", message);
    }
    EXPECT_EQ(shared_state().selected_path, path);
    EXPECT_EQ(window.shown_file(), path);
    EXPECT_EQ(shared_state().output_path, c.sets_output ? program : previous.output);
    EXPECT_EQ(window.subsystem(), c.subsystem ? c.subsystem : previous.subsystem);
    EXPECT_EQ(window.strip(), c.strip ? c.strip : previous.strip);
  }
}

TEST(SelectFile, EmptyProgramNameEndsInRuntimeEnv) {
  Kit kit;
  const std::string path = kit.outside("p\\build.json");
  write_file(path, R"({"qmtbuild_version":"0.1","executable_name":"","sources":[]})");
  Window window;
  select(window, path);
  EXPECT_EQ(shared_state().output_path, kit.root() + "\\RuntimeEnv\\.exe");
}

// A refused configuration stays selected while the output path and labels
// still describe the source before it; the text control shows only the last
// choice.
TEST(SelectFile, RefusedConfigurationAfterASource) {
  Kit kit;
  const std::string config = kit.outside("p\\build.json");
  write_file(config, R"({"qmtbuild_version":"0.2","executable_name":"other","sources":[]})");
  Window window;
  select(window, "C:\\src\\hello.swift");
  wxTEST_DIALOG(window.controller->select_file(click()), gui_test::ExpectFileDialog(to_wx(config)),
                gui_test::ExpectMessageBox(nullptr));
  EXPECT_EQ(shared_state().selected_path, config);
  EXPECT_EQ(window.shown_file(), config);
  EXPECT_EQ(shared_state().output_path, kit.root() + "\\RuntimeEnv\\hello.exe");
  EXPECT_EQ(window.subsystem(), "console");
  EXPECT_EQ(window.strip(), "No");
}

// A configuration that the memory left cannot hold, or cannot decode, gets
// the boxes of one that cannot be read or is no JSON, and the window goes on:
// the next selection is taken as usual. The memory left is set through the
// allocation seam (tests/allocation_budget.h), only for the action itself.
TEST(SelectFile, OutOfMemoryGivesTheReadOrParseBox) {
  Kit kit;
  const std::string path = kit.outside("big\\build.json");
  // 8 million levels, never closed: the parser's stack alone takes 1 MB.
  const std::string content = "{\"x\": " + std::string(8u << 20, '[');
  const std::size_t size = content.size();
  write_file(path, content);
  const struct {
    const char* name;
    std::size_t budget;
    std::string message;
  } cases[] = {
      {"too little to hold the file", size / 2, "Error: Failed to read " + path},
      {"enough for the file alone", size + (512u << 10), "Error: Build configuration could not be parsed"},
  };
  Window window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t refused = allocation_budget::refusals();
    gui_test::MessageBoxSeen box;
    {
      allocation_budget::Budget budget(c.budget);
      wxTEST_DIALOG(window.controller->select_file(click()), gui_test::ExpectFileDialog(to_wx(path)),
                    gui_test::ExpectMessageBox(&box));
    }
    EXPECT_GT(allocation_budget::refusals(), refused) << "the budget was never reached";
    expect_refusal(box, window, "Select File", c.message);
    EXPECT_EQ(shared_state().selected_path, path);
  }
  const std::string good = kit.outside("good\\build.json");
  write_file(good, R"({"qmtbuild_version":"0.1","executable_name":"hello","sources":[],"strip":true})");
  select(window, good);
  EXPECT_EQ(shared_state().output_path, kit.root() + "\\RuntimeEnv\\hello.exe");
  EXPECT_EQ(window.strip(), "Yes");
}

// ---------------------------------------------------------------------------
// Compile

TEST(Compile, RefusesWhatIsNeitherSourceNorConfiguration) {
  Kit kit;
  Window window;
  for (const std::string selected : {"", "C:\\src\\a.SWIFT", "C:\\src\\build.Json", "C:\\src\\a.txt"}) {
    SCOPED_TRACE(selected);
    shared_state().selected_path = selected;
    window.set_log("earlier text");
    gui_test::MessageBoxSeen box;
    wxTEST_DIALOG(window.controller->compile(click()), gui_test::ExpectMessageBox(&box));
    expect_refusal(box, window, "Compile", "Select a *.swift or *.json file");
    EXPECT_EQ(window.log(), "earlier text");
  }
}

TEST(Compile, MissingCompilerRefusesASource) {
  Kit kit;
  Window window;
  shared_state().compiler_path = "Compiler is not found !";
  shared_state().selected_path = kit.root() + "\\Samples\\hello.swift";
  window.set_log("earlier text");
  gui_test::MessageBoxSeen box;
  wxTEST_DIALOG(window.controller->compile(click()), gui_test::ExpectMessageBox(&box));
  expect_refusal(box, window, "Compile", "Compiler is not found.");
  EXPECT_EQ(window.log(), "earlier text");
}

// The log holds the line, two line feeds, what the compiler printed, two line
// feeds and the verdict, which only "error:" and "failed" in the compiler's
// text decide.
TEST(Compile, SourceRunsTheCompilerAndJudgesItsText) {
  Kit kit("my kit");
  const struct {
    const char* script;   // what the stand-in prints (its escapes)
    std::string printed;  // the same text
    std::string source_folder;
    bool failed;
  } cases[] = {
      {"", "", "src", false},
      {"main.swift:1:5: error: expected expression\\n", "main.swift:1:5: error: expected expression\n", "src", true},
      {"\\eerror: no such file\\n", "error: no such file\n", "src", true},
      {"linking C:\\\\failed\\\\x.obj\\n", "linking C:\\failed\\x.obj\n", "src", true},
      {"Error: Capitals count for nothing\\n", "Error: Capitals count for nothing\n", "src", false},
      {"FAILED\\n", "FAILED\n", "src", false},
      {"", "", "failed dir", false},
      {"ok\\n", "ok\n", "Zoë R&D", false},
  };
  Window window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed + " in " + c.source_folder);
    const std::string record = kit.outside("swiftc-record.txt");
    fs::remove(fs_path(record));
    ScopedVariable script("STANDIN_SWIFTC_SCRIPT", c.script);
    ScopedVariable recording("STANDIN_SWIFTC_RECORD", record);
    select(window, kit.outside(c.source_folder + "\\main.swift"));
    window.set_log("earlier text");
    window.controller->compile(click());
    const std::string line = compile_command_line(kit.root() + "\\bin\\swiftc.exe", shared_state().selected_path,
                                                  kit.root() + "\\RuntimeEnv\\main.exe");
    EXPECT_EQ(window.log(),
              line + "\n\n" + c.printed + "\n\n" + (c.failed ? "Compilation Failed\n" : "Successfully compiled\n"));
    EXPECT_EQ(platform::read_whole_file(record).value_or(""), line + "\n");
  }
}

// Where two long texts part, for a failure message that fits on a screen.
std::string first_difference(const std::string& got, const std::string& expected) {
  const auto parted = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  const std::size_t at = static_cast<std::size_t>(parted.first - got.begin());
  return "got " + std::to_string(got.size()) + " bytes, expected " + std::to_string(expected.size()) +
         "; they part at byte " + std::to_string(at) + ": got \"" + got.substr(at, 40) + "\", expected \"" +
         expected.substr(at, 40) + "\"";
}

// A long answer (a template error, a verbose build) stays whole in the log,
// verdict included, well past the edit control's default limit of about
// 30,000 characters and past 64 KB.
TEST(Compile, TheLogHoldsALongAnswerWholeAndTheVerdict) {
  Kit kit;
  Window window;
  for (const std::size_t bytes : {std::size_t{70'000}, std::size_t{1'000'000}}) {
    SCOPED_TRACE(bytes);
    ScopedVariable script("STANDIN_SWIFTC_SCRIPT", "");
    ScopedVariable generate("STANDIN_SWIFTC_GENERATE", std::to_string(bytes));
    select(window, kit.root() + "\\Samples\\hello.swift");
    window.controller->compile(click());
    const std::string line = compile_command_line(kit.root() + "\\bin\\swiftc.exe", shared_state().selected_path,
                                                  shared_state().output_path);
    const std::string expected = line + "\n\n" + test_support::generated_text(bytes) + "\n\nSuccessfully compiled\n";
    const std::string log = window.log();
    EXPECT_TRUE(log == expected) << first_difference(log, expected);
  }
}

// A configuration goes to the real build tool in a kit whose path holds a
// blank, from the configuration's folder, which stays the current directory.
TEST(Compile, ConfigurationRunsTheBuildToolInItsFolder) {
  Kit kit("my kit");
  const std::string folder = kit.outside("my project");
  const std::string config = folder + "\\build.json";
  write_file(config, R"({"qmtbuild_version":"0.1","executable_name":"hello","sources":["main.swift"]})");
  ScopedVariable script("STANDIN_SWIFTC_SCRIPT", "compiled main.swift\\n");
  Window window;
  select(window, config);
  window.controller->compile(click());

  const std::string line = build_tool_command_line(kit.root() + "\\bin\\qmtbuild.exe", config);
  const std::string log = window.log();
  EXPECT_EQ(log.rfind(line + "\n\n", 0), 0u) << log;
  // qmtbuild prints the compiler's line, then the compiler prints its text.
  EXPECT_NE(log.find("swiftc.exe -swift-version 4 main.swift -o "), std::string::npos) << log;
  EXPECT_NE(log.find("compiled main.swift"), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - std::string("\n\nSuccessfully compiled\n").size()), "\n\nSuccessfully compiled\n")
      << log;
  EXPECT_EQ(platform::current_directory(), folder);

  // A source compiled afterwards runs with that folder still current.
  select(window, kit.root() + "\\Samples\\hello.swift");
  window.controller->compile(click());
  EXPECT_EQ(platform::current_directory(), folder);
}

// The build tool's refusal is only text to the verdict: "Error:" with a
// capital E counts for nothing.
TEST(Compile, ConfigurationTheToolRejectsStillCompilesSuccessfully) {
  Kit kit("my kit");
  const std::string config = kit.outside("old\\build.json");
  write_file(config, R"({"qmtbuild_version":"0.2","executable_name":"hello","sources":["main.swift"]})");
  Window window;
  wxTEST_DIALOG(window.controller->select_file(click()), gui_test::ExpectFileDialog(to_wx(config)),
                gui_test::ExpectMessageBox(nullptr));
  window.controller->compile(click());
  const std::string line = build_tool_command_line(kit.root() + "\\bin\\qmtbuild.exe", config);
  const std::string printed = "Error: Build configuration for qmtbuild v0.2 is not supported";
  const std::string log = window.log();
  EXPECT_TRUE(log == line + "\n\n" + printed + "\n\n\nSuccessfully compiled\n" ||
              log == line + "\n\n" + printed + "\r\n\n\nSuccessfully compiled\n")
      << log;
  EXPECT_EQ(platform::current_directory(), kit.outside("old"));
}

// ---------------------------------------------------------------------------
// Run

TEST(Run, RefusesWhatIsNeitherSourceNorConfiguration) {
  Kit kit;
  Window window;
  for (const std::string selected : {"", "C:\\src\\a.SWIFT", "C:\\src\\a.txt"}) {
    SCOPED_TRACE(selected);
    shared_state().selected_path = selected;
    window.set_log("earlier text");
    gui_test::MessageBoxSeen box;
    wxTEST_DIALOG(window.controller->run(click()), gui_test::ExpectMessageBox(&box));
    expect_refusal(box, window, "Run", "Select a *.swift or *.json file");
    EXPECT_EQ(window.log(), "earlier text");
  }
}

// Nothing built yet: the log keeps the path that was looked for.
TEST(Run, AProgramNotBuiltSaysCompileFirst) {
  Kit kit;
  Window window;
  for (const std::string& output : {kit.root() + "\\RuntimeEnv\\hello.exe", std::string()}) {
    SCOPED_TRACE(output);
    shared_state().selected_path = kit.root() + "\\Samples\\hello.swift";
    shared_state().output_path = output;
    window.set_log("earlier text");
    gui_test::MessageBoxSeen box;
    wxTEST_DIALOG(window.controller->run(click()), gui_test::ExpectMessageBox(&box));
    expect_refusal(box, window, "Run", "Compile first");
    EXPECT_EQ(window.log(), "earlier text\n" + output);
  }
}

// A built program whose run.bat lies under a path that no interpreter line
// can carry: the refusal names that path, not the program's.
TEST(Run, AScriptPathCmdCannotTakeIsNamed) {
  Kit kit;
  Window window;
  select(window, kit.root() + "\\Samples\\hello.swift");
  copy_file(standin_program(), shared_state().output_path);
  for (const char* bad : {"a\"b", "a\nb", "a\rb"}) {
    SCOPED_TRACE(bad);
    shared_state().run_script_path = kit.root() + "\\" + bad + "\\bin\\run.bat";
    gui_test::MessageBoxSeen box;
    wxTEST_DIALOG(window.controller->run(click()), gui_test::ExpectMessageBox(&box));
    expect_refusal(box, window, "Run",
                   "Cannot run " + shared_state().run_script_path +
                       ": the path holds a character that cmd cannot take");
  }
  EXPECT_FALSE(program_record(shared_state().output_path).ran);
}

// Finds the console window that cmd opened for us, by the title it gets.
HWND find_console(const std::function<bool()>& give_up) {
  for (;;) {
    if (HWND console = FindWindowW(nullptr, L"C:\\windows\\system32\\cmd.exe")) return console;
    if (give_up()) return nullptr;
    Sleep(100);
  }
}

void press_enter(HWND console) {
  PostMessageW(console, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(console, WM_CHAR, L'\r', 0x001C0001);
  PostMessageW(console, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

class RunInConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!has_display()) GTEST_SKIP() << "the run's console needs a display";
    // The GUI's current directory is on the kit's drive, as it is when the
    // program starts from its bin folder: cd changes the folder, not the
    // drive.
    platform::set_current_directory(kit.root() + "\\bin");
    program = kit.root() + "\\RuntimeEnv\\hello.exe";
    select(window, kit.root() + "\\Samples\\hello.swift");
    ASSERT_EQ(shared_state().output_path, program);
    copy_file(standin_program(), program);  // what the compile would have built
    window.set_log("earlier text");
  }
  Kit kit;
  Window window;
  std::string program;
};

// The built program runs in the new console, in its folder, through run.bat;
// the log is empty after it.
TEST_F(RunInConsole, RunsTheBuiltProgram) {
  window.controller->run(click());
  const ProgramRecord record = program_record(program);
  ASSERT_TRUE(record.ran);
  EXPECT_EQ(record.self, program);
  EXPECT_EQ(record.cmdline, "\"" + program + "\"");
  EXPECT_EQ(record.cwd, kit.root() + "\\RuntimeEnv");
  EXPECT_EQ(window.log(), "");
}

// The action returns only after the console has closed, which it does once
// its pause has had a key.
TEST_F(RunInConsole, ReturnsOnlyWhenTheConsoleHasClosed) {
  ScopedVariable no_answer("QMT_STANDIN_NO_ANSWER", "1");
  std::atomic<bool> pressed_while_running{false};
  std::atomic<bool> run_returned{false};
  std::thread user([&] {
    while (!program_record(program).ran && !run_returned) Sleep(100);
    Sleep(1000);  // the program has ended; the console waits at its pause
    HWND console = find_console([&] { return run_returned.load(); });
    pressed_while_running = console && !run_returned;
    while (console && !run_returned) {
      press_enter(console);
      Sleep(500);
    }
  });
  window.controller->run(click());
  run_returned = true;
  user.join();
  EXPECT_TRUE(pressed_while_running);
  EXPECT_TRUE(program_record(program).ran);
  EXPECT_EQ(window.log(), "");
}

// ---------------------------------------------------------------------------
// Tools command prompt

// The cmd processes this test program started, directly or further down.
std::vector<DWORD> cmd_processes_of_ours() {
  std::vector<DWORD> ours{GetCurrentProcessId()};
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::vector<PROCESSENTRY32W> all;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    all.push_back(entry);
  CloseHandle(snapshot);
  for (bool grew = true; grew;) {
    grew = false;
    for (const PROCESSENTRY32W& p : all) {
      const bool parent_ours = std::find(ours.begin(), ours.end(), p.th32ParentProcessID) != ours.end();
      if (!parent_ours || std::find(ours.begin(), ours.end(), p.th32ProcessID) != ours.end()) continue;
      ours.push_back(p.th32ProcessID);
      if (_wcsicmp(p.szExeFile, L"cmd.exe") == 0) found.push_back(p.th32ProcessID);
      grew = true;
    }
  }
  return found;
}

// Types a line into a console's input, as keys.
void type_line(DWORD console_process, const std::wstring& text) {
  FreeConsole();
  if (!AttachConsole(console_process)) return;
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  std::vector<INPUT_RECORD> keys;
  for (wchar_t c : text + L"\r") {
    for (bool down : {true, false}) {
      INPUT_RECORD key{};
      key.EventType = KEY_EVENT;
      key.Event.KeyEvent.bKeyDown = down;
      key.Event.KeyEvent.wRepeatCount = 1;
      key.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
      key.Event.KeyEvent.uChar.UnicodeChar = c;
      keys.push_back(key);
    }
  }
  DWORD written = 0;
  WriteConsoleInputW(input, keys.data(), static_cast<DWORD>(keys.size()), &written);
  CloseHandle(input);
  FreeConsole();
}

// Opens the prompt, waits for its cmd, types a program's path into it and
// then "exit", as a user would; gives what that program found.
ProgramRecord prompt_and_type(Window& window, const std::string& typed_program) {
  const std::vector<DWORD> before = cmd_processes_of_ours();
  window.controller->open_command_prompt(click());
  DWORD prompt = 0;
  gui_test::wait_until([&] {
    for (DWORD id : cmd_processes_of_ours())
      if (std::find(before.begin(), before.end(), id) == before.end()) prompt = id;
    return prompt != 0;
  });
  EXPECT_NE(prompt, 0u) << "no console opened";
  if (prompt == 0) return {};
  gui_test::pump(500);  // swift-cmd.bat runs first
  type_line(prompt, L"\"" + platform::widen(typed_program) + L"\"");
  gui_test::wait_until([&] { return program_record(typed_program).ran; }, 15000);
  type_line(prompt, L"exit");
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, prompt);
  EXPECT_EQ(WaitForSingleObject(process, 15000), WAIT_OBJECT_0) << "the prompt did not close";
  CloseHandle(process);
  return program_record(typed_program);
}

// The GUI is a windows program without a console, so each prompt gets a new
// console window of its own. This test program is a console program; it lets
// go of its console so that the prompts it opens get theirs in the same way.
class Prompt : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!has_display()) GTEST_SKIP() << "the prompt's console needs a display";
    FreeConsole();
    // The current directory on the kit's drive, as when the program starts
    // from its bin folder.
    platform::set_current_directory(kit.root() + "\\bin");
  }
  Kit kit;
};

// The console opens in the installation root, or in the folder of a selected
// source or configuration, with the kit's tools first on PATH. cd changes no
// drive: from a current directory on another drive the console stays there.
TEST_F(Prompt, OpensInTheRightFolderWithTheToolsOnPath) {
  const std::string project = kit.outside("R&D Zoë (1)");
  make_directories(project);
  const std::string build_dir = windows_path(CMAKE_BINARY_DIR);
  const struct {
    std::string selected;
    std::string current;  // the GUI's current directory
    std::string folder;   // where the console is
  } cases[] = {
      {"", kit.root() + "\\bin", kit.root()},
      {project + "\\main.swift", kit.root() + "\\bin", project},
      {project + "\\build.json", kit.root() + "\\bin", project},
      {project + "\\main.SWIFT", kit.root() + "\\bin", kit.root()},
      {project + "\\main.swift", build_dir, build_dir},
  };
  Window window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected + " from " + c.current);
    shared_state().selected_path = c.selected;
    platform::set_current_directory(c.current);
    const std::string typed = kit.outside("typed\\standin_typed.exe");
    fs::remove_all(fs_path(kit.outside("typed")));
    copy_file(standin_program(), typed);
    const ProgramRecord record = prompt_and_type(window, typed);
    ASSERT_TRUE(record.ran);
    EXPECT_EQ(record.cwd, c.folder);
    EXPECT_EQ(record.path.rfind(kit.root() + "\\bin;" + kit.root() + "\\mingw64\\bin;", 0), 0u) << record.path;
  }
}

// After a build the current directory is a project's folder; a cmd.exe there
// is not the one the prompt starts.
TEST_F(Prompt, StartsTheSystemsCmdNotOneInTheCurrentDirectory) {
  const std::string project = kit.outside("project");
  const std::string planted = project + "\\cmd.exe";
  copy_file(standin_program(), planted);
  platform::set_current_directory(project);
  Window window;
  const std::string typed = kit.outside("standin_typed.exe");
  copy_file(standin_program(), typed);
  const ProgramRecord record = prompt_and_type(window, typed);
  EXPECT_FALSE(program_record(planted).ran);
  ASSERT_TRUE(record.ran);
  EXPECT_EQ(record.cwd, kit.root());
}

// This process's standard handles on pipes while it lives, as a GUI started
// from a script or a scheduler has them: its input at its end, its output
// and errors read by someone else.
class RedirectedStandardHandles {
 public:
  RedirectedStandardHandles() {
    input_.close_write();
    for (DWORD which : kWhich) saved_.push_back(GetStdHandle(which));
    SetStdHandle(STD_INPUT_HANDLE, input_.read);
    SetStdHandle(STD_OUTPUT_HANDLE, output_.write);
    SetStdHandle(STD_ERROR_HANDLE, output_.write);
  }
  ~RedirectedStandardHandles() {
    for (std::size_t i = 0; i < saved_.size(); ++i) SetStdHandle(kWhich[i], saved_[i]);
  }

 private:
  static constexpr DWORD kWhich[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  Pipe input_{Pipe::Child::reads};
  Pipe output_{Pipe::Child::writes};
  std::vector<HANDLE> saved_;
};

// Input at its end would end a prompt that read it at once (/K or not); the
// prompt reads its own console instead.
TEST_F(Prompt, ReadsItsOwnConsoleWhenTheGuisHandlesAreRedirected) {
  RedirectedStandardHandles redirected;
  Window window;
  const std::string typed = kit.outside("standin_typed.exe");
  copy_file(standin_program(), typed);
  const ProgramRecord record = prompt_and_type(window, typed);
  ASSERT_TRUE(record.ran);
  EXPECT_EQ(record.cwd, kit.root());
}

// The first window that bears the text: a top-level one of the process, or,
// given a parent, one below it.
HWND window_with_text(const std::wstring& text, DWORD process, HWND parent = nullptr) {
  struct Search {
    const std::wstring& text;
    DWORD process;
    HWND found;
  } search{text, process, nullptr};
  const WNDENUMPROC look = [](HWND window, LPARAM param) -> BOOL {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t label[256] = L"";
    GetWindowTextW(window, label, 256);
    if (owner != s->process || s->text != label) return TRUE;
    s->found = window;
    return FALSE;
  };
  if (parent)
    EnumChildWindows(parent, look, reinterpret_cast<LPARAM>(&search));
  else
    EnumWindows(look, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The real program, started from a launcher that reads its output through a
// pipe and keeps its input open: once the program has ended, the pipe ends
// too, while the prompt it opened is still open.
TEST_F(Prompt, TheGuisOutputEndsWithItWhileThePromptStaysOpen) {
  const std::string program = kit.root() + "\\bin\\quillmate.exe";
  copy_file(windows_path(QUILLMATE_EXE), program);
  Pipe input(Pipe::Child::reads), output(Pipe::Child::writes);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.read;
  startup.hStdOutput = output.write;
  startup.hStdError = output.write;
  PROCESS_INFORMATION gui{};
  std::wstring line = L"\"" + platform::widen(program) + L"\"";
  ASSERT_TRUE(CreateProcessW(platform::widen(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &gui));
  input.close_read();
  output.close_write();
  CloseHandle(gui.hThread);

  HWND frame = nullptr, button = nullptr;
  gui_test::wait_until([&] {
    frame = window_with_text(L"Quillmate 2.0", gui.dwProcessId);
    button = frame ? window_with_text(L"Swift Tools\nCommand Prompt", gui.dwProcessId, frame) : nullptr;
    return button != nullptr;
  }, 30000);
  const std::vector<DWORD> before = cmd_processes_of_ours();
  DWORD prompt_id = 0;
  if (button) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
    gui_test::wait_until([&] {
      for (DWORD id : cmd_processes_of_ours())
        if (std::find(before.begin(), before.end(), id) == before.end()) prompt_id = id;
      return prompt_id != 0;
    }, 15000);
    PostMessageW(frame, WM_CLOSE, 0, 0);
  }
  HANDLE prompt = prompt_id ? OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, prompt_id) : nullptr;
  const bool gui_ended = WaitForSingleObject(gui.hProcess, 15000) == WAIT_OBJECT_0;
  const bool output_ended = gui_ended && gui_test::wait_until([&] {
    std::string dropped;
    return !output.read_waiting(&dropped);
  }, 5000);
  const bool prompt_open = prompt && WaitForSingleObject(prompt, 0) == WAIT_TIMEOUT;
  if (prompt_open) type_line(prompt_id, L"exit");
  if (prompt && WaitForSingleObject(prompt, 15000) != WAIT_OBJECT_0) TerminateProcess(prompt, 1);
  if (!gui_ended) TerminateProcess(gui.hProcess, 1);
  if (prompt) CloseHandle(prompt);
  CloseHandle(gui.hProcess);

  ASSERT_NE(button, nullptr) << "no window with the prompt's button";
  ASSERT_NE(prompt_id, 0u) << "no prompt opened";
  ASSERT_TRUE(gui_ended);
  EXPECT_TRUE(output_ended) << "the prompt holds the GUI's output";
  EXPECT_TRUE(prompt_open);
}

// ---------------------------------------------------------------------------
// Web pages

// Registers a stand-in as the system's program for web addresses while it
// lives, the way a browser registers itself, and puts the old one back.
class StandInBrowser {
 public:
  explicit StandInBrowser(const std::string& program) {
    for (const wchar_t* scheme : {L"http", L"https"}) {
      const std::wstring key = std::wstring(scheme) + L"\\shell\\open\\command";
      saved_.push_back({key, read(key)});
      write(key, L"\"" + platform::widen(program) + L"\" \"%1\"");
    }
  }
  ~StandInBrowser() {
    for (const auto& [key, value] : saved_) write(key, value);
  }

 private:
  static std::wstring read(const std::wstring& key) {
    wchar_t value[2048] = L"";
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size);
    return value;
  }
  static void write(const std::wstring& key, const std::wstring& value) {
    RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  std::vector<std::pair<std::wstring, std::wstring>> saved_;
};

TEST(WebPages, EachButtonOpensItsAddressInTheBrowser) {
  Kit kit;
  const struct {
    void (QmtController::*action)(wxCommandEvent&);
    std::string address;
  } cases[] = {
      {&QmtController::open_news, links::kNews},
      {&QmtController::open_help, links::kHelp},
      {&QmtController::open_home_page, links::kHome},
  };
  Window window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const std::string browser = kit.outside("browser" + std::to_string(&c - cases) + "\\standin_browser.exe");
    copy_file(standin_program(), browser);
    StandInBrowser registered(browser);
    ((*window.controller).*c.action)(click());
    ASSERT_TRUE(gui_test::wait_until([&] { return program_record(browser).ran; }, 15000));
    EXPECT_EQ(program_record(browser).cmdline, "\"" + browser + "\" \"" + c.address + "\"");
  }
  EXPECT_EQ(std::string(links::kNews).rfind("https://", 0), 0u);
}

// With no browser that starts, the action shows nothing: the harness fails a
// test on any message box or logged error.
TEST(WebPages, NoWorkingBrowserShowsNothing) {
  Kit kit;
  StandInBrowser registered(kit.outside("no such browser.exe"));
  Window window;
  window.controller->open_help(click());
  gui_test::pump(300);
}

}  // namespace
