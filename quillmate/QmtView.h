// QmtView builds the one window of the GUI and keeps the fifteen widgets that
// the controller fills, reads and binds. It reacts to nothing itself.
#ifndef QUILLMATE_QUILLMATE_QMTVIEW_H_
#define QUILLMATE_QUILLMATE_QMTVIEW_H_

class wxButton;
class wxFrame;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class TextButton;

class QmtView {
 public:
  QmtView() = default;

  // Builds the frame with all its widgets and returns it hidden. Called once.
  wxFrame* create_frame();

  // Absent (null) until create_frame runs. The toolkit owns the widgets
  // through their parents; the view only refers to them.
  wxTextCtrl* selected_file = nullptr;
  wxTextCtrl* log_textctrl = nullptr;
  wxStaticText* compiler_static = nullptr;
  wxStaticText* version_static = nullptr;
  wxStaticText* subsystem_static = nullptr;
  wxStaticText* strip_static = nullptr;
  wxStaticText* target_static = nullptr;
  wxPanel* panel = nullptr;
  wxButton* select_file_btn = nullptr;
  wxButton* compile_button = nullptr;
  wxButton* run_button = nullptr;
  wxButton* cmd_button = nullptr;
  TextButton* news_button = nullptr;
  TextButton* help_button = nullptr;
  TextButton* project_button = nullptr;
};

#endif  // QUILLMATE_QUILLMATE_QMTVIEW_H_
