// Start-up on a real installation root: the compiler probe through the real
// process call with a stand-in compiler, and the labels the window opens with.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "QmtController.h"
#include "gui_test.h"
#include "main.h"
#include "state.h"
#include "test_support.h"

namespace {

// An installation root in a fresh temporary folder, with the stand-in in
// place of the compiler when asked for.
class Kit {
 public:
  explicit Kit(bool with_compiler, const std::string& leaf = "kit")
      : root_(base_.path() + "\\" + leaf), record_(base_.path() + "\\command-lines.txt") {
    test_support::make_directories(root_ + "\\bin");
    if (with_compiler)
      test_support::copy_file(gui_test::beside_test_program("standin_swiftc.exe"), root_ + "\\bin\\swiftc.exe");
  }
  const std::string& root() const { return root_; }
  // The command lines the stand-in was started with, one a line.
  std::string recorded() const { return test_support::read_file(record_); }
  const std::string& record_file() const { return record_; }

 private:
  test_support::TempDir base_{"quillmate-startup"};
  std::string root_;
  std::string record_;
};

using test_support::ScopedVariable;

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
    ScopedVariable script("STANDIN_SWIFTC_SCRIPT", c.script);
    ScopedVariable record("STANDIN_SWIFTC_RECORD", kit.record_file());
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
  ScopedVariable record("STANDIN_SWIFTC_RECORD", kit.record_file());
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
  ScopedVariable script("STANDIN_SWIFTC_SCRIPT", "Swift version 5.10\\nTarget: x86_64-unknown-windows-msvc\\n");
  ScopedVariable record("STANDIN_SWIFTC_RECORD", kit.record_file());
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
    ScopedVariable script("STANDIN_SWIFTC_SCRIPT", "Swift version 5.10\\nTarget: x86_64-unknown-windows-msvc\\n");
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
