// Start-up of the GUI: the shared state, the toolkit's application object,
// the compiler probe, the controller, then the event loop until the end.
#ifndef QUILLMATE_QUILLMATE_MAIN_H_
#define QUILLMATE_QUILLMATE_MAIN_H_

#include "state.h"

// The program's entry. The arguments go to the toolkit only; the result is
// the process's exit code: 0 once the event loop has run, 1 when the
// program cannot find its own file (and so no installation root).
int quillmate_main(int argc, wchar_t** argv);

// Runs the compiler once with " --version" when its file exists and keeps
// the version and target it names; otherwise compiler_path becomes the text
// the compiler label shows for a missing compiler.
void probe_compiler(SharedState& state);

#endif  // QUILLMATE_QUILLMATE_MAIN_H_
