#include "main.h"

#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/init.h>

#include "QmtController.h"
#include "rules.h"
#include "system.h"
#include "toolkit.h"
#include "winpath.h"

namespace {

// Start-up builds the window itself, after the probe, as the controller's
// start; the application object only runs the loop.
class QuillmateApp : public wxApp {
 public:
  bool OnInit() override {
    // wxApp::OnRun would turn this on; start-up calls MainLoop itself, and
    // closing the window must still end the program.
    SetExitOnFrameDelete(true);
    return true;
  }
};

// The two entries of the shared state that hold objects, not text; they are
// kept for the whole run.
wxApp* application = nullptr;
std::shared_ptr<QmtController> controller;

// A GUI program has no console to print to, so the user gets a plain system
// message box as well; no window of the toolkit exists yet.
void report_missing_program_path() {
  const char* text =
      "Quillmate cannot find the path of its own program file, so it cannot find the installation "
      "root (the folder above bin) either, and stops.";
  platform::write_stderr(std::string("quillmate: ") + text + "\n");
  MessageBoxW(nullptr, platform::widen(text).c_str(), L"Quillmate", MB_OK | MB_ICONERROR);
}

}  // namespace

void probe_compiler(SharedState& state) {
  if (!wxFileExists(to_wx(state.compiler_path))) {
    state.compiler_path = "Compiler is not found !";
    return;
  }
  const CompilerIdentity identity = split_probe_output(executeOutErr(probe_command_line(state.compiler_path)));
  state.compiler_version = identity.version;
  state.compiler_target = identity.target;
}

int quillmate_main(int argc, wchar_t** argv) {
  const std::optional<std::string> program = platform::running_program_path();
  if (!program) {
    report_missing_program_path();
    return 1;
  }
  SharedState& state = shared_state();
  state = initial_state(winpath::installation_root(*program));

  application = new QuillmateApp;
  wxApp::SetInstance(application);
  if (!wxEntryStart(argc, argv) || !application->CallOnInit()) return 1;

  probe_compiler(state);
  controller = std::make_shared<QmtController>();
  controller->start();

  application->MainLoop();  // its result is not ours to pass on
  application->OnExit();
  wxEntryCleanup();  // deletes the application object
  application = nullptr;
  return 0;
}
