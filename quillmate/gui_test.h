// Tests on the real wxWidgets windows (wxMSW under Wine on an Xvfb display):
// a GoogleTest main that runs inside the toolkit's event loop, and helpers.
//
// Link a test program with quillmate_gui_test_support (it brings main()) and
// write plain TEST()s; every test runs on the event-loop thread, as the GUI's
// own handlers do. What the harness guarantees:
// - A wx assertion fails the running test (it never opens a box).
// - Log output goes to stderr. A logged error or warning fails the test,
//   since the real program would show it in a message box; a test that
//   expects one catches it with gui_test::LogCapture.
// - No modal dialog can block the run: inside wxTEST_DIALOG each expected
//   dialog is answered by its expectation, an unexpected or mismatched one
//   fails the test and is answered wxID_CANCEL; outside wxTEST_DIALOG any
//   modal dialog fails the test and is answered wxID_CANCEL.
// - Each test has a time limit (60 s, or QUILLMATE_GUI_TEST_TIMEOUT seconds,
//   or gui_test::set_timeout); past it the program reports the test and ends.
// - QUILLMATE_GUI_TEST_VERBOSE=1 prints wx's debug messages as well.
// - Top-level windows a test leaves behind are destroyed after it.
// Tests that use the real mouse or the screen should share the display with
// no other test: give the ctest entry the property RESOURCE_LOCK
// quillmate_display.
//
// Answering a file dialog and reading a message box, for an action that asks
// for a file and then refuses it (the frame must be shown: a hidden window is
// no parent for a modal dialog):
//
//   auto controller = std::make_shared<QmtController>();
//   controller->start();
//   wxCommandEvent click(wxEVT_BUTTON);
//   gui_test::FileDialogSeen chooser;
//   gui_test::MessageBoxSeen box;
//   wxTEST_DIALOG(controller->select_file(click),
//                 gui_test::ExpectFileDialog("C:\\x y\\hello.txt", &chooser),
//                 gui_test::ExpectMessageBox(&box));
//   EXPECT_EQ(chooser.directory, "C:\\Kit\\Samples");
//   EXPECT_EQ(box.caption, "Select File");
//   EXPECT_EQ(box.message, "...");
//   EXPECT_EQ(box.style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
//   EXPECT_EQ(box.parent, controller->frame);
//
// The expectations are met in order; one that is not shown, or a dialog of
// another kind, fails the test. gui_test::send_click(button) runs a button's
// handlers as a click would; gui_test::click(button) clicks it with the real
// mouse. wxExpectModal<wxFileDialog>(path) from wx/testing.h works as well.
// For a dialog of your own kind, derive from wxExpectModalBase<Dialog, Self>
// and implement `int OnInvoked(Dialog* dialog) const` (see ExpectMessageBox).
//
// A stand-in compiler for the actions' tests is the target standin_swiftc
// (quillmate/standin_swiftc.cc says how to script its answer); a test program
// built in this folder finds it with beside_test_program("standin_swiftc.exe").

#ifndef QUILLMATE_QUILLMATE_GUI_TEST_H_
#define QUILLMATE_QUILLMATE_GUI_TEST_H_

#include <functional>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

// wxTEST_DIALOG builds one of these; it must be named before wx/testing.h.
#define wxTEST_DIALOG_HOOK_CLASS GuiTestDialogHook
#include <wx/testing.h>

class wxButton;
class wxWindow;

// Reports a dialog that was shown unexpectedly, or an expected one that was
// not, as a failure of the running test at the wxTEST_DIALOG line, and answers
// an unexpected dialog with wxID_CANCEL (not wxID_NONE, which would let the
// real dialog open and wait for a user who never comes).
class GuiTestDialogHook : public wxTestingModalHook {
 public:
  GuiTestDialogHook(const char* file = nullptr, int line = 0, const char* func = nullptr);

 protected:
  int Enter(wxDialog* dialog) override;
  void ReportFailure(const wxString& message) override;

 private:
  const char* file_;
  int line_;
};

namespace gui_test {

// What a message box showed, as ExpectMessageBox records it.
struct MessageBoxSeen {
  bool shown = false;
  wxString caption;
  wxString message;
  long style = 0;
  wxWindow* parent = nullptr;
};

// Expects a wxMessageDialog, records it into *seen and answers `answer`.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
 public:
  explicit ExpectMessageBox(MessageBoxSeen* seen, int answer = wxID_OK) : seen_(seen), answer_(answer) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override;

 private:
  MessageBoxSeen* seen_;
  int answer_;
};

// What a file dialog was opened with, as ExpectFileDialog records it.
struct FileDialogSeen {
  bool shown = false;
  wxString message;
  wxString directory;
  wxString file;
  wxString wildcard;
  long style = 0;
  wxWindow* parent = nullptr;
};

// Expects a wxFileDialog, records how it was opened, then chooses `path` and
// answers `answer` (wxID_CANCEL: the user cancelled).
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
 public:
  ExpectFileDialog(const wxString& path, FileDialogSeen* seen = nullptr, int answer = wxID_OK)
      : path_(path), seen_(seen), answer_(answer) {}

 protected:
  int OnInvoked(wxFileDialog* dialog) const override;

 private:
  wxString path_;
  FileDialogSeen* seen_;
  int answer_;
};

// While one exists, logged errors and warnings are collected here instead of
// failing the test.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<wxString>& messages() const { return messages_; }

 private:
  friend class HarnessLog;
  std::vector<wxString> messages_;
  LogCapture* outer_;
};

// Handles window messages and toolkit events for about `ms` milliseconds.
void pump(int ms);

// Handles messages and events until done() holds or timeout_ms passes; the
// result is done()'s last answer. Under Wine some events (the mouse leaving a
// window, say) come late: be generous.
bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);

// A real click: moves the mouse pointer onto the window (offset from its
// top-left corner, or its centre by default) and clicks the left button.
void click(wxWindow* window, wxPoint offset = wxDefaultPosition);

// Moves the real mouse pointer to a point on the screen, and waits a little.
void move_mouse_to(wxPoint screen_point);

// A click as the button itself reports one, sent to its handlers without
// the mouse.
void send_click(wxButton* button);

// This test's time limit in seconds, in place of the default.
void set_timeout(int seconds);

// A Windows path for a file that the test program was built beside, e.g.
// beside_test_program("standin_swiftc.exe").
std::string beside_test_program(const std::string& file_name);

}  // namespace gui_test

#endif  // QUILLMATE_QUILLMATE_GUI_TEST_H_
