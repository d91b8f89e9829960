// The controller's button actions: select a file, compile it, run what it
// built, open the tools prompt and the project's web pages. Each runs on the
// event-loop thread; compile and run hold it until their child has ended.
#include "QmtController.h"

#include <optional>
#include <string>

#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "build_conf.h"
#include "links.h"
#include "messages.h"
#include "planner.h"
#include "process.h"
#include "rules.h"
#include "state.h"
#include "system.h"
#include "text.h"
#include "toolkit.h"

namespace {

const char kFileDialogMessage[] = "Select a source code file...";
const char kWildcard[] =
    "All files (*.swift;*.json)|*.swift;*.json|Swift files (*.swift)|*.swift|Build Configuration (*.json)|*.json";
const char kSelectEither[] = "Select a *.swift or *.json file";

bool is_source(const std::string& path) { return ends_with(path, ".swift"); }
bool is_configuration(const std::string& path) { return ends_with(path, ".json"); }

// A refusal: a modal box over the main frame with one OK button; what it
// returns does not matter.
void refuse(wxWindow* frame, const std::string& message, const char* caption) {
  wxMessageDialog box(frame, to_wx(message), caption, wxOK);
  box.ShowModal();
}

// Steps that reach through an absent view or widget are skipped.
void set_label(wxStaticText* label, const char* text) {
  if (label) label->SetLabel(text);
}

wxTextCtrl* log_of(const std::unique_ptr<QmtView>& view) { return view ? view->log_textctrl : nullptr; }

void clear_log(const std::unique_ptr<QmtView>& view) {
  if (wxTextCtrl* log = log_of(view)) log->Clear();
}

void append_log(const std::unique_ptr<QmtView>& view, const std::string& text) {
  if (wxTextCtrl* log = log_of(view)) log->AppendText(to_wx(text));
}

// A browser that does not start is not reported: wx would log that, and the
// log shows errors in a message box, so it is silenced for the call.
void open_page(const char* address) {
  wxLogNull silent;
  wxLaunchDefaultBrowser(address);
}

}  // namespace

void QmtController::select_file(wxCommandEvent&) {
  SharedState& state = shared_state();
  wxFileDialog dialog(view ? view->panel : nullptr, kFileDialogMessage, to_wx(state.samples_path), "", kWildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() == wxID_CANCEL) return;

  // The choice is stored and shown before it is looked at, and stays even
  // when a check below refuses it.
  state.selected_path = from_wx(dialog.GetPath());
  if (view && view->selected_file) {
    view->selected_file->Clear();
    view->selected_file->AppendText(to_wx(state.selected_path));
  }
  wxStaticText* subsystem_label = view ? view->subsystem_static : nullptr;
  wxStaticText* strip_label = view ? view->strip_static : nullptr;

  if (is_source(state.selected_path)) {
    state.output_path = source_output_path(state.runtime_env_path, state.selected_path);
    set_label(subsystem_label, "console");
    set_label(strip_label, "No");
    return;
  }
  if (!is_configuration(state.selected_path)) return;

  const char caption[] = "Select File";
  const std::optional<std::string> content = platform::read_whole_file(state.selected_path);
  if (!content) return refuse(frame, read_failed_message(state.selected_path), caption);
  const std::optional<BuildConf> conf = build_conf_from_json(*content);
  if (!conf) return refuse(frame, parse_failed_message(), caption);
  if (!is_supported_version(conf->qmtbuild_version))
    return refuse(frame, unsupported_version_message(conf->qmtbuild_version), caption);
  // The program the build tool makes of this configuration.
  state.output_path = runtime_program_path(state.root_path, conf->executable_name);
  if (!conf->subsystem || *conf->subsystem == "console") {
    set_label(subsystem_label, "console");
  } else if (*conf->subsystem == "windows") {
    set_label(subsystem_label, "windows");
  } else {
    return refuse(frame, unknown_subsystem_message(*conf->subsystem), caption);
  }
  set_label(strip_label, conf->strip.value_or(false) ? "Yes" : "No");
}

void QmtController::compile(wxCommandEvent&) {
  const SharedState& state = shared_state();
  if (!is_source(state.selected_path) && !is_configuration(state.selected_path))
    return refuse(frame, kSelectEither, "Compile");

  std::string line;
  if (is_configuration(state.selected_path)) {
    // The build tool resolves the configuration's sources against the
    // current directory. It is never set back: later children start there
    // too. A failure leaves the tool in whatever directory was current.
    platform::set_current_directory(containing_folder(state.selected_path));
    clear_log(view);
    line = build_tool_command_line(state.build_tool_path, state.selected_path);
  } else {
    if (!wxFileExists(to_wx(state.compiler_path))) return refuse(frame, "Compiler is not found.", "Compile");
    clear_log(view);
    line = compile_command_line(state.compiler_path, state.selected_path, state.output_path);
  }

  append_log(view, line + "\n\n");
  const std::string child_text = executeOutErr(line);
  const char* verdict = compile_failed(child_text) ? "Compilation Failed\n" : "Successfully compiled\n";
  append_log(view, child_text + "\n\n" + verdict);
}

void QmtController::run(wxCommandEvent&) {
  const SharedState& state = shared_state();
  if (!is_source(state.selected_path) && !is_configuration(state.selected_path))
    return refuse(frame, kSelectEither, "Run");
  append_log(view, "\n" + state.output_path);
  if (!wxFileExists(to_wx(state.output_path))) return refuse(frame, "Compile first", "Run");
  clear_log(view);

  // The line names cmd as written; the process layer finds it in the system
  // folder or on PATH, never in the current directory, which after a build
  // is a project's folder.
  const std::string line = run_command_line(state.run_script_path, state.output_path);
  // No Windows file name holds what makes a path unfit for the interpreter's
  // line; a file on another system's disk might. The program's path is named
  // when both are: its folder is what the line holds first.
  if (line.empty()) {
    const std::string& unfit = interpreter_can_take(state.output_path) ? state.run_script_path : state.output_path;
    return refuse(frame, "Cannot run " + unfit + ": the path holds a character that cmd cannot take", "Run");
  }
  // Returns once the console has closed; what the run printed stays there.
  executeInNewConsole(line);
}

void QmtController::open_command_prompt(wxCommandEvent&) {
  const SharedState& state = shared_state();
  const std::string line =
      prompt_command_line(prompt_folder(state.root_path, state.selected_path), state.tools_script_path);
  // Started without waiting, in a console of its own that holds none of our
  // handles: a GUI started by a script has that script's pipes as its
  // standard handles, which the prompt would otherwise read from and keep
  // open. A path the interpreter cannot take gives no line, and nothing opens.
  if (!line.empty()) platform::start_in_new_console(line);
}

void QmtController::open_news(wxCommandEvent&) { open_page(links::kNews); }
void QmtController::open_help(wxCommandEvent&) { open_page(links::kHelp); }
void QmtController::open_home_page(wxCommandEvent&) { open_page(links::kHome); }
