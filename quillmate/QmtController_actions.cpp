// The controller's button actions. Placeholder bodies until the actions are
// written: a click does nothing yet.
#include "QmtController.h"

#include <wx/event.h>

void QmtController::select_file(wxCommandEvent&) {}
void QmtController::compile(wxCommandEvent&) {}
void QmtController::run(wxCommandEvent&) {}
void QmtController::open_command_prompt(wxCommandEvent&) {}
void QmtController::open_news(wxCommandEvent&) {}
void QmtController::open_help(wxCommandEvent&) {}
void QmtController::open_home_page(wxCommandEvent&) {}
