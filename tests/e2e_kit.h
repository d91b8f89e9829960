// What the end-to-end tests need of Windows beyond test_support.h: an
// installation root laid out with qmtbuild.exe and stand-in tools, and a child
// process started with a working directory of our choice whose standard
// output and standard error are read apart.
#ifndef QUILLMATE_TESTS_E2E_KIT_H_
#define QUILLMATE_TESTS_E2E_KIT_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system.h"
#include "test_support.h"

namespace e2e {

// The general helpers, under the names these tests have always used.
using test_support::copy_file;
using test_support::exists;
using test_support::make_directories;
using test_support::read_file;
using test_support::windows_path;
using test_support::write_file;
using platform::narrow;

// Every file and folder below dir, as sorted relative paths.
std::vector<std::string> list_tree(const std::string& dir);

// A JSON string literal for the text (quotes and backslashes escaped).
std::string json_string(std::string_view text);

// A folder of the test's own under the system's temporary folder, removed
// with all it holds when the object goes.
class ScopedTempDir : public test_support::TempDir {
 public:
  ScopedTempDir() : TempDir("qmtbuild-e2e") {}
};

// Which stand-ins a kit gets, where the real tools would be.
struct KitTools {
  bool swiftc = true;   // bin\swiftc.exe
  bool windres = true;  // mingw64\bin\windres.exe
  bool strip = true;    // mingw64\bin\strip.exe
};

// Lays out an installation root: bin\qmtbuild.exe (the one just built),
// RuntimeEnv\ and the stand-in tools asked for.
void lay_out_kit(const std::string& root, const KitTools& tools);

// The programs under test, as built.
std::string qmtbuild_exe();
std::string standin_tool_exe();

struct ChildRun {
  bool started = false;
  bool timed_out = false;
  unsigned long start_error = 0;  // the system's error code when it did not start
  unsigned long exit_code = 0;
  std::string out;  // standard output, bytes as written
  std::string err;  // standard error, bytes as written
};

// Starts program with the arguments (quoted so that the C runtime splits them
// back as given) in the working directory cwd, and waits for it and for its
// output to end. A child, or a program it started, that is still running when
// the time is up fails the calling test: everything it started is ended and
// the run gives what was read until then.
ChildRun run_child(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                   std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The process's environment for the children that it starts; "" removes.
inline void set_environment(const std::string& name, const std::string& value) {
  test_support::set_environment_variable(name, value.empty() ? std::nullopt : std::optional<std::string>(value));
}

}  // namespace e2e

#endif  // QUILLMATE_TESTS_E2E_KIT_H_
