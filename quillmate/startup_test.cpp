// Start-up on a real installation root: the compiler probe through the real
// process call with a stand-in compiler, and the labels the window opens with.
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "QmtController.h"
#include "gui_test.h"
#include "main.h"
#include "state.h"
#include "system.h"

namespace {

// An installation root in a fresh temporary folder, with the stand-in in
// place of the compiler when asked for.
class Kit {
 public:
  explicit Kit(bool with_compiler, const std::string& leaf = "kit") {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static int serial = 0;
    const std::string base = platform::narrow(temp) + "quillmate-startup-" + std::to_string(++serial);
    base_ = platform::widen(base);
    std::filesystem::remove_all(base_);  // left over from an earlier run
    CreateDirectoryW(base_.c_str(), nullptr);
    root_ = base + "\\" + leaf;
    CreateDirectoryW(platform::widen(root_).c_str(), nullptr);
    CreateDirectoryW(platform::widen(root_ + "\\bin").c_str(), nullptr);
    if (with_compiler) {
      CopyFileW(platform::widen(gui_test::beside_test_program("standin_swiftc.exe")).c_str(),
                platform::widen(root_ + "\\bin\\swiftc.exe").c_str(), FALSE);
    }
    record_ = base + "\\command-lines.txt";
  }
  ~Kit() {
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;
  const std::string& root() const { return root_; }
  // The command lines the stand-in was started with, one a line.
  std::string recorded() const { return platform::read_whole_file(record_).value_or(""); }
  const std::string& record_file() const { return record_; }

 private:
  std::filesystem::path base_;
  std::string root_;
  std::string record_;
};

// Sets an environment variable for the children of this test only.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::string& value) : name_(name) {
    SetEnvironmentVariableW(name, platform::widen(value).c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableW(name_, nullptr); }

 private:
  const wchar_t* name_;
};

struct ProbeCase {
  const char* name;
  const char* script;  // what the stand-in prints, see standin_swiftc.cc
  const char* version;
  const char* target;
};

// Only the line feed separates; nothing is trimmed; one exact prefix comes off.
const ProbeCase kProbeCases[] = {
    {"two lines", "Swift version 5.10\\nTarget: x86_64-unknown-windows-msvc\\n", "Swift version 5.10",
     "x86_64-unknown-windows-msvc"},
    {"carriage returns stay", "Swift version 5.10\\r\\nTarget: x86_64-unknown-windows-msvc\\r\\n",
     "Swift version 5.10\r", "x86_64-unknown-windows-msvc\r"},
    {"lower-case prefix", "v1\\ntarget: x86_64\\n", "v1", "target: x86_64"},
    {"no blank after the colon", "v1\\nTarget:x86_64\\n", "v1", "Target:x86_64"},
    {"the prefix alone", "v1\\nTarget: \\n", "v1", ""},
    {"the prefix alone, last", "v1\\nTarget: ", "v1", ""},
    {"one line", "Swift version 5.10", "Swift version 5.10", ""},
    {"one line ended", "Swift version 5.10\\n", "Swift version 5.10", ""},
    {"no output", "", "", ""},
    {"later lines ignored", "v1\\nTarget: t\\nThread model: posix\\n", "v1", "t"},
    {"error text counts", "\\eerror: no input\\nfailed\\n", "error: no input", "failed"},
    {"both streams, in order", "v1\\n\\eTarget: \\ot\\n", "v1", "t"},
};

TEST(CompilerProbe, SplitsWhatTheCompilerAnswers) {
  for (const ProbeCase& c : kProbeCases) {
    SCOPED_TRACE(c.name);
    Kit kit(true);
    ScopedVariable script(L"STANDIN_SWIFTC_SCRIPT", c.script);
    ScopedVariable record(L"STANDIN_SWIFTC_RECORD", kit.record_file());
    SharedState state = initial_state(kit.root());
    probe_compiler(state);
    EXPECT_EQ(state.compiler_path, kit.root() + "\\bin\\swiftc.exe");
    EXPECT_EQ(state.compiler_version, c.version);
    EXPECT_EQ(state.compiler_target, c.target);
    EXPECT_EQ(kit.recorded(), kit.root() + "\\bin\\swiftc.exe --version\n");
  }
}

TEST(CompilerProbe, MissingCompilerRunsNothing) {
  Kit kit(false);
  ScopedVariable record(L"STANDIN_SWIFTC_RECORD", kit.record_file());
  SharedState state = initial_state(kit.root());
  probe_compiler(state);
  EXPECT_EQ(state.compiler_path, "Compiler is not found !");
  EXPECT_EQ(state.compiler_version, "");
  EXPECT_EQ(state.compiler_target, "");
  EXPECT_EQ(kit.recorded(), "");
}

// A compiler path with a blank is quoted in the probe's line: left bare, the
// program token would end at the blank (C:\my.exe for C:\my kit\...).
TEST(CompilerProbe, RootWithABlankStillReachesTheCompiler) {
  Kit kit(true, "my kit");
  ScopedVariable script(L"STANDIN_SWIFTC_SCRIPT", "Swift version 5.10\\nTarget: x86_64-unknown-windows-msvc\\n");
  ScopedVariable record(L"STANDIN_SWIFTC_RECORD", kit.record_file());
  SharedState state = initial_state(kit.root());
  probe_compiler(state);
  EXPECT_EQ(state.compiler_path, kit.root() + "\\bin\\swiftc.exe");
  EXPECT_EQ(state.compiler_version, "Swift version 5.10");
  EXPECT_EQ(state.compiler_target, "x86_64-unknown-windows-msvc");
  EXPECT_EQ(kit.recorded(), "\"" + kit.root() + "\\bin\\swiftc.exe\" --version\n");
}

// What the window opens with, after the probe, for a found and a missing
// compiler.
TEST(StartUp, ValueLabelsShowTheProbedCompiler) {
  for (bool with_compiler : {true, false}) {
    SCOPED_TRACE(with_compiler ? "compiler found" : "compiler missing");
    Kit kit(with_compiler);
    ScopedVariable script(L"STANDIN_SWIFTC_SCRIPT", "Swift version 5.10\\nTarget: x86_64-unknown-windows-msvc\\n");
    shared_state() = initial_state(kit.root());
    probe_compiler(shared_state());
    auto controller = std::make_shared<QmtController>();
    controller->start();
    const QmtView& view = *controller->view;
    EXPECT_TRUE(controller->frame->IsShown());
    EXPECT_EQ(view.compiler_static->GetLabel(),
              with_compiler ? wxString::FromUTF8(kit.root() + "\\bin\\swiftc.exe") : "Compiler is not found !");
    EXPECT_EQ(view.version_static->GetLabel(), with_compiler ? "Swift version 5.10" : "");
    EXPECT_EQ(view.subsystem_static->GetLabel(), "console");
    EXPECT_EQ(view.strip_static->GetLabel(), "No");
    EXPECT_EQ(view.target_static->GetLabel(), with_compiler ? "x86_64-unknown-windows-msvc" : "");
    controller->frame->Destroy();
  }
}

}  // namespace
