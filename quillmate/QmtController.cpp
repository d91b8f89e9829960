#include "QmtController.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "TextButton.h"
#include "state.h"
#include "toolkit.h"

namespace {

using Action = void (QmtController::*)(wxCommandEvent&);

// The value labels and the shared-state entry each one shows, in the order
// they are set.
struct ValueLabel {
  wxStaticText* QmtView::*label;
  std::string SharedState::*text;
};

const ValueLabel kValueLabels[] = {
    {&QmtView::compiler_static, &SharedState::compiler_path},
    {&QmtView::version_static, &SharedState::compiler_version},
    {&QmtView::subsystem_static, &SharedState::initial_subsystem_text},
    {&QmtView::strip_static, &SharedState::initial_strip_text},
    {&QmtView::target_static, &SharedState::compiler_target},
};

}  // namespace

void QmtController::start() {
  view = std::make_unique<QmtView>();
  if (!view) return;
  frame = view->create_frame();
  if (!frame) return;
  const SharedState& state = shared_state();
  for (const ValueLabel& row : kValueLabels) {
    // SetLabelText: the texts are paths and the compiler's words, in which an
    // "&" is a character to show, not the mark of a keyboard shortcut.
    if (wxStaticText* label = (*view).*row.label) label->SetLabelText(to_wx(state.*row.text));
  }
  bind_events();
  // Last, so the window is first seen with its labels filled and its buttons
  // live.
  frame->Show();
}

void QmtController::bind_events() {
  if (!view) return;
  const std::pair<wxButton*, Action> bindings[] = {
      {view->select_file_btn, &QmtController::select_file},
      {view->compile_button, &QmtController::compile},
      {view->run_button, &QmtController::run},
      {view->cmd_button, &QmtController::open_command_prompt},
      {view->news_button, &QmtController::open_news},
      {view->help_button, &QmtController::open_help},
      {view->project_button, &QmtController::open_home_page},
  };
  for (const auto& [button, action] : bindings) {
    if (!button) continue;
    // Each handler owns a share of the controller, so the controller lives as
    // long as any of its buttons can be clicked; the call through the member
    // pointer is virtual.
    button->Bind(wxEVT_BUTTON, [self = shared_from_this(), action = action](wxCommandEvent& event) {
      ((*self).*action)(event);
    });
  }
}
