// What the Windows test programs and their stand-ins share: UTF-8 paths on
// real folders, a temporary folder of a test's own, environment variables
// set for the children a test starts, and what a copy of standin_program
// left behind. Nothing here reports to GoogleTest: a helper that cannot do
// its work throws, and the running test fails with the message.
#ifndef QUILLMATE_TESTS_TEST_SUPPORT_H_
#define QUILLMATE_TESTS_TEST_SUPPORT_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

// Paths are kept in UTF-8 and handed to the file system as UTF-16: the narrow
// std::filesystem::path constructor would read them in the ANSI code page.
std::filesystem::path fs_path(const std::string& utf8);

// A build artefact's path as the build system gave it. Under Wine a Unix path
// is reached through drive Z:.
std::string windows_path(std::string_view built_path);

void make_directories(const std::string& path);
// Both make the target's folder first when it is missing.
void copy_file(const std::string& from, const std::string& to);
void write_file(const std::string& path, std::string_view bytes);
// The file's bytes, or "" when it cannot be read.
std::string read_file(const std::string& path);
bool exists(const std::string& path);

// A fresh folder under the system's temporary folder, named
// <prefix>-<process id>-<serial>, removed with all it holds when the object
// goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The current directory as it was made, put back when the object goes.
class KeepCurrentDirectory {
 public:
  KeepCurrentDirectory();
  ~KeepCurrentDirectory();
  KeepCurrentDirectory(const KeepCurrentDirectory&) = delete;
  KeepCurrentDirectory& operator=(const KeepCurrentDirectory&) = delete;

 private:
  std::string previous_;
};

// The process's environment, which the children it starts inherit. Nothing:
// the variable is not set (an empty value is a value).
std::optional<std::string> environment_variable(const std::string& name);
void set_environment_variable(const std::string& name, const std::optional<std::string>& value);

// Sets a variable for the children started while it lives, and puts the
// earlier value (or its absence) back when it goes.
class ScopedVariable {
 public:
  ScopedVariable(const std::string& name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// What a copy of the stand-in program at this path left beside itself
// (quillmate/standin_program.cc); ran is false when it left nothing.
struct ProgramRecord {
  bool ran = false;
  std::string self, cmdline, cwd, path;
};
ProgramRecord program_record(const std::string& program);

// A pipe between a test and a child it starts. Only the child's end is
// inheritable: the write end when the child writes, the read end when it
// reads. The ends are Windows handles; both are closed when the object goes.
struct Pipe {
  enum class Child { writes, reads };
  explicit Pipe(Child child);
  ~Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void close_read();
  void close_write();
  // Takes what the pipe holds now, without waiting for more. False once
  // every writer has closed its end and nothing is left.
  bool read_waiting(std::string* into);

  void* read = nullptr;
  void* write = nullptr;
};

// A long compiler answer of exactly `bytes` bytes: numbered ASCII lines, each
// ending in a line feed, the last one cut short where the size is reached.
// It holds neither "error:" nor "failed". The stand-in compiler prints it
// (STANDIN_SWIFTC_GENERATE), and a test compares what arrived with it.
std::string generated_text(std::size_t bytes);

}  // namespace test_support

#endif  // QUILLMATE_TESTS_TEST_SUPPORT_H_
