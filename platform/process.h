// Starting programs. A command line is handed to the program that its first
// token names, found and started directly, never through the command
// interpreter: no character of a path in the line can then start a second
// command, and the program still receives the line exactly as written (its
// GetCommandLineW() is the line). A line that needs the interpreter names cmd
// as its program.
#ifndef QUILLMATE_PLATFORM_PROCESS_H_
#define QUILLMATE_PLATFORM_PROCESS_H_

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct ProcessOutcome {
  bool started = false;
  unsigned long exit_code = 0;   // when started
  unsigned long error = 0;       // when not started: the system's error code
  std::string program;           // the file that was (or would have been) started
};

// The file that a command line starts: its first token by the C runtime's
// rules, ".exe" added when it has no extension; a bare name is looked up in
// the system folder and then on PATH, never in the current directory.
std::optional<std::string> find_program(const std::string& line);

// Runs the line with this process's standard handles and waits for it.
ProcessOutcome run_command_line(const std::string& line);

// Runs the line with one pipe for both its output and its errors, so the text
// keeps the order in which the child wrote it, and waits; while it waits,
// pump() is called every few milliseconds (a GUI repaints there), at most
// 50 ms apart also while a child writes faster than the pipe is read. The
// child gets no console window of its own and reads nothing.
ProcessOutcome run_and_capture(const std::string& line, std::string* output,
                               const std::function<void()>& pump);

// Runs the line in a console window of its own, as "start /wait" would, and
// waits until its program has ended; pump() as above. The child inherits no
// handle of ours.
ProcessOutcome run_in_new_console(const std::string& line, const std::function<void()>& pump);

// Starts the line in a console window of its own, as run_in_new_console
// does, and returns at once; the child is neither waited for nor kept track
// of. It inherits no handle of ours, so it reads and writes its own console
// even when our standard handles are a launcher's pipes or files, and it
// holds none of them open after we have ended.
ProcessOutcome start_in_new_console(const std::string& line);

// What a user is told when a line's program could not be started.
std::string describe_start_failure(const ProcessOutcome& outcome);

}  // namespace platform

#endif  // QUILLMATE_PLATFORM_PROCESS_H_
